/*
 * Runs the takeover dialog against a test service from both sides: typing an existing account's
 * pair to log in, and registering an id and password for an account that is already logged in. The
 * tests boot the game, often several times over the same save, and compare the dialog's message,
 * the local record and the service's call counts. The rule behind most of them is that a typed
 * pair replaces the record's pair only once the service has accepted it, and that input refused
 * locally causes no service call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LoginFixture.h"
#include "backend/SettingTakeOver.h"
#include "foundation/tables/Localize.h"

namespace {

using gamebackend::ErrorKind;
using gamebackend::Operation;

// An account made on "another device": its id and password, the record then forgotten so that
// this device starts as a new player against the same service.
struct Account {
    std::string id;
    std::string password;
};

class TakeOverFixture : public LoginFixture {
protected:
    SettingTakeOver* registration = nullptr;

    // Plays a new account through to the ADV screen, then shuts down and deletes the save. The
    // pair is copied into the returned strings first, because after the removal nothing local
    // holds it.
    Account AccountOnAnotherDevice() {
        Boot();
        NewAccountUpToTheInfo();
        Account account{Record().gs2UserID, Record().gs2Passward};
        Tap(Dialog()->okButton);
        EXPECT_EQ(NextScreen(), SceneName::ADV);
        Shutdown();
        std::filesystem::remove(save.SaveFile());
        return account;
    }
    // A logged-in account (past its info dialog) and a dialog of its own to register with.
    void LogInAndOpenRegistration() {
        Boot();
        NewAccountUpToTheInfo();
        Tap(Dialog()->okButton);
        ASSERT_EQ(NextScreen(), SceneName::ADV);
        ASSERT_TRUE(GS2Client::IsInitialize());
        eng::Object* root = world->Instantiate("SettingTakeOver");
        ASSERT_NE(root, nullptr);
        registration = root->GetComponent<SettingTakeOver>();
        ASSERT_NE(registration, nullptr);
    }
    // Returns the dialog's message once the registration routine has ended, so a caller sees the
    // final answer and not a progress text. It needs LogInAndOpenRegistration to have set the
    // pointer.
    std::string Register(const std::string& id, const std::string& password) {
        registration->userID->SetText(id);
        registration->userPass->SetText(password);
        // The dialog is closed: its routine runs on the client's object.
        eng::RoutineHandle run = GS2Client::Instance()->StartRoutine(registration->SetTakeOver());
        EXPECT_TRUE(StepUntil([&] { return !run.IsRunning(); }));
        return registration->message->text;
    }
    // Returns straight after the tap without waiting for an outcome, which lets callers observe
    // the progress message before the result.
    void TakeOver(const std::string& id, const std::string& password) {
        WaitForDialog();
        Type(Dialog()->userID, id);
        Type(Dialog()->userPass, password);
        Tap(Dialog()->btn1);
    }
};

using Backend_TakeOver = TakeOverFixture;

TEST_F(Backend_TakeOver, TypedCredentialsBecomeTheRecordsOnlyAfterTheLoginSucceeded) {
    const Account account = AccountOnAnotherDevice();
    Boot();
    ASSERT_TRUE(Record().newPlayer);
    TakeOver(account.id, account.password);
    // The waits must come in this order: the empty record is checked while the login is still
    // running, a state that is gone once the success message appears.
    ASSERT_TRUE(StepUntil([&] { return Message() == "ログイン中"; }));
    EXPECT_TRUE(Record().gs2UserID.empty()) << "not before the service accepted them";
    ASSERT_TRUE(StepUntil([&] { return Message() == "ログイン成功"; }));
    EXPECT_EQ(Record().gs2UserID, account.id);
    EXPECT_EQ(Record().gs2Passward, account.password);
    EXPECT_EQ(NextScreen(), SceneName::HOME) << "a taken-over account is a returning player";
    EXPECT_EQ(Calls(Operation::CreateAccount), 0u);

    // Booting again shows that the pair was stored: no dialog comes up and the game goes to HOME
    // by itself.
    Boot();
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(NextScreen(), SceneName::HOME);
    EXPECT_EQ(Record().gs2UserID, account.id) << "saved with the screen change";
}

TEST_F(Backend_TakeOver, AWrongPasswordFailsAndKeepsTheOldAccountAndNewAccountDropsTheTypedPair) {
    const Account other = AccountOnAnotherDevice();
    // This device made an account whose first login was refused: it keeps it, still a new player.
    Boot([](gamebackend::Client& service) { service.FailNthCall(Operation::Login, 1, ErrorKind::Unavailable); });
    WaitForDialog();
    Tap(Dialog()->btn2);
    ASSERT_EQ(NextScreen(), SceneName::TITLE);
    // Taken as copies, so later boots and logins can be compared with what this device held before
    // anything was typed.
    const Account own{Record().gs2UserID, Record().gs2Passward};
    ASSERT_FALSE(own.id.empty());
    ASSERT_NE(own.id, other.id);

    Boot();
    // The id exists and only the password is off by one character, so the refusal comes from the
    // service and not from the dialog's empty-field check.
    TakeOver(other.id, other.password + "x");
    ASSERT_TRUE(StepUntil([&] { return Message() == "ログイン失敗"; }));
    EXPECT_EQ(Record().gs2UserID, own.id);
    EXPECT_EQ(Record().gs2Passward, own.password);
    EXPECT_EQ(NextScreen(), SceneName::TITLE);
    EXPECT_EQ(Record().gs2UserID, own.id) << "the typed pair never reaches the file";

    Boot();
    EXPECT_EQ(Record().gs2UserID, own.id);
    WaitForDialog();
    Type(Dialog()->userID, other.id);
    // A wrong pair is typed on purpose: had btn2 used the fields, the login would fail instead of
    // reaching HOME.
    Type(Dialog()->userPass, "wrong");
    Tap(Dialog()->btn2);
    EXPECT_EQ(NextScreen(), SceneName::HOME) << "new account logs in with this device's own account";
    EXPECT_EQ(Record().gs2UserID, own.id);
    EXPECT_EQ(Calls(Operation::CreateAccount), 0u);
}

TEST_F(Backend_TakeOver, AnEmptyFieldIsRefusedInTheDialogAndNoLoginStarts) {
    struct Case {
        const char* id;
        const char* password;
    };
    // Both fields empty, then each one alone, so a check that looked at a single field would let
    // one case through.
    const Case cases[] = {{"", ""}, {"someone", ""}, {"", "secret"}};
    Boot();
    for (const Case& c : cases) {
        WaitForDialog();
        // Setting the text outright replaces what the previous case left, including with an empty
        // string.
        Dialog()->userID->SetText(c.id);
        Dialog()->userPass->SetText(c.password);
        Tap(Dialog()->btn1);
        // A login that must not start gives nothing to wait for, so a fixed run of frames gives a
        // wrong one time to show up in the counts.
        Step(30);
        EXPECT_EQ(Dialog()->message->text, "IDとパスワードを入力して下さい") << c.id << "/" << c.password;
        EXPECT_TRUE(DialogShown());
        EXPECT_FALSE(Dialog()->typedCredentials);
        EXPECT_EQ(Calls(Operation::Login), 0u);
        EXPECT_EQ(Calls(Operation::CreateAccount), 0u);
    }
    // The language is changed before the boot, and the untouched fields of the new dialog then
    // trigger the same refusal in English.
    save.device().SetLanguage("en");
    Boot();
    WaitForDialog();
    Tap(Dialog()->btn1);
    EXPECT_EQ(Dialog()->message->text, "Please enter your ID and password.");
}

TEST_F(Backend_TakeOver, EachModeShowsItsPanelAndEmptiesTheMessage) {
    Boot();
    WaitForDialog();
    SettingTakeOver* dialog = Dialog();
    // Tapping with empty fields puts a refusal in the message, so the later check for an empty one
    // proves that SetUI cleared it.
    Tap(dialog->btn1);
    ASSERT_FALSE(dialog->message->text.empty());
    Record().gs2UserID = "shown-id";
    Record().gs2Passward = "shown-password";
    // Covers the switch in both directions, whichever mode the dialog opened in, and ends with
    // login off, the mode whose texts are read below.
    for (bool login : {false, true, false}) {
        // Both info panels are switched on before each pass; otherwise finding them hidden would
        // prove nothing after the first.
        dialog->takeoverInfoObj->SetActive(true);
        dialog->copyInfoObj->SetActive(true);
        dialog->SetUI(login);
        EXPECT_EQ(dialog->isLogin, login);
        EXPECT_EQ(dialog->UIobj[0]->activeSelf(), login);
        EXPECT_EQ(dialog->UIobj[1]->activeSelf(), !login);
        EXPECT_FALSE(dialog->takeoverInfoObj->activeSelf());
        EXPECT_FALSE(dialog->copyInfoObj->activeSelf());
        EXPECT_EQ(dialog->message->text, "");
    }
    EXPECT_EQ(dialog->userIDText->text, "shown-id");
    EXPECT_EQ(dialog->userPassText->text, "shown-password");
}

TEST_F(Backend_TakeOver, RegistrationSendsEightOrMoreHalfWidthLettersAndDigitsAndRefusesOthersLocally) {
    LogInAndOpenRegistration();
    struct Case {
        const char* id;
        const char* password;
        bool sent;
    };
    // Seven characters fail in either field, as do a hyphen, a space and eight full-width
    // characters; exactly eight half-width ones pass.
    const Case cases[] = {
        {"abcd1234", "Pass5678", true},          {"abc1234", "Pass5678", false},
        {"abcd1234", "Pass567", false},          {"abcd-1234", "Pass5678", false},
        {"abcd 1234", "Pass5678", false},        {"ａｂｃｄ１２３４", "Pass5678", false},
        {"player0001", "LongerPassword9", true},
    };
    for (const Case& c : cases) {
        // The service's count runs on across the cases, so each case is judged by the difference.
        const uint64_t before = Service()->CallCount(Operation::AddTakeOverSetting);
        const std::string said = Register(c.id, c.password);
        const uint64_t sent = Service()->CallCount(Operation::AddTakeOverSetting) - before;
        EXPECT_EQ(sent, c.sent ? 1u : 0u) << c.id << " / " << c.password;
        EXPECT_EQ(said, Localize::GetText(c.sent ? SettingTakeOver::kRegisteredKey : SettingTakeOver::kRegisterRuleKey))
            << c.id;
    }
}

TEST_F(Backend_TakeOver, ARegistrationErrorOfTheServiceIsShownWithNoBreakSpaces) {
    LogInAndOpenRegistration();
    // Only the first registration call fails, which leaves the second one below free to succeed.
    Service()->FailNthCall(Operation::AddTakeOverSetting, 1, ErrorKind::Conflict);
    const std::string said = Register("abcd1234", "Pass5678");
    // Formatting with an empty argument leaves the fixed text in front of the error, so what
    // follows it in the message is the service's own part.
    const std::string prefix = Localize::Format(SettingTakeOver::kRegisterErrorKey, "");
    ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
    const std::string shown = said.substr(prefix.size());
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.find(' '), std::string::npos) << shown;
    EXPECT_NE(shown.find("\u00A0"), std::string::npos) << "the service's message has spaces: " << shown;
    EXPECT_EQ(Register("abcd1234", "Pass5678"), Localize::GetText(SettingTakeOver::kRegisteredKey))
        << "the next try goes through";
}

}  // namespace
