#pragma once
#include <string>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

// The title card. The component sits on an object that stays shown; the card under it (the
// object with the group transparency) is shown and hidden by the card's routine.
class ADVTitle : public eng::Component {
public:
    static constexpr float kFadeInStep = 0.08f;
    static constexpr float kFadeOutStep = 0.02f;
    static constexpr double kHoldSeconds = 3.5;

    eng::Handle<eng::Text> text;
    eng::Handle<eng::CanvasGroup> canvasGroup;

    // Sets the title and starts the card (not waited for).
    void Set(const std::string& str);
    // In over 13 frames, 3.5 s held, out over about 50 frames, then hidden.
    eng::Routine TitleDisplay();
};
