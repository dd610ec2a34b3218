#pragma once
#include "input/Input.h"
#include "ui/Events.h"
#include "ui/Graphic.h"

namespace eng {

// A raycast target that draws nothing, over its object's rect: a tap-anywhere screen or a board
// lays one where it takes presses, and they reach it through the event system like any other
// target, so whatever lies above it (a dialog, a mask, an overlay) takes them first.
// Positions are canvas units; onDrag carries the move since the last one.
class PointerArea : public Graphic, public PointerHandler {
public:
    Event<Vec2> onPointerDown;
    Event<Vec2> onPointerUp;
    Event<Vec2> onClick;
    Event<Vec2> onBeginDrag;
    Event<Vec2> onDrag;
    Event<Vec2> onEndDrag;
    // Off, a drag that starts here goes to the nearest target above in the hierarchy that takes
    // drags (a scroll view), and the area still gets the down and the up.
    bool takesDrags = false;

    PointerArea() { color = Color::Clear(); }

    // Enabled, active, and no canvas group above it turns interaction off.
    bool IsInteractable() const;

    void OnPointerDown(Vec2 position) override;
    void OnPointerUp(Vec2 position) override;
    void OnPointerClick(Vec2 position) override;
    void OnBeginDrag(Vec2 position) override;
    void OnDrag(Vec2 delta) override;
    void OnEndDrag(Vec2 position) override;
    bool WantsDrag() const override { return takesDrags; }
    void OnDisable() override { pressed_ = dragging_ = false; }

private:
    // An up or an end of drag goes out only after its down or begin did.
    bool pressed_ = false;
    bool dragging_ = false;
};

}  // namespace eng
