#include "foundation/ui/AddCanvasLayer.h"

#include "core/Object.h"
#include "ui/Canvas.h"

void AddCanvasLayer::AddLayer() {
    // A second call reuses the canvas: an object has one.
    eng::Canvas* canvas = gameObject().GetComponent<eng::Canvas>();
    if (!canvas) canvas = gameObject().AddComponent<eng::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayer = kSortingLayer;
}
