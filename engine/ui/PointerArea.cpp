/*
 * Passes pointer and drag callbacks on to listeners while interaction is allowed. Two flags
 * remember a begun press and drag, so an end is reported only after its start.
 */
#include "ui/PointerArea.h"

#include <utility>

#include "core/Object.h"
#include "ui/CanvasGroup.h"

namespace eng {

bool PointerArea::IsInteractable() const {
    return isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void PointerArea::OnPointerDown(Vec2 position) {
    if (!IsInteractable()) return;
    pressed_ = true;
    onPointerDown.Invoke(position);
}

// Ends what a down began even when interaction was turned off in between.
void PointerArea::OnPointerUp(Vec2 position) {
    // Clears the flag before invoking, so a repeated release reports nothing.
    if (!std::exchange(pressed_, false)) return;
    onPointerUp.Invoke(position);
}

void PointerArea::OnPointerClick(Vec2 position) {
    if (IsInteractable()) onClick.Invoke(position);
}

void PointerArea::OnBeginDrag(Vec2 position) {
    if (!IsInteractable()) return;
    dragging_ = true;
    onBeginDrag.Invoke(position);
}

void PointerArea::OnDrag(Vec2 delta) {
    // Moves are dropped while interaction is off, but dragging_ stays set and the end still gets
    // through.
    if (dragging_ && IsInteractable()) onDrag.Invoke(delta);
}

void PointerArea::OnEndDrag(Vec2 position) {
    if (!std::exchange(dragging_, false)) return;
    onEndDrag.Invoke(position);
}

}  // namespace eng
