/*
 * Moves HUD pictures by counting frames: one component swings a CanvasGroup's alpha along a
 * cosine, the other fades its object and then hides it. Both counts restart in OnEnable, so
 * showing the object again replays the motion.
 */
#include "puzzle/screen/PuzzleHudMotion.h"

#include <cmath>
#include <numbers>

#include "core/Object.h"
#include "core/Time.h"
#include "ui/CanvasGroup.h"

void AlphaPulse::Update() {
    auto* group = gameObject().GetComponent<eng::CanvasGroup>();
    if (!group || period <= 0) return;
    float phase = static_cast<float>(frame_ % period) / static_cast<float>(period);
    // 0 at the start of a breath, 1 half-way through.
    float k = 0.5f - 0.5f * std::cos(phase * 2 * std::numbers::pi_v<float>);
    // With the defaults, frame 0 gives 1.0, frame 15 gives 0.775 and frame 30 gives 0.55.
    group->alpha = high + (low - high) * k;
    ++frame_;
}

void HideAfter::Update() {
    ++frame_;
    double shown = frame_ * eng::kFrameSeconds;
    if (shown >= seconds) {
        gameObject().SetActive(false);
        return;
    }
    auto* group = gameObject().GetComponent<eng::CanvasGroup>();
    if (group && fadeSeconds > 0) {
        double left = seconds - shown;
        group->alpha = left < fadeSeconds ? static_cast<float>(left / fadeSeconds) : 1.f;
    }
}
