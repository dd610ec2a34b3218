#pragma once
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "home/stageview/StageViewScroller.h"
#include "ui/Button.h"

// The stage overview: the game's areas, one card each, and the way home. No screen change leads
// here; developers start on it with --scene STAGEVIEW.
class StageViewScene : public SceneBase {
public:
    eng::Handle<eng::Button> closeButton;
    eng::Handle<StageViewScroller> viewScroller;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;
};

// Registers "StageViewScene" and "StageViewCard", one card.
void RegisterStageViewScene();
