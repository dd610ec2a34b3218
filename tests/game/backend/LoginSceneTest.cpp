/*
 * Plays the login screen against a simulated backend, from the start of the game to the scene that
 * follows. A test boots, waits for the dialog, taps a choice and steps the world until a message,
 * the account info or another scene appears. It then compares what the player sees with the saved
 * record and with the requests the backend received. The saved record and the device language
 * carry over from one Boot to the next within a test, while the request counts start again, so a
 * second Boot plays a returning player.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoginFixture.h"
#include "backend/GS2DataBank.h"
#include "foundation/support/Loggeer.h"
#include "render/DrawList.h"

namespace {

using gamebackend::ErrorKind;
using gamebackend::Operation;
using Backend_Login = LoginFixture;

// Matches any part of a line and searches the whole log list, so a hit may come from any moment
// since the list was last emptied.
bool Logged(const std::string& text) {
    for (const std::string& line : Loggeer::logList)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(Backend_Login, ANewAccountIsShownWithItsIdAndPasswordUntilOkThenTheStoryLeadsToThePuzzle) {
    Boot();
    WaitForDialog();
    EXPECT_TRUE(Dialog()->isLogin);
    EXPECT_TRUE(Dialog()->UIobj[0]->activeSelf());
    EXPECT_FALSE(Dialog()->UIobj[1]->activeSelf());
    EXPECT_EQ(Calls(Operation::Login), 0u) << "a new player's login waits for the choice";
    EXPECT_FALSE(Login()->message->gameObject().parent()->activeSelf()) << "no status plate before the login";

    Tap(Dialog()->btn2);
    EXPECT_EQ(Message(), "ログイン中");
    // Waits for the end of the animation as well, because the window's rectangle is measured next
    // and would still be moving.
    ASSERT_TRUE(StepUntil([&] { return InfoShown() && !Dialog()->IsAnimating(); }));
    EXPECT_EQ(Message(), "新規登録完了");
    {
        // Both read while the dialog is open: the logo whole above its window, the plate drawn
        // over its dim.
        const eng::Object* logo = Login()->gameObject().Find("Logo");
        ASSERT_NE(logo, nullptr);
        const eng::Rect window = Dialog()->windowRect->WorldRect();
        // y grows downwards: the logo's lower edge, y + h, has to lie above the window's top edge,
        // and its own top must not leave the screen.
        EXPECT_LT(logo->WorldRect().y + logo->WorldRect().h, window.y);
        EXPECT_GE(logo->WorldRect().y, 0.f);
        const eng::Object* plate = Login()->message->gameObject().parent();
        const eng::Object* dim = Dialog()->gameObject().Find("Blocker");
        ASSERT_NE(dim, nullptr);
        // Positions in draw order, where a later item covers an earlier one. A plate that is not
        // drawn keeps -1, which can't be greater than dimAt, so the check below fails for it too.
        int plateAt = -1, dimAt = -1, i = 0;
        for (const eng::DrawItem& item : eng::BuildDrawList(*world)) {
            if (item.object == plate) plateAt = i;
            if (item.object == dim) dimAt = i;
            ++i;
        }
        EXPECT_GT(plateAt, dimAt) << "the status plate is drawn after the dim";
    }
    EXPECT_EQ(Calls(Operation::CreateAccount), 1u);
    // Stops the test here on an empty id, since an empty text in the dialog would otherwise pass
    // as equal to it.
    ASSERT_FALSE(Record().gs2UserID.empty());
    EXPECT_EQ(Dialog()->userIDText->text, Record().gs2UserID);
    EXPECT_EQ(Dialog()->userPassText->text, Record().gs2Passward);
    // The flag is already cleared while the info is still shown; it doesn't wait for the OK
    // button.
    EXPECT_FALSE(Record().newPlayer);
    GS2DataBank* bank = GS2DataBank::Instance();
    ASSERT_NE(bank, nullptr);
    // Two levels are checked: the cache object itself, then the record a read has put into it.
    EXPECT_TRUE(bank->coinData && bank->coinData->coinData) << "the caches are filled before the info";
    EXPECT_TRUE(bank->lifeData && bank->lifeData->lifeData);
    EXPECT_FALSE(manager->NowLoadingObj->activeSelf());

    EXPECT_FALSE(Dialog()->copyInfoObj->activeSelf());
    Tap(Dialog()->copyBtn);
    EXPECT_EQ(save.device().GetClipboard(), "【ID】" + Record().gs2UserID + "\n【PASS】" + Record().gs2Passward);
    EXPECT_TRUE(Dialog()->copyInfoObj->activeSelf());

    Step(300);
    EXPECT_EQ(manager->currentSceneName, SceneName::LOGIN) << "the info stays until OK";
    Tap(Dialog()->okButton);
    // The story scene comes first, and nextSceneName holds the scene that is to follow it.
    EXPECT_EQ(NextScreen(), SceneName::ADV);
    EXPECT_EQ(manager->nextSceneName, SceneName::PUZZLE);
}

TEST_F(Backend_Login, TappingBothChoicesWhileTheDialogClosesStartsOneLoginAndMakesOneAccount) {
    Boot();
    WaitForDialog();
    // Both fields are filled so that btn1 would have credentials to take over with. With empty
    // fields the last check could pass for the wrong reason.
    Dialog()->userID->SetText("someone");
    Dialog()->userPass->SetText("secret");
    Tap(Dialog()->btn2);
    Tap(Dialog()->btn2);
    Tap(Dialog()->btn1);
    ASSERT_TRUE(StepUntil([&] { return InfoShown(); }));
    EXPECT_EQ(Calls(Operation::CreateAccount), 1u);
    EXPECT_EQ(Calls(Operation::Login), 1u);
    EXPECT_FALSE(Dialog()->typedCredentials) << "the take-over came too late to count";
}

TEST_F(Backend_Login, ASecondStartLogsInWithTheStoredAccountAndGoesHome) {
    Boot();
    NewAccountUpToTheInfo();
    // Copied before the second start, so that the comparison at the end is with the first start's
    // values and not with the record itself.
    const std::string id = Record().gs2UserID;
    const std::string password = Record().gs2Passward;
    Tap(Dialog()->okButton);
    ASSERT_EQ(NextScreen(), SceneName::ADV);

    // Quicker than the fade of the cover that brings the screen in: the change still happens.
    eng::GameSettings().Set("backendLatencyFrames", 0);
    Boot({}, false);
    EXPECT_FALSE(DialogShown()) << "a returning player gets no choice";
    EXPECT_EQ(NextScreen(), SceneName::HOME);
    EXPECT_EQ(Calls(Operation::CreateAccount), 0u);
    EXPECT_EQ(Calls(Operation::Login), 1u);
    EXPECT_EQ(Record().gs2UserID, id);
    EXPECT_EQ(Record().gs2Passward, password);
    // A new start's log begins empty.
    bool successFalse = false;
    for (const std::string& line : Loggeer::logList)
        successFalse = successFalse || line.find("Login Success False") != std::string::npos;
    EXPECT_TRUE(successFalse);
}

TEST_F(Backend_Login, AReturningPlayerSeesTheSuccessTextInTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* loggingIn;
        const char* success;
    };
    // Both passes use the one account made below, so each start goes straight to the login without
    // a dialog.
    const Case cases[] = {{"ja", "ログイン中", "ログイン成功"}, {"en", "Logging in", "Login Success"}};
    Boot();
    NewAccountUpToTheInfo();
    Tap(Dialog()->okButton);
    ASSERT_EQ(NextScreen(), SceneName::ADV);
    for (const Case& c : cases) {
        // Set before the start, because the very first message is already expected in this
        // language.
        save.device().SetLanguage(c.language);
        Boot({}, false);
        // The first thing the screen says, as soon as its client exists.
        ASSERT_TRUE(StepUntil([&] { return !Message().empty(); }));
        EXPECT_EQ(Message(), c.loggingIn) << c.language;
        // Login() is tested first, since the screen can go away while the world is being stepped.
        ASSERT_TRUE(StepUntil([&] { return Login() && Message() == c.success; })) << c.language;
        EXPECT_EQ(NextScreen(), SceneName::HOME);
    }
}

TEST_F(Backend_Login, AFailedLoginSaysSoForTwoSecondsReturnsToTheTitleAndOffersTheChoiceAgain) {
    save.device().SetLanguage("en");
    // Only the first Login request is refused. The CreateAccount before it succeeds, which leaves
    // an account without a finished login.
    Boot([](gamebackend::Client& service) { service.FailNthCall(Operation::Login, 1, ErrorKind::Unavailable); });
    WaitForDialog();
    Tap(Dialog()->btn2);
    ASSERT_TRUE(StepUntil([&] { return Message() == "Login Failed"; }));
    // The frame in which the message was first seen; the time until the scene changes is measured
    // from here.
    const uint64_t failedAt = world->frameCount();
    ASSERT_TRUE(StepUntil([&] { return manager->currentSceneName != SceneName::LOGIN; }));
    EXPECT_EQ(manager->currentSceneName, SceneName::TITLE);
    // Seconds times frame rate gives the wait in frames. One frame less is accepted, as the
    // message is only looked at between steps.
    EXPECT_GE(world->frameCount() - failedAt, static_cast<uint64_t>(LoginScene::kFailedSeconds * eng::kFrameRate) - 1);
    // The flag stays set after a failure, and with it the next start offers the choice again.
    EXPECT_TRUE(Record().newPlayer);
    // The account made before the refused login stays the record's.
    const std::string id = Record().gs2UserID;
    EXPECT_FALSE(id.empty());

    Boot();
    WaitForDialog();
    EXPECT_TRUE(Dialog()->isLogin) << "the choice again";
    Tap(Dialog()->btn2);
    // HOME and not ADV: the same button now finds an id in the record, so the login counts as a
    // returning player's and no info or story is shown.
    EXPECT_EQ(NextScreen(), SceneName::HOME) << "the stored account logs in: not a new one";
    EXPECT_EQ(Calls(Operation::CreateAccount), 0u);
    EXPECT_EQ(Record().gs2UserID, id);
    EXPECT_FALSE(Record().newPlayer);
}

TEST_F(Backend_Login, WithoutAClientTheLoginFailsWithoutARequestAndReturnsToTheTitle) {
    Boot([](gamebackend::Client& service) {
        // The refused profile leaves the screen without a client, the state in which the login has
        // to fail by itself.
        service.FailNthCall(Operation::InitializeProfile, 1, ErrorKind::Unavailable);
    });
    WaitForDialog();
    Tap(Dialog()->btn2);
    EXPECT_EQ(Message(), "ログイン失敗") << "no client: the outcome is there at once";
    EXPECT_EQ(NextScreen(), SceneName::TITLE);
    EXPECT_EQ(Calls(Operation::CreateAccount), 0u);
    EXPECT_EQ(Calls(Operation::Login), 0u);
    EXPECT_TRUE(Record().gs2UserID.empty());
    EXPECT_TRUE(Logged("no backend client"));
}

TEST_F(Backend_Login, TheBackendOutlivesTheScreenAndASecondEntryKeepsTheOneClient) {
    Boot([](gamebackend::Client& service) { service.FailNthCall(Operation::Login, 1, ErrorKind::Unavailable); });
    GS2Client* client = GS2Client::Instance();
    WaitForDialog();
    Tap(Dialog()->btn2);
    ASSERT_EQ(NextScreen(), SceneName::TITLE);
    // Lets the title finish loading before another scene is asked for.
    ASSERT_TRUE(StepUntil([&] { return !manager->isSceneLoading; }));
    // Compared before the old pointer is used: only while it is still the current instance may the
    // next line read through it.
    ASSERT_EQ(GS2Client::Instance(), client);
    EXPECT_EQ(client->gameObject().parent(), nullptr) << "kept outside every screen";
    manager->SetScene(SceneName::LOGIN);
    ASSERT_TRUE(StepUntil([&] { return Login() && !manager->isSceneLoading; }));
    EXPECT_EQ(GS2Client::Instance(), client);
    // Instance() alone would not reveal a second client left beside the first, so the components
    // in the world are counted.
    EXPECT_EQ(world->FindAll<GS2Client>().size(), 1u);
    // One profile from the Boot and one from the SetScene above.
    EXPECT_EQ(Calls(Operation::InitializeProfile), 2u) << "every entry makes a new profile";
}

}  // namespace
