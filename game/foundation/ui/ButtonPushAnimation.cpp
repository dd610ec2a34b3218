/*
 * Start ties one button's press and release events to two scale blends. A press plays the click
 * and shrinks the button from the size it has at that moment; a release blends from the pressed
 * size back to 1. Both go through ScaleTo, run as routines of this component.
 */
#include "foundation/ui/ButtonPushAnimation.h"

#include <algorithm>

#include "core/Object.h"
#include "foundation/sound/SoundManager.h"

void ButtonPushAnimation::Start() {
    if (!button) button = eng::HandleOf(gameObject().GetComponent<eng::Button>());
    eng::Button* b = button.Get();
    if (!b) return;
    auto self = HandleAs<ButtonPushAnimation>();
    b->onPointerDown.AddListener([self] {
        if (ButtonPushAnimation* a = self.Get()) a->OnDown();
    });
    b->onPointerUp.AddListener([self] {
        if (ButtonPushAnimation* a = self.Get()) a->OnUp();
    });
}

void ButtonPushAnimation::OnDown() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(kClickSE, false);
    eng::Button* b = button.Get();
    if (!b) return;
    const float from = b->gameObject().transform.scale.x;
    StartRoutine(ScaleTo(from, from * minSize));
}

// Not stopped by a press: a quick press and release run together, and the release, started
// later, writes last each frame and ends at full size.
void ButtonPushAnimation::OnUp() { StartRoutine(ScaleTo(minSize, 1.f)); }

eng::Routine ButtonPushAnimation::ScaleTo(float from, float to) {
    float t = 0;
    for (;;) {
        t += rate;
        eng::Button* b = button.Get();
        if (!b) co_return;
        // The sixth step reaches t = 1.08; the clamp makes a press end at `to`, not beyond it.
        const float size = from + (to - from) * std::min(t, 1.f);
        b->gameObject().transform.scale = {size, size};
        // A rate of zero or less would never bring t to 1, so the routine ends after one write.
        if (t >= 1.f || rate <= 0) co_return;
        co_await eng::NextFrame();
    }
}
