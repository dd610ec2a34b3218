/*
 * Turns pointer callbacks into button events: press and click need an interactable button, while
 * release needs only an earlier press, so it still fires if interactable was cleared meanwhile.
 */
#include "ui/Button.h"

#include "core/Object.h"
#include "ui/CanvasGroup.h"

namespace eng {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::OnPointerDown(Vec2) {
    if (!IsInteractable()) return;
    pressed_ = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(Vec2) {
    if (!pressed_) return;
    pressed_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerClick(Vec2) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace eng
