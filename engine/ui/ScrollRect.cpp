/*
 * Turns drags and flicks into a place for the content, kept in two forms that must agree: the
 * normalized positions that game code reads and sets, and the content's transform. OnDrag moves
 * the transform, reads the normalized positions back from it, then applies them clamped.
 * LateUpdate measures the drag's speed, or carries on a glide through the same OnDrag, and lays
 * the content out again at the end of each frame.
 */
#include "ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "core/Object.h"
#include "core/World.h"

namespace eng {

namespace {
// Below this speed (canvas units per second) a glide stops.
constexpr float kStopSpeed = 5;
}  // namespace

// How far the content can travel on each axis: a box of 300 in a view of 100 gives 200, and one
// that fits gives 0.
Vec2 ScrollRect::Slack() const {
    const Object* c = content.Get();
    if (!c) return {};
    Vec2 view = gameObject().transform.size;
    Vec2 box = c->transform.size * Vec2{std::fabs(c->transform.scale.x), std::fabs(c->transform.scale.y)};
    return {std::max(0.f, box.x - view.x), std::max(0.f, box.y - view.y)};
}

// The content's top (left) edge sits on the viewport's at 1 (0); a content smaller than the
// viewport stays at its top left.
void ScrollRect::ApplyNormalized() {
    Object* c = content.Get();
    if (!c) return;
    verticalNormalizedPosition = std::clamp(verticalNormalizedPosition, 0.f, 1.f);
    horizontalNormalizedPosition = std::clamp(horizontalNormalizedPosition, 0.f, 1.f);
    Vec2 view = gameObject().transform.size;
    Vec2 box = c->transform.size * Vec2{std::fabs(c->transform.scale.x), std::fabs(c->transform.scale.y)};
    Vec2 slack = Slack();
    // With a box of 300 in a view of 100, y runs from 100 at the top (1) to -100 at the bottom
    // (0).
    if (vertical) c->transform.position.y = (box.y - view.y) / 2 + slack.y * (verticalNormalizedPosition - 1);
    if (horizontal) c->transform.position.x = (box.x - view.x) / 2 - slack.x * horizontalNormalizedPosition;
    appliedV_ = verticalNormalizedPosition;
    appliedH_ = horizontalNormalizedPosition;
}

void ScrollRect::ReadNormalized() {
    Object* c = content.Get();
    if (!c) return;
    Vec2 view = gameObject().transform.size;
    Vec2 box = c->transform.size * Vec2{std::fabs(c->transform.scale.x), std::fabs(c->transform.scale.y)};
    Vec2 slack = Slack();
    // Without slack there is nothing to divide by, so the normalized position stays as it was.
    if (vertical && slack.y > 0)
        verticalNormalizedPosition = 1 + (c->transform.position.y - (box.y - view.y) / 2) / slack.y;
    if (horizontal && slack.x > 0)
        horizontalNormalizedPosition = ((box.x - view.x) / 2 - c->transform.position.x) / slack.x;
}

void ScrollRect::Start() { ApplyNormalized(); }

void ScrollRect::LateUpdate() {
    float dt = static_cast<float>(World::deltaTime());
    if (dragging_) {
        // A finger held still for a frame brings this to zero, so letting go then starts no glide.
        velocity_ = lastDelta_ / dt;
        lastDelta_ = {};
    } else if (inertia && velocity_.Length() > kStopSpeed && content) {
        OnDrag(velocity_ * dt);
        // OnDrag counted the glide's own step as a drag; drop it.
        lastDelta_ = {};
        // Scaled by frame time: at 0.135, half a second keeps about 0.37 of the speed.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        // A glide stops at the ends.
        if (verticalNormalizedPosition <= 0 || verticalNormalizedPosition >= 1) velocity_.y = 0;
        if (horizontalNormalizedPosition <= 0 || horizontalNormalizedPosition >= 1) velocity_.x = 0;
    } else {
        velocity_ = {};
    }
    ApplyNormalized();
}

void ScrollRect::OnBeginDrag(Vec2) {
    dragging_ = true;
    velocity_ = lastDelta_ = {};
}

void ScrollRect::OnDrag(Vec2 delta) {
    Object* c = content.Get();
    if (!c) return;
    // Game code may have set a position since the last frame.
    if (verticalNormalizedPosition != appliedV_ || horizontalNormalizedPosition != appliedH_) ApplyNormalized();
    // Deltas come in canvas units, the content moves in local ones: at scale 2, a drag of 10 moves
    // it 5.
    Vec2 s = gameObject().WorldScale();
    Vec2 local{s.x != 0 ? delta.x / s.x : 0, s.y != 0 ? delta.y / s.y : 0};
    if (vertical) c->transform.position.y += local.y;
    if (horizontal) c->transform.position.x += local.x;
    ReadNormalized();
    ApplyNormalized();
    lastDelta_ += delta;
}

void ScrollRect::OnEndDrag(Vec2) { dragging_ = false; }

}  // namespace eng
