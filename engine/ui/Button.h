#pragma once
#include "core/Component.h"
#include "input/Input.h"
#include "ui/Events.h"

namespace eng {

// A click is a press and release on the same button. Needs a Graphic with raycastTarget on the
// same object or a child to be hit. While pressed, its own Graphic draws darker.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;

    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void OnPointerDown(Vec2 position) override;
    void OnPointerUp(Vec2 position) override;
    void OnPointerClick(Vec2 position) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace eng
