#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "input/Input.h"

namespace eng {

class Object;

// A viewport (this object's box) over a larger `content` child: drag scrolls it, a flick keeps
// it gliding, children outside the viewport are clipped and cannot be hit. The content's
// transform.size is its full box; verticalNormalizedPosition 1 shows its top, 0 its bottom.
class ScrollRect : public Component, public PointerHandler {
public:
    Handle<Object> content;
    bool vertical = true;
    bool horizontal = false;
    float verticalNormalizedPosition = 1;
    // 0 shows the left edge, 1 the right one.
    float horizontalNormalizedPosition = 0;
    bool inertia = true;
    // Velocity kept after one second of gliding.
    float decelerationRate = 0.135f;

    bool dragging() const { return dragging_; }

    void Start() override;
    void LateUpdate() override;
    void OnBeginDrag(Vec2 position) override;
    void OnDrag(Vec2 delta) override;
    void OnEndDrag(Vec2 position) override;
    bool WantsDrag() const override { return true; }

private:
    void ApplyNormalized();
    void ReadNormalized();
    Vec2 Slack() const;

    bool dragging_ = false;
    Vec2 velocity_;
    Vec2 lastDelta_;
    float appliedV_ = -1, appliedH_ = -1;
};

}  // namespace eng
