/*
 * Poses one effect picture from a frame counter that restarts on enable. Each update recomputes
 * pose and alpha from that counter alone, so no error builds up.
 */
#include "puzzle/screen/ItemEffectMotion.h"

#include <algorithm>

#include "core/Object.h"
#include "ui/CanvasGroup.h"

namespace {

float Ratio(int frame, int frames) {
    // A phase of zero frames counts as finished, which also avoids dividing by zero.
    if (frames <= 0) return 1;
    return std::clamp(static_cast<float>(frame) / static_cast<float>(frames), 0.f, 1.f);
}

eng::Vec2 Lerp(eng::Vec2 a, eng::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

void ItemEffectMotion::OnEnable() {
    frame_ = 0;
    Apply();
}

void ItemEffectMotion::Update() {
    ++frame_;
    Apply();
}

void ItemEffectMotion::Apply() {
    int t = frame_ - delayFrames;
    // Ease out: quick at first, settling at the end.
    float m = Ratio(t, moveFrames);
    // Halfway through the move, m = 0.5 gives 0.75 of the way.
    float eased = 1 - (1 - m) * (1 - m);
    eng::Transform& tr = gameObject().transform;
    tr.position = Lerp(fromPos, toPos, eased);
    tr.scale = Lerp(fromScale, toScale, eased);
    tr.rotation = fromRotation + (toRotation - fromRotation) * eased;

    float alpha = 0;
    if (t >= 0) {
        alpha = fadeInFrames > 0 ? Ratio(t, fadeInFrames) : 1.f;
        int fadeFrom = moveFrames + holdFrames;
        // With 12 move, 20 hold and 12 fade-out frames, alpha is 0.5 at t = 38 and 0 from 44 on.
        if (t >= fadeFrom) alpha = 1 - Ratio(t - fadeFrom, fadeOutFrames);
    }
    if (auto* group = gameObject().GetComponent<eng::CanvasGroup>()) group->alpha = alpha;
}
