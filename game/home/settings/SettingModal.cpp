/*
 * Drives the settings dialog: sound and vibration switches, the player's name, item counts and the
 * way out of a stage. Open refreshes what is shown every time but attaches the listeners once. A
 * switch changes the sound manager or the user record, redraws through ShowSwitches and saves.
 * Giving up a stage goes through the shared confirm dialog, and closing returns an attached puzzle
 * to play.
 */
#include "home/settings/SettingModal.h"

#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_PuzzleItems.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/support/Process.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ConfirmModal.h"
#include "home/HomeUi.h"
#include "puzzle/screen/PuzzleScene.h"
#include "ui/Image.h"

namespace {

// The switch's picture is on the button's first child, so that child must stay first. A missing
// button, child or image is passed over.
void SetSwitch(const eng::Handle<eng::Button>& button, const eng::SpritePtr& sprite) {
    eng::Button* b = button.Get();
    if (!b || b->gameObject().children().empty()) return;
    if (auto* image = b->gameObject().children().front()->GetComponent<eng::Image>()) image->sprite = sprite;
}

// What a name may hold: no control characters, at most the record's length.
std::string CleanName(const std::string& text) {
    std::string out;
    // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, are kept instead of comparing
    // as negative. A tab, 0x09, is dropped.
    for (unsigned char c : text)
        if (c >= 0x20 && c != 0x7f) out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace

// Shows either the name or the home button, never both, for the scenes listed; any other scene
// leaves the two as they were.
void SettingModal::SetDisplay(SceneName name) {
    switch (name) {
        case SceneName::HOME:
        case SceneName::RANKING:
        case SceneName::SHOP:
            HomeUi::SetShown(playerNameObj, true);
            HomeUi::SetShown(homeButtonObj, false);
            break;
        case SceneName::PUZZLE:
            HomeUi::SetShown(playerNameObj, false);
            HomeUi::SetShown(homeButtonObj, true);
            break;
        default: break;
    }
}

void SettingModal::Open() {
    ModalBase::Open();
    ShowSwitches();
    if (eng::InputField* field = nameInput.Get())
        field->SetText(UserData::DataBank ? UserData::DataBank->userName : std::string());
    // Text i shows wallet i, so kItemWallets needs at least as many entries as itemNumText, in the
    // same order.
    for (size_t i = 0; i < itemNumText.size(); ++i)
        if (eng::Text* t = itemNumText[i].Get())
            t->text = std::to_string(GS2Data_PuzzleItems::GetItemValue(kItemWallets[i]));
    if (!isInit) {
        ButtonSetting();
        isInit = true;
    }
}

void SettingModal::ShowSwitches() {
    const SoundManager* sound = SoundManager::Instance();
    // The sound manager's state comes first. Without it the saved record decides, and without a
    // record the switch reads as not muted.
    const bool muteSE = sound ? sound->soundOption.muteSE : UserData::DataBank && UserData::DataBank->muteSE;
    const bool muteBGM = sound ? sound->soundOption.muteBGM : UserData::DataBank && UserData::DataBank->muteBGM;
    SetSwitch(seButton, muteSE ? muteOnSpr : muteOffSpr);
    SetSwitch(bgmButton, muteBGM ? muteOnSpr : muteOffSpr);
    const bool vibration = UserData::DataBank && UserData::DataBank->isVibration;
    SetSwitch(viveButton, vibration ? viveOnSpr : viveOffSpr);
}

void SettingModal::ButtonSetting() {
    eng::Handle<SettingModal> self = HandleAs<SettingModal>();
    // Attaches a member function to a button. The dialog is looked up through its handle at each
    // tap, so a tap after its destruction does nothing.
    auto bind = [self](const eng::Handle<eng::Button>& button, void (SettingModal::*action)()) {
        if (eng::Button* b = button.Get())
            b->onClick.AddListener([self, action] {
                if (SettingModal* m = self.Get()) (m->*action)();
            });
    };
    bind(homeButton, &SettingModal::GiveUp);
    bind(closeButton, &SettingModal::Close);
    bind(seButton, &SettingModal::SwitchSE);
    bind(bgmButton, &SettingModal::SwitchBGM);
    bind(viveButton, &SettingModal::SwitchVibration);
    bind(openTakeOverBtn, &SettingModal::OpenTakeOver);
    if (eng::InputField* field = nameInput.Get())
        field->onEndEdit.AddListener([self](std::string text) {
            if (SettingModal* m = self.Get()) m->EndNameEdit(text);
        });
}

void SettingModal::GiveUp() {
    SceneManager* manager = SceneManager::Instance();
    ConfirmModal* confirm = manager ? manager->confirmModal.Get() : nullptr;
    if (!confirm) {
        Loggeer::ErrorLog("SettingModal: no confirm dialog to ask before giving the stage up");
        return;
    }
    if (eng::Text* m = confirm->message.Get()) m->text = Localize::GetText("SETTING_GIVE_UP_CONFIRM");
    confirm->ChangeButton(true);
    confirm->Open();
    eng::Handle<ConfirmModal> dialog = eng::HandleOf(confirm);
    // Assigned, not added: the dialog is shared, and this replaces the handler of whoever asked
    // before.
    confirm->Handler = [dialog](Process answer) {
        if (ConfirmModal* d = dialog.Get()) d->Close();
        // Any answer but COMPLETED leaves the stage running; the life is taken only after a yes,
        // before the change of scene.
        if (answer != Process::COMPLETED) return;
        GS2Data_Life::LifeLose();
        if (SceneManager* m = SceneManager::Instance()) m->SetScene(SceneName::HOME, SceneName::NONE);
    };
}

void SettingModal::SwitchSE() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound || !UserData::DataBank) return;
    // The record takes the state the sound manager returns, so the setting in use and the saved
    // one agree.
    UserData::DataBank->muteSE = sound->SwitchMuteSE();
    ShowSwitches();
    // Kept at once: a switch is not lost to a crash before the next screen change.
    UserData::Save();
}

void SettingModal::SwitchBGM() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound || !UserData::DataBank) return;
    UserData::DataBank->muteBGM = sound->SwitchMuteBGM();
    ShowSwitches();
    UserData::Save();
}

void SettingModal::SwitchVibration() {
    if (!UserData::DataBank) return;
    UserData::DataBank->isVibration = !UserData::DataBank->isVibration;
    ShowSwitches();
    UserData::Save();
}

void SettingModal::OpenTakeOver() {
    SettingTakeOver* dialog = takeOver.Get();
    if (!dialog) return;
    // Set up before Open, so the dialog is in the right form when it appears.
    dialog->SetUI(false);
    dialog->Open();
}

void SettingModal::EndNameEdit(const std::string& text) {
    const std::string name = CleanName(text);
    // Tested after cleaning, so an entry made of control characters alone counts as empty too.
    if (name.empty()) {
        // The old name stays, in the record and in the field.
        if (eng::InputField* field = nameInput.Get(); field && UserData::DataBank)
            field->SetText(UserData::DataBank->userName);
        return;
    }
    UserData::SetUserName(name);
}

void SettingModal::Close() {
    ModalBase::Close();
    // On screens without a puzzle the handle is empty and closing does no more than hide the
    // dialog.
    if (PuzzleScene* puzzle = scene.Get()) puzzle->ChangeGameState(GameState::PLAY);
}
