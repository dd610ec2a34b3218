#pragma once
#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace eng {

class Component;
class Object;
class World;

// One thing to draw, in back-to-front order. Built fresh for every drawn frame and every hit
// test, so drawing and hit testing always agree on what is on top.
struct DrawItem {
    // Area: a raycast target that draws nothing (ui/PointerArea.h).
    enum class Kind { Image, Text, Sprite, Custom, Area };
    Kind kind;
    Component* component;
    Object* object;
    // Sort key: (layer index, order, group sequence, hierarchy sequence). Everything of one
    // canvas shares its group sequence, so a canvas draws as one block.
    int layer = 0;
    int order = 0;
    uint64_t group = 0;
    uint64_t sequence = 0;
    // Product of the canvas groups above.
    float alpha = 1;
    // False below a group that blocks no raycasts or is fully transparent.
    bool raycastable = true;
    // Scroll views and rect masks clip their subtree; clip is in canvas units when `clipped`.
    bool clipped = false;
    Rect clip;
};

std::vector<DrawItem> BuildDrawList(World& world);

}  // namespace eng
