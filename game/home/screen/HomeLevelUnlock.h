#pragma once
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

// The panel that announces a new area after a clear: its picture, level and name. Each time it
// shows it plays its sound and holds its close button for a moment.
class HomeLevelUnlock : public eng::Component {
public:
    static constexpr double kCloseHold = 1.5;

    eng::Handle<eng::Image> background;
    eng::Handle<eng::Text> stageLevel;
    eng::Handle<eng::Text> stageName;
    eng::Handle<eng::Button> close;

    void OnEnable() override;
    eng::Routine Wait();
};
