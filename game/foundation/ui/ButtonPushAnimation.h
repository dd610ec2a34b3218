#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "ui/Button.h"

// Press feedback of a button: a click sound and a shrink while held, back to full size on release.
class ButtonPushAnimation : public eng::Component {
public:
    static constexpr const char* kClickSE = "common_click";

    // Unset: the button on the same object.
    eng::Handle<eng::Button> button;
    // The blend step per frame: 0.18 takes 6 frames.
    float rate = 0.18f;
    // The pressed size as a fraction of the normal size.
    float minSize = 0.88f;

    void Start() override;

private:
    void OnDown();
    void OnUp();
    eng::Routine ScaleTo(float from, float to);
};
