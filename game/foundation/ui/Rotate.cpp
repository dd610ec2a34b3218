#include "foundation/ui/Rotate.h"

#include <cmath>

#include "core/Object.h"

void Rotate::Update() {
    // A positive turn about the axis facing the viewer is counter-clockwise on screen; the
    // transform counts clockwise. Kept in [0, 360) so a long spin loses no precision.
    float& r = gameObject().transform.rotation;
    r = std::fmod(r - speed, 360.f);
    if (r < 0) r += 360.f;
}
