#pragma once
#include "core/Component.h"
#include "core/Math.h"

// One picture of an item effect, moved by frames: after `delayFrames` it goes from its start to
// its end pose (position, scale, rotation) in `moveFrames`, easing out, while its CanvasGroup
// (which the builder adds) fades in over `fadeInFrames`; it holds, then fades out over `fadeOutFrames` and stays
// hidden.
class ItemEffectMotion : public eng::Component {
public:
    eng::Vec2 fromPos, toPos;
    eng::Vec2 fromScale{1, 1}, toScale{1, 1};
    float fromRotation = 0, toRotation = 0;
    int delayFrames = 0;
    int moveFrames = 12;
    int fadeInFrames = 0;
    int holdFrames = 20;
    int fadeOutFrames = 12;

    void OnEnable() override;
    void Update() override;
    // The frames from the start until it has faded out.
    int TotalFrames() const { return delayFrames + moveFrames + holdFrames + fadeOutFrames; }

private:
    void Apply();
    int frame_ = 0;
};
