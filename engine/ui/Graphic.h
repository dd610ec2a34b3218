#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace eng {

// Base of the canvas widgets that draw: drawn at the object's WorldRect, scaled and rotated by
// the transform, tinted by `color` times the alpha of the canvas groups above it.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Pointer events stop at the topmost raycast target under the pointer.
    bool raycastTarget = true;

    // The box it draws in, in canvas units (rotation is applied around its centre).
    Rect DrawRect() const;
};

}  // namespace eng
