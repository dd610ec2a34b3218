/*
 * Works the settings form, the terms dialog and the login's name entry by taps, and checks what
 * they write to the user record, the sound options and the current scene. The settings are reached
 * through the header of an open home, while the other two are placed on a canvas by hand. The
 * scene's name decides how the form and the terms dialog behave, so the tests set it before they
 * look. Giving up a puzzle and taking a name both go through the shared confirm dialog, where no
 * must leave things as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "HomeFixture.h"
#include "foundation/shell/SceneName.h"
#include "home/HomeUi.h"
#include "home/settings/BegginingModal.h"
#include "home/settings/LoginInputName.h"
#include "home/settings/SettingModal.h"
#include "ui/Image.h"

namespace {

class Home_Settings : public HomeFixture {
protected:
    SettingModal* Settings() const { return Header()->settingModal.Get(); }
    void OpenSettings() {
        Tap(Header()->settingButton);
        WaitOpen(Settings());
    }
    // The on or off picture sits on the button's first child, not on the button itself.
    static eng::SpritePtr SwitchPicture(const eng::Handle<eng::Button>& b) {
        return b->gameObject().children().front()->GetComponent<eng::Image>()->sprite;
    }
};

TEST_F(Home_Settings, TheFormFollowsTheScreen) {
    OpenHome();
    OpenSettings();
    EXPECT_TRUE(Settings()->playerNameObj->activeSelf());
    EXPECT_FALSE(Settings()->homeButtonObj->activeSelf());
    for (SceneName name : {SceneName::HOME, SceneName::RANKING, SceneName::SHOP}) {
        // Switching to the puzzle form first means the next call has to bring the name field back.
        // Otherwise the check could pass on what an earlier call had left.
        Settings()->SetDisplay(SceneName::PUZZLE);
        Settings()->SetDisplay(name);
        EXPECT_TRUE(Settings()->playerNameObj->activeSelf()) << ToString(name);
        EXPECT_FALSE(Settings()->homeButtonObj->activeSelf());
    }
    Settings()->SetDisplay(SceneName::PUZZLE);
    EXPECT_FALSE(Settings()->playerNameObj->activeSelf());
    EXPECT_TRUE(Settings()->homeButtonObj->activeSelf());
    Settings()->SetDisplay(SceneName::ALBUM);
    EXPECT_TRUE(Settings()->homeButtonObj->activeSelf()) << "another screen changes nothing";
}

TEST_F(Home_Settings, TheMutesAndVibrationTakeEffectAtOnceAndHoldAfterARestart) {
    OpenHome();
    OpenSettings();
    // The starting state is pinned down first, since a tap flips a switch rather than setting it.
    // The mute picture is "off" while sound plays, and the vibration picture is "on".
    EXPECT_EQ(SwitchPicture(Settings()->seButton), Settings()->muteOffSpr);
    EXPECT_EQ(SwitchPicture(Settings()->viveButton), Settings()->viveOnSpr);
    Tap(Settings()->seButton);
    Tap(Settings()->bgmButton);
    Tap(Settings()->viveButton);
    const SoundManager* sound = SoundManager::Instance();
    EXPECT_TRUE(sound->soundOption.muteSE);
    EXPECT_TRUE(sound->soundOption.muteBGM);
    EXPECT_EQ(SwitchPicture(Settings()->seButton), Settings()->muteOnSpr);
    EXPECT_EQ(SwitchPicture(Settings()->bgmButton), Settings()->muteOnSpr);
    EXPECT_EQ(SwitchPicture(Settings()->viveButton), Settings()->viveOffSpr);

    // A new run reads the record from the file and gives the sound its mutes again.
    const UserDataBank saved = SavedRecord();
    EXPECT_TRUE(saved.muteSE);
    EXPECT_TRUE(saved.muteBGM);
    EXPECT_FALSE(saved.isVibration);
    EXPECT_TRUE(SoundManager::Instance()->soundOption.muteSE);
    // Closing and opening again checks that the pictures are drawn from the stored options and not
    // just changed by the tap.
    Tap(Settings()->closeButton);
    ASSERT_TRUE(StepUntil([&] { return Closed(Settings()); }));
    OpenSettings();
    EXPECT_EQ(SwitchPicture(Settings()->bgmButton), Settings()->muteOnSpr);
}

TEST_F(Home_Settings, AnEmptyNameKeepsTheOldOneAndANewOneIsTaken) {
    OpenHome();
    OpenSettings();
    const std::string old = UserData::DataBank->userName;
    EXPECT_EQ(Settings()->nameInput->text, old);
    // The end of editing is called directly, so the checks on the name are tested without typing
    // into the field.
    Settings()->EndNameEdit("");
    EXPECT_EQ(UserData::DataBank->userName, old);
    // The name ends in the byte 1, which has to be cut while the four letters stay.
    Settings()->EndNameEdit("Hana\x01");
    EXPECT_EQ(UserData::DataBank->userName, "Hana") << "no control characters";
}

TEST_F(Home_Settings, GivingUpAsksFirstAndOnlyYesCostsALife) {
    OpenHome();
    OpenSettings();
    Settings()->SetDisplay(SceneName::PUZZLE);
    // Going home needs a template to build from. A bare object stands in for the real screen,
    // which this test has no use for.
    eng::Templates::Register(SceneTemplate(SceneName::HOME),
                             [](eng::World& w, eng::Object* parent) { return w.CreateObject("HomeTestHome", parent); });
    // The screen is still home, so the manager is told by hand that a puzzle is running.
    manager->currentSceneName = SceneName::PUZZLE;
    Tap(Settings()->homeButton);
    WaitOpen(Confirm());
    EXPECT_EQ(Confirm()->message->text, "You will lose a life.\nOkay?");
    Tap(Confirm()->noButton);
    ASSERT_TRUE(StepUntil([&] { return Closed(Confirm()); }));
    EXPECT_EQ(backend->Lives(), 5);
    EXPECT_FALSE(Closed(Settings())) << "no keeps the settings open";

    Tap(Settings()->homeButton);
    WaitOpen(Confirm());
    Tap(Confirm()->yesButton);
    // Leaving the puzzle and paying the life take a few frames after yes. The lives go from 5 to
    // 4, and the earlier no took none.
    Step(3);
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
    EXPECT_EQ(backend->Lives(), 4);
}

class Home_Terms : public HomeFixture {
protected:
    BegginingModal* Build(SceneName on) {
        // Has to be set before Open, because the same dialog asks for acceptance on the login and
        // merely shows the terms elsewhere.
        manager->currentSceneName = on;
        eng::Object* canvas = ShellUi::CanvasRoot(*world, nullptr, "Canvas", "UI", 0);
        eng::Object* o = world->Instantiate("BegginingModal", canvas);
        auto* terms = o ? o->GetComponent<BegginingModal>() : nullptr;
        terms->Open();
        WaitOpen(terms);
        return terms;
    }
    // The tick is the item's second child, so the order of the children matters here.
    static bool Checked(const eng::Handle<eng::Button>& item) { return item->gameObject().children()[1]->activeSelf(); }
};

TEST_F(Home_Terms, OnTheLoginBothItemsMustBeReadBeforeTheAcceptTakes) {
    UserData::DataBank->agreements = false;
    BegginingModal* terms = Build(SceneName::LOGIN);
    EXPECT_FALSE(terms->acceptBtn->interactable);
    Tap(terms->btn1);
    EXPECT_TRUE(Checked(terms->btn1));
    EXPECT_FALSE(terms->acceptBtn->interactable) << "the privacy policy is still unread";
    // Invoke raises the click without a tap, so the handler has to refuse by itself and cannot
    // lean on the button being disabled.
    terms->acceptBtn->onClick.Invoke();
    EXPECT_FALSE(UserData::DataBank->agreements);
    Tap(terms->btn2);
    EXPECT_TRUE(Checked(terms->btn2));
    // Both items have been tapped by now, so a single opened page means that the first item opened
    // none.
    ASSERT_EQ(save.device().openedUrls().size(), 1u);
    EXPECT_EQ(save.device().openedUrls()[0], eng::GameSettings().GetString(BegginingModal::kPrivacyPolicySetting));
    EXPECT_TRUE(terms->acceptBtn->interactable);
    Tap(terms->acceptBtn);
    EXPECT_TRUE(UserData::DataBank->agreements);
    ASSERT_TRUE(StepUntil([&] { return Closed(terms); }));
}

TEST_F(Home_Terms, ElsewhereTheDialogOnlyShowsTheTermsAndCloses) {
    UserData::DataBank->agreements = false;
    BegginingModal* terms = Build(SceneName::HOME);
    EXPECT_EQ(HomeUi::CaptionOf(terms->acceptBtn.Get())->text, "Close");
    Tap(terms->btn1);
    // Outside the login, reading an item leaves no tick, though the second one still opens its
    // page.
    EXPECT_FALSE(Checked(terms->btn1));
    Tap(terms->btn2);
    EXPECT_EQ(save.device().openedUrls().size(), 1u);
    Tap(terms->acceptBtn);
    ASSERT_TRUE(StepUntil([&] { return Closed(terms); }));
    // The button that accepts on the login just closes the dialog here, so the agreement stays
    // unset.
    EXPECT_FALSE(UserData::DataBank->agreements);
}

TEST_F(Home_Terms, TheNameEntryTakesANameOnlyAfterYes) {
    eng::Object* canvas = ShellUi::CanvasRoot(*world, nullptr, "Canvas", "UI", 0);
    auto* entry = world->Instantiate("LoginInputName", canvas)->GetComponent<LoginInputName>();
    entry->Open();
    WaitOpen(entry);
    entry->inputField->SetText("Sora");
    Tap(entry->button);
    WaitOpen(Confirm());
    EXPECT_EQ(Confirm()->message->text, "Sora\nこれで決定しますか？");
    Tap(Confirm()->noButton);
    ASSERT_TRUE(StepUntil([&] { return Closed(Confirm()); }));
    // After no, the entry does not count as made, but the text stays in the field and the second
    // tap asks about it again without new typing.
    EXPECT_FALSE(entry->input);
    Tap(entry->button);
    WaitOpen(Confirm());
    Tap(Confirm()->yesButton);
    Step(2);
    EXPECT_TRUE(entry->input);
    EXPECT_EQ(entry->name, "Sora");
}

}  // namespace
