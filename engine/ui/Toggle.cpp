/*
 * Flips isOn on a permitted click and keeps the checkmark object matching it.
 */
#include "ui/Toggle.h"

#include "core/Object.h"
#include "ui/CanvasGroup.h"

namespace eng {

void Toggle::SetIsOn(bool on, bool notify) {
    bool changed = on != isOn;
    isOn = on;
    ShowCheckmark();
    // Listeners run after isOn and the checkmark are updated, and setting the same value again
    // raises nothing.
    if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::Start() { ShowCheckmark(); }

void Toggle::LateUpdate() { ShowCheckmark(); }

void Toggle::OnPointerClick(Vec2) {
    if (interactable && CanvasGroup::AllowsInteraction(gameObject())) SetIsOn(!isOn);
}

void Toggle::ShowCheckmark() {
    if (Object* c = checkmark.Get()) c->SetActive(isOn);
}

}  // namespace eng
