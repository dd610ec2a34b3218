#pragma once
#include "core/Component.h"

// Moves its object into the "PuzzleGridBackground" sorting layer with a canvas of its own.
class AddCanvasLayer : public eng::Component {
public:
    static constexpr const char* kSortingLayer = "PuzzleGridBackground";

    void AddLayer();
};
