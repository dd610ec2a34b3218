#pragma once
#include <array>
#include <string>

#include "core/Handle.h"
#include "core/Object.h"
#include "core/World.h"
#include "foundation/save/HelpItem.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

// The dialog before a stage: the level to play and its goals, the three help items the player
// may take along (only owned ones), and Play, which needs a life. It starts the puzzle, through
// the stage's story first when the stage has one and the dialog is not the puzzle screen's own
// replay dialog.
class PuzzleStartModal : public ModalBase {
public:
    static constexpr int kHelpItemCount = 3;
    static constexpr const char* kCheckMark = "\xE2\x9C\x93";
    static constexpr eng::Color kChosenTint = eng::Color::Rgb(0xffe040);
    // Goal widgets stand this far apart, centre to centre, in canvas units.
    static constexpr float kGoalSpacing = 150;

    struct HelpItemInfo {
        HelpItem item;
        // The item wallet it is spent from.
        const char* wallet;
    };
    // By toggle; the index is also that of the choice in UserData::useHelpItem.
    static constexpr std::array<HelpItemInfo, kHelpItemCount> kHelpItems{{
        {HelpItem::Rocket, "kongousyo"},
        {HelpItem::Bomb, "bomb"},
        {HelpItem::Mirror, "magicStone"},
    }};

    eng::Handle<eng::Button> closeButton;
    eng::Handle<eng::Button> playButton;
    // Each toggle's own image shows the choice by its tint; its child "Label" the owned count
    // or the check mark.
    eng::Handle<eng::Button> helpItem1;
    eng::Handle<eng::Button> helpItem2;
    eng::Handle<eng::Button> helpItem3;
    eng::Handle<eng::Text> levelText;
    // The life-refill dialog; until it exists Play without a life only says why.
    eng::Handle<ModalBase> lifeRecoveryModal;
    // Beyond the fields of the dialog: the row the stage's goals are shown in, and its area name.
    eng::Handle<eng::Object> goalRow;
    eng::Handle<eng::Text> areaText;

    void Open() override;
    void Close() override;
    void ButtonSetting();

    // The button actions.
    void Play();
    void ToggleHelpItem(int index);
    void OnCloseButton();

    // The owned count of a toggle's wallet, from the cache.
    static int OwnedCount(int index);

private:
    eng::Button* HelpItemButton(int index) const;
    // White with the owned count: not chosen.
    void ShowUnchosen(int index);
    void ShowGoals(int stageID);
};

// Builds the dialog, inactive, under a canvas of the screen.
PuzzleStartModal* BuildPuzzleStartModal(eng::World& world, eng::Object* canvas);
// Registers "PuzzleStartModal", the dialog's template, for the screens that carry one.
void RegisterPuzzleStartModalTemplate();
