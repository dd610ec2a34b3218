#pragma once
#include <string>

#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "story/player/ADVController.h"
#include "ui/Button.h"

// The story screen: chooses the story, has its player load it while the cover is up, and
// starts it once the cover is gone. Skip leaves at once for the screen the caller chose.
class ADVScene : public SceneBase {
public:
    static constexpr const char* kEndingStory = "a014";

    // Part of the template; no behaviour.
    eng::Handle<eng::Button> settingButton;
    eng::Handle<eng::Button> skipButton;
    eng::Handle<ADVController> ADVC;
    // When set (and no ending or album story is due) the story `fileName` plays.
    bool debugADV = false;
    std::string fileName;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;
    void Initialize() override;

    // The first rule that applies: the ending, the album's choice, the debug story, the story of
    // the player's next stage. The album's choice is used up either way.
    std::string ChooseStory() const;
    // On to the screen the caller named; a story entered without one goes home.
    static void GoToNextScene();

private:
    bool skipWired_ = false;
};

// Registers "ADVScene" (the story screen) and the story effects.
void RegisterADVScene();
