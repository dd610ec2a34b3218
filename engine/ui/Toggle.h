#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "input/Input.h"
#include "ui/Events.h"

namespace eng {

class Object;

// A click flips isOn; the checkmark object is shown while on.
class Toggle : public Component, public PointerHandler {
public:
    bool isOn = false;
    Event<bool> onValueChanged;
    Handle<Object> checkmark;
    bool interactable = true;

    void SetIsOn(bool on, bool notify = true);

    void Start() override;
    // Follows isOn when game code sets it directly.
    void LateUpdate() override;
    void OnPointerClick(Vec2 position) override;

private:
    void ShowCheckmark();
};

}  // namespace eng
