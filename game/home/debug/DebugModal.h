#pragma once
#include <string>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/TemplateRef.h"
#include "foundation/ui/ModalBase.h"
#include "puzzle/screen/PuzzleScene.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

// The developers' dialog, opened from the home screen's debug button and from the puzzle
// screen's (which pauses first). Its wired buttons go home, reload the puzzle, flip the
// side-fall switch and make the left reward box due; the other operations are public for the
// template to bind to buttons of its own.
class DebugModal : public ModalBase {
public:
    eng::Handle<eng::Button> closeButton;
    eng::Handle<eng::Button> homeButton;
    eng::Handle<eng::Button> reloadButton;
    // Its child text shows the switch.
    eng::Handle<eng::Button> changeFall;
    eng::Handle<eng::Button> addItemButton;
    eng::Handle<eng::Button> chargeClearStar;
    eng::Handle<eng::Button> LeftRewardFrag;
    eng::Handle<eng::Button> AdButton;
    eng::Handle<eng::Text> AdStateText;
    TemplateRef itemView;
    eng::Handle<eng::Object> itemViewRoot;
    // The puzzle screen that opened the dialog; empty on the home screen.
    eng::Handle<PuzzleScene> scene;

    void Open() override;
    void Close() override;
    void ButtonSetting();

    void DailyBonus();
    void ChangeLanguage();
    void LifeLose();
    void Ad();
    // Runs one job of the backend's job queue; its outcome is not looked at.
    void Ad2();
    eng::Routine CheckAdLoad();
    // Sends the player's progress to the ranking service and logs "通信 : True" or "False".
    // Without a server address nothing is sent (logged).
    eng::Routine PostRanking();

    // The next stage becomes `text` as a stage number, clamped to 1..480; anything that is not a
    // positive integer is ignored. Local only: the counters come back from the backend later.
    static void SetNextStage(const std::string& text);
    // "FallSide True" / "FallSide False".
    static std::string FallSideLabel();

private:
    void UpdateFallLabel();
};

// Registers "DebugModal": the dialog over a dim, inactive until opened. Instantiate it under a
// dialog canvas and call Open().
void RegisterDebugModal();
