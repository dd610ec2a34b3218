#pragma once
#include <array>
#include <string>

#include "backend/SettingTakeOver.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/World.h"
#include "foundation/shell/SceneName.h"
#include "foundation/ui/ModalBase.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

class PuzzleScene;

// The settings: effect and music mutes and vibration (kept in the player record), the owned
// puzzle items, the player name (outside the puzzle), the account's take-over details, and
// inside the puzzle a home button that gives the stage up for a life.
class SettingModal : public ModalBase {
public:
    // The item wallets whose counts the dialog lists, in its order.
    static constexpr std::array<const char*, 7> kItemWallets{"hammer",    "magatama", "jyuzu",     "omamori",
                                                             "kongousyo", "bomb",     "magicStone"};

    eng::Handle<eng::Button> closeButton;
    eng::Handle<eng::Button> homeButton;
    eng::Handle<eng::Object> playerNameObj;
    eng::Handle<eng::InputField> nameInput;
    eng::Handle<eng::Object> clipBoard;
    eng::Handle<eng::Button> openTakeOverBtn;
    eng::Handle<SettingTakeOver> takeOver;
    eng::Handle<eng::Object> homeButtonObj;
    // Child 0 of each switch holds its picture.
    eng::Handle<eng::Button> seButton;
    eng::Handle<eng::Button> bgmButton;
    eng::SpritePtr muteOnSpr;
    eng::SpritePtr muteOffSpr;
    eng::Handle<eng::Button> viveButton;
    eng::SpritePtr viveOnSpr;
    eng::SpritePtr viveOffSpr;
    std::array<eng::Handle<eng::Text>, 7> itemNumText;
    // The puzzle screen that carries the dialog; unset on the other screens.
    eng::Handle<PuzzleScene> scene;

    // HOME, RANKING and SHOP show the name row, PUZZLE the home button; others change nothing.
    void SetDisplay(SceneName name);
    void Open() override;
    void Close() override;
    void ButtonSetting();

    // The controls' actions.
    void GiveUp();
    void SwitchSE();
    void SwitchBGM();
    void SwitchVibration();
    void OpenTakeOver();
    void EndNameEdit(const std::string& text);

private:
    void ShowSwitches();
};

// Builds the dialog, inactive, under a canvas of the screen. Built inside a puzzle screen, it
// belongs to that screen: its puzzle form, and closing it resumes the play.
SettingModal* BuildSettingModal(eng::World& world, eng::Object* canvas);
