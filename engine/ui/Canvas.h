#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "render/Camera.h"

namespace eng {

// Sorting layers, back to front.
namespace SortingLayers {
const std::vector<std::string>& Names();
// The layer's place in Names(); unknown names are "Default" (0).
int Index(const std::string& name);
}  // namespace SortingLayers

// Everything below a canvas draws in hierarchy order (parents first, then children in sibling
// order). A root canvas, or a nested one with overrideSorting, sorts by (layer, order) against
// the other canvases and sprite renderers; a nested canvas without it draws within its parent's.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    std::string sortingLayer = "Default";
    bool overrideSorting = false;
    Handle<Camera> worldCamera;
};

}  // namespace eng
