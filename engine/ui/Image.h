#pragma once
#include "render/Sprite.h"
#include "ui/Graphic.h"

namespace eng {

// A sprite (or, without one, a solid rectangle of `color`) in the object's box.
class Image : public Graphic {
public:
    SpritePtr sprite;
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0..1; below 1 only part of the image shows (ignored when sliced).
    float fillAmount = 1;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    // Radial fills only.
    bool fillClockwise = true;
    // Fits the sprite's aspect inside the box instead of stretching.
    bool preserveAspect = false;
    // 9-slice with the sprite's border: corners keep their size, edges and centre stretch.
    bool sliced = false;
};

}  // namespace eng
