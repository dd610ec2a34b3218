#pragma once
#include <optional>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace eng {

class World;

// An axis-aligned box for 2D ray casts (touches on the board). The transform's rotation is
// ignored, like WorldRect.
class BoxCollider2D : public Component {
public:
    // Canvas units before the world scale; zero takes the object's transform.size.
    Vec2 size;
    // From the object's centre, before the world scale.
    Vec2 offset;
    // Higher is on top; equal keys fall back to hierarchy order (later is on top, as drawn).
    int sortKey = 0;

    Rect WorldBox() const;
    bool OverlapPoint(Vec2 point) const;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vec2 point;
};

// A ray along the view axis: every active, enabled collider whose world box holds the point.
class Physics2D {
public:
    // The topmost hit, if any.
    static std::optional<RaycastHit2D> Raycast(World& world, Vec2 point);
    // Topmost first.
    static std::vector<RaycastHit2D> RaycastAll(World& world, Vec2 point);
};

}  // namespace eng
