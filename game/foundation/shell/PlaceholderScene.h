#pragma once
#include <string>

#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "foundation/shell/SceneName.h"
#include "ui/Text.h"

// A titled stand-in for a screen that is not built yet, so the flow can already move: it sets
// up and tears down in one frame each, and a tap anywhere may lead on to another screen.
class PlaceholderScene : public SceneBase {
public:
    eng::Handle<eng::Text> label;
    // Where a tap goes once the screen is up; NONE leaves taps to the screen's buttons.
    SceneName tapScene = SceneName::NONE;
    // The dialog the home stand-in's PLAY opens, named by the layer that has one (the puzzle's
    // start dialog); empty, PLAY only logs.
    static inline std::string homePlayDialog;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;
    // A press on the screen's tap area (the screens with a tapScene carry one).
    void OnTap();
};

// The placeholder screen templates, one per SceneName, under SceneTemplate(name).
// Registered first, so a real screen registered later under the same name replaces its stand-in.
void RegisterPlaceholderScenes();
