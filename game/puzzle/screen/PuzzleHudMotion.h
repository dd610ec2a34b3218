#pragma once
#include "core/Component.h"

// Small looks of the puzzle HUD that change nothing but a picture.

// Breathes the alpha of the object's CanvasGroup between `low` and `high` while it is shown.
class AlphaPulse : public eng::Component {
public:
    float low = 0.55f;
    float high = 1.0f;
    // Frames of one breath in and out.
    int period = 60;

    void OnEnable() override { frame_ = 0; }
    void Update() override;

private:
    int frame_ = 0;
};

// Hides its object `seconds` after it was shown, fading out over the last `fadeSeconds`
// through the object's CanvasGroup when it has one.
class HideAfter : public eng::Component {
public:
    double seconds = 3;
    double fadeSeconds = 0.5;

    void OnEnable() override { frame_ = 0; }
    void Update() override;

private:
    int frame_ = 0;
};
