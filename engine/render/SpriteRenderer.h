#pragma once
#include <string>

#include "core/Component.h"
#include "render/Sprite.h"

namespace eng {

// A world sprite (board blocks). Drawn at the object's WorldRect when transform.size is set,
// else at the sprite's pixel size times the world scale. Sorts with the canvases by
// (layer index, order, hierarchy sequence).
class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    std::string sortingLayer = "Default";
    bool flipX = false;

    Rect DrawRect() const;
};

}  // namespace eng
