/*
 * Runs the agreement dialog in one of two forms, chosen by the current scene at the first opening.
 * On the login scene a tap goes through Mark, which sets the item's flag and has Check update the
 * accept button; accepting then notes the agreement in the user data and closes the dialog.
 * Elsewhere, or without a scene manager, the second item opens the policy page and the accept
 * button just closes.
 */
#include "home/settings/BegginingModal.h"

#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "home/HomeUi.h"
#include "platform/Device.h"
#include "platform/Settings.h"
#include "ui/Image.h"

void BegginingModal::Open() {
    ModalBase::Open();
    if (isInit) return;
    isInit = true;
    // The form of the first opening stays for the dialog's life.
    const SceneManager* manager = SceneManager::Instance();
    if (manager && manager->currentSceneName == SceneName::LOGIN)
        SettingAccept();
    else
        SettingDisplayKiyaku();
}

void BegginingModal::Close() { ModalBase::Close(); }

void BegginingModal::Mark(size_t item) {
    // Set before Check, which reads both flags. The item must be 0 or 1; a repeated tap leaves the
    // flag true.
    flag[item] = true;
    eng::Button* b = item == 0 ? btn1.Get() : btn2.Get();
    // An item with fewer than two children still counts as tapped, but has no mark to show.
    if (b && b->gameObject().children().size() > 1) b->gameObject().children()[1]->SetActive(true);
    Check();
}

void BegginingModal::SettingAccept() {
    eng::Handle<BegginingModal> self = HandleAs<BegginingModal>();
    if (eng::Button* b = btn1.Get())
        b->onClick.AddListener([self] {
            if (BegginingModal* m = self.Get()) m->Mark(0);
        });
    if (eng::Button* b = btn2.Get())
        b->onClick.AddListener([self] {
            if (BegginingModal* m = self.Get()) {
                m->Mark(1);
                OpenPrivacyPolicy();
            }
        });
    if (eng::Button* b = acceptBtn.Get()) {
        b->interactable = false;
        b->onClick.AddListener([self] {
            BegginingModal* m = self.Get();
            // Tests the flags again at the tap instead of relying on the button's state alone.
            if (!m || !m->flag[0] || !m->flag[1]) return;
            if (UserData::DataBank) UserData::DataBank->agreements = true;
            m->Close();
        });
    }
    // Greys the button from the start, while the flags still hold their initial false.
    Check();
}

void BegginingModal::SettingDisplayKiyaku() {
    eng::Handle<BegginingModal> self = HandleAs<BegginingModal>();
    if (eng::Button* b = btn2.Get()) b->onClick.AddListener([] { OpenPrivacyPolicy(); });
    if (eng::Button* b = acceptBtn.Get()) {
        // Nothing has to be ticked in this form, so the flags and Check are left out.
        b->interactable = true;
        if (eng::Text* t = HomeUi::CaptionOf(b)) t->text = Localize::GetText("HOME_CLOSE");
        b->onClick.AddListener([self] {
            if (BegginingModal* m = self.Get()) m->Close();
        });
    }
}

void BegginingModal::Check() {
    eng::Button* b = acceptBtn.Get();
    if (!b) return;
    b->interactable = flag[0] && flag[1];
    // Greyed until it takes.
    if (auto* face = b->gameObject().GetComponent<eng::Image>())
        face->color = b->interactable ? eng::Color::White() : eng::Color::Rgb(0x9a94a8);
}

void BegginingModal::OpenPrivacyPolicy() {
    const std::string url = eng::GameSettings().GetString(kPrivacyPolicySetting, "");
    if (!eng::CurrentDevice().OpenUrl(url))
        Loggeer::ErrorLog("BegginingModal: the privacy-policy page \"" + url + "\" could not be opened");
}
