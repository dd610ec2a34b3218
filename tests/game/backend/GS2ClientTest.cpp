/*
 * Runs the GS2Client routines against the fixture's backend service and checks what the player's
 * record, the caches, the log and the callbacks hold afterwards. A login fills the record with
 * credentials and leaves a session that later operations use, so the tests log in before they try
 * anything else. Refusals are made by arming FailNthCall ahead of the request that should hit it.
 * Errors come back two ways: through the callback of the routine itself, and through the client's
 * shared stampSheetError flag, which tests lower by hand before they look at it.
 */
#include <functional>
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "backend/GS2Data_Coin.h"
#include "foundation/save/SaveData.h"

namespace {

using gamebackend::ErrorKind;
using gamebackend::Operation;
using Backend_GS2Client = BackendFixture;

TEST_F(Backend_GS2Client, FirstStartCreatesAnAccountAndLaterStartsLogInWithIt) {
    Open(0, "backend.sqlite");
    EXPECT_FALSE(GS2Client::IsInitialize());
    std::string text;
    EXPECT_EQ(Backend().Login(&text), LoginState::SuccessNewUser);
    EXPECT_EQ(text, "Login Success True");
    EXPECT_TRUE(GS2Client::IsInitialize());
    const std::string id = Record().gs2UserID;
    const std::string password = Record().gs2Passward;
    ASSERT_FALSE(id.empty());
    ASSERT_FALSE(password.empty());
    // Dropping the loaded classes first means the id below has to come from what was stored, not
    // from the object the login has just written to.
    SaveData::Reset();
    EXPECT_EQ(SaveData::GetClass<UserDataBank>("UserDataSave")->gs2UserID, id) << "saved at once";

    // One count per request, in order, each with its caller.
    for (const char* line : {"リクエスト回数(1 : CreateGS2Client : )", "リクエスト回数(2 : CreateAndLoginAction : )",
                             "リクエスト回数(3 : CreateAndLoginAction : )",
                             "リクエスト回数(4 : SetLoginUserID : 同時ログイン制限)", "ログイン制限"})
        EXPECT_TRUE(save.LoggedLine(line)) << line;
    EXPECT_TRUE(save.LoggedLine("User " + id));

    // The login filled the caches (lives, coins, seven wallets, two counters: 11 reads), so the
    // grant is the 16th request, its stamp sheet the 17th and the coin refresh the 18th.
    Backend().Grant("Reward_coin30");
    for (const char* line : {"リクエスト回数(16 : AddReward : )", "リクエスト回数(17 : AddReward : Stampsheet)",
                             "リクエスト回数(18 : GetWallet : coin)"})
        EXPECT_TRUE(save.LoggedLine(line)) << line;
    EXPECT_FALSE(AnyLineContains(password)) << "no log line carries the password";

    // The next start of the game: the stored account logs in, and its coins are still there.
    Backend().Stop();
    // The record must be read again before the backend starts and logs in. With the old object
    // still in memory, the second login would not prove that the credentials survived in the save.
    save.Restart();
    UserData::InitializeUserData();
    Backend().Start();
    EXPECT_EQ(Backend().Login(&text), LoginState::Success);
    EXPECT_EQ(text, "Login Success False");
    // The first start did create an account, so a count of 0 also shows that the restarted service
    // counts its requests from the beginning.
    EXPECT_EQ(Backend().service().CallCount(Operation::CreateAccount), 0u);
    EXPECT_EQ(Record().gs2UserID, id);
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 30);
}

// Half a credential pair counts as none. With "kept-id" and an empty password the login must not
// try the old id, nor pair it with a fresh password: both fields end up new.
TEST_F(Backend_GS2Client, OneMissingCredentialMakesANewAccountAndReplacesBoth) {
    struct Case {
        const char* id;
        const char* password;
    };
    for (Case c : {Case{"kept-id", ""}, Case{"", "kept-password"}}) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.password);
        Record().gs2UserID = c.id;
        Record().gs2Passward = c.password;
        EXPECT_EQ(Backend().Login(), LoginState::SuccessNewUser);
        EXPECT_NE(Record().gs2UserID, "");
        EXPECT_NE(Record().gs2UserID, "kept-id");
        EXPECT_NE(Record().gs2Passward, "");
        EXPECT_NE(Record().gs2Passward, "kept-password");
    }
}

// Each case starts from a working account, breaks one thing and logs in again. A successful
// session already exists at that point, so IsInitialize turning false shows that the failed
// attempt also took the earlier session away.
TEST_F(Backend_GS2Client, ARefusedLoginReportsFailedAndLeavesNoSession) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    const UserDataBank account = Record();
    gamebackend::Client& service = Backend().service();

    struct Case {
        const char* what;
        std::function<void()> arrange;
        // Tells whether the attempt gets as far as the Login request. A refused profile or account
        // creation must stop the sequence before it, leaving the count unchanged, while a wrong
        // password raises it by one.
        bool requestsALogin;
    };
    const Case cases[] = {
        {"a wrong password", [&] { Record().gs2Passward = "not-the-password"; }, true},
        {"no client: the profile was refused",
         [&] { service.FailNthCall(Operation::InitializeProfile, 1, ErrorKind::Unauthorized); }, false},
        {"the account creation refused",
         [&] {
             Record().gs2UserID.clear();
             Record().gs2Passward.clear();
             service.FailNthCall(Operation::CreateAccount, 1, ErrorKind::Internal);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: restore the good account, let the case damage it, then take the
        // snapshot. In the account-creation case the snapshot therefore holds empty credentials,
        // and the record must still be empty after the failure.
        Record() = account;
        c.arrange();
        const UserDataBank before = Record();
        const uint64_t logins = service.CallCount(Operation::Login);
        // Marks the end of the log so far, so that a message from an earlier case cannot satisfy
        // this one's check.
        const size_t from = Loggeer::logList.size();
        std::string text;
        EXPECT_EQ(Backend().Login(&text), LoginState::Failed);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find("Login Success"), std::string::npos);
        EXPECT_FALSE(GS2Client::IsInitialize());
        EXPECT_EQ(Record(), before) << "the record keeps its credentials";
        EXPECT_EQ(service.CallCount(Operation::Login), logins + (c.requestsALogin ? 1 : 0));
        if (c.requestsALogin) {
            EXPECT_TRUE(LoggedSince(from, text)) << "OnError logs the full text";
        }
    }

    // The right credentials still work afterwards.
    Record() = account;
    EXPECT_EQ(Backend().Login(), LoginState::Success);
}

TEST_F(Backend_GS2Client, AGatewayRefusalIsOnlyLogged) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    // The 1 counts from here: it means the next SetUserId request, although the login above has
    // already made one.
    Backend().service().FailNthCall(Operation::SetUserId, 1, ErrorKind::Internal);
    const size_t from = Loggeer::logList.size();
    EXPECT_EQ(Backend().Login(), LoginState::Success);
    EXPECT_TRUE(LoggedSince(from, "injected fault"));
    // This line is written when the gateway accepts the user id. The first login logged it too,
    // which is why the search begins at the mark and not at the start of the log.
    EXPECT_FALSE(LoggedSince(from, "ログイン制限"));
    EXPECT_TRUE(GS2Client::IsInitialize());
}

TEST_F(Backend_GS2Client, ASecondLoginEndsTheFirstSession) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    // A copy, not a reference: the second login changes the client's session, and the old access
    // token is still needed for the comparison and for the read below.
    const gamebackend::GameSession first = *Backend().client()->gs2GameSession;
    // Starts at Process so that a callback that never comes cannot pass for a result.
    LoginState again = LoginState::Process;
    Backend().Run(GS2Client::CreateAndLoginAction([&](LoginState state, const std::string&) { again = state; }));
    ASSERT_EQ(again, LoginState::Success);
    EXPECT_NE(Backend().client()->gs2GameSession->accessToken, first.accessToken);

    std::optional<GS2Client::WalletRecord> old;
    // Asks the service directly with the old session. Going through GS2Client::GetWallet would use
    // the client's current session and prove nothing about the first one.
    Backend().service().GetWallet(first, "coin", GS2Client::Slot, [&](const GS2Client::WalletRecord& r) { old = r; });
    Backend().Step(2);
    ASSERT_TRUE(old);
    ASSERT_TRUE(old->error);
    EXPECT_EQ(old->error->kind, ErrorKind::Unauthorized);
    EXPECT_EQ(Backend().Balance("coin"), 0) << "the newer session works";
}

TEST_F(Backend_GS2Client, TypedCredentialsReplaceTheRecordsOnlyAfterALogin) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    const GS2Client::Credentials first{Record().gs2UserID, Record().gs2Passward};
    // Clearing the id alone is enough to get a second account. The first one's credentials were
    // copied beforehand, as the new login overwrites both fields.
    Record().gs2UserID.clear();
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    const UserDataBank second = Record();

    // Repeats the two steps of a login, client first and then the login itself, with typed
    // credentials in place of the stored ones. The record still belongs to the second account
    // while this runs.
    auto loginWith = [&](GS2Client::Credentials typed) {
        LoginState outcome = LoginState::Process;
        Backend().Run(GS2Client::CreateGS2Client());
        Backend().Run(GS2Client::CreateAndLoginAction([&](LoginState s, const std::string&) { outcome = s; }, typed));
        return outcome;
    };
    // The id is real and the password wrong, so the attempt reaches a known account and still must
    // not leave its id in the record.
    EXPECT_EQ(loginWith({first.userId, "typed-wrong"}), LoginState::Failed);
    EXPECT_EQ(Record(), second);
    EXPECT_EQ(loginWith(first), LoginState::Success);
    EXPECT_EQ(Record().gs2UserID, first.userId);
    EXPECT_EQ(Record().gs2Passward, first.password);
    SaveData::Reset();
    EXPECT_EQ(SaveData::GetClass<UserDataBank>("UserDataSave")->gs2UserID, first.userId);
}

// Follows one account through the whole take-over: register an id and password for it, switch to a
// second account, fail with a wrong password, then succeed and log in. The callbacks append to
// vectors, so a callback that came twice would show up as a size of 2.
TEST_F(Backend_GS2Client, TakeOverMovesTheAccountToAnotherRecord) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    const std::string owner = Record().gs2UserID;
    std::vector<GS2Client::TakeOverRecord> registered;
    Backend().Run(GS2Client::SetTakeOver([&](const GS2Client::TakeOverRecord& r) { registered.push_back(r); },
                                         "player01", "secret01"));
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_TRUE(registered[0].IsOk());

    // A refused registration: the record first, then the message; OnError is not involved.
    Backend().service().FailNthCall(Operation::AddTakeOverSetting, 1, ErrorKind::Conflict);
    // Lowered before the refused registration, so that finding it still false afterwards shows
    // that OnError was not called.
    Backend().client()->stampSheetError = false;
    registered.clear();
    Backend().Run(GS2Client::SetTakeOver([&](const GS2Client::TakeOverRecord& r) { registered.push_back(r); },
                                         "player02", "secret02"));
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_TRUE(registered[0].error);
    EXPECT_TRUE(save.LoggedLine("injected fault"));
    EXPECT_FALSE(Backend().client()->stampSheetError);

    // Another device: a new account, then the take-over.
    Record().gs2UserID.clear();
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    const UserDataBank other = Record();
    std::vector<GS2Client::AccountRecord> taken;
    Backend().Run(GS2Client::DoTakeOver([&](const GS2Client::AccountRecord& r) { taken.push_back(r); }, "player01",
                                        "wrong-secret"));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(taken[0].error);
    EXPECT_EQ(Record(), other) << "a refused take-over keeps the stored credentials";

    taken.clear();
    Backend().Run(
        GS2Client::DoTakeOver([&](const GS2Client::AccountRecord& r) { taken.push_back(r); }, "player01", "secret01"));
    ASSERT_EQ(taken.size(), 1u);
    ASSERT_TRUE(taken[0].IsOk());
    EXPECT_EQ(Record().gs2UserID, owner);
    // Compared with the password in the take-over's answer and not with the owner's earlier one,
    // so the test does not depend on the two being equal.
    EXPECT_EQ(Record().gs2Passward, taken[0].result->password);
    SaveData::Reset();
    EXPECT_EQ(SaveData::GetClass<UserDataBank>("UserDataSave")->gs2UserID, owner) << "saved at once";
    EXPECT_EQ(Backend().Login(), LoginState::Success) << "the taken-over account logs in";
}

// Pins down how callers learn of a failure, which differs by operation: a record with an error, a
// false flag, or no callback at all. A caller that waits for its callback would wait forever in
// the silent cases. The rows share one account and run in order, and those that need an empty
// wallet rely on no earlier row having added coins.
TEST_F(Backend_GS2Client, EachOperationReportsInItsOwnWay) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    gamebackend::Client& service = Backend().service();
    GS2Client* client = Backend().client();

    // `reported`: the flag, or whether the record carried an error.
    struct Seen {
        int calls = 0;
        bool reported = false;
    };
    // A true `reported` means success here but an error in `recorded` below, so the expected
    // values of the two kinds of row read in opposite ways.
    auto flagged = [](Seen& s) { return [&s](bool ok) { ++s.calls, s.reported = ok; }; };
    // A generic lambda, because wallet, stamina, counter and empty records are different types
    // that share the optional `error`.
    auto recorded = [](Seen& s) {
        return [&s](const auto& record) { ++s.calls, s.reported = record.error.has_value(); };
    };
    struct Case {
        const char* what;
        // Builds the routine when the row is reached. Faults are armed inside it, right before the
        // request they are meant for, so they cannot hit an earlier row.
        std::function<eng::Routine(Seen&)> start;
        int calls;
        bool reported;
        bool raisesOnError;
    };
    const Case cases[] = {
        {"GetWallet refused: the record, error included",
         [&](Seen& s) {
             service.FailNthCall(Operation::GetWallet, 1, ErrorKind::Internal);
             return GS2Client::GetWallet(recorded(s), "coin");
         },
         1, true, true},
        {"GetLife refused: the record, and OnError stays out",
         [&](Seen& s) {
             service.FailNthCall(Operation::GetStamina, 1, ErrorKind::Internal);
             return GS2Client::GetLife(recorded(s));
         },
         1, true, false},
        {"a counter the service does not have: no callback",
         [&](Seen& s) {
             return GS2Client::GetLimitCounter(recorded(s), "MainStageLimit", "MainStageLimit", "ClearStarCount");
         },
         0, false, false},
        {"a count-up past its maximum: no callback",
         [&](Seen& s) {
             // Asks for 21 with a maximum of 20, so the service refuses the step as a whole.
             return GS2Client::LimitCountUp(recorded(s), "MainStageLimit", "MainStageLimit", "ClearStarCount", 21, 20);
         },
         0, false, false},
        {"a withdrawal beyond the balance: false once",
         [&](Seen& s) { return GS2Client::ConsumeWallet(flagged(s), "coin", 1); }, 1, false, true},
        {"an unknown reward: false once", [&](Seen& s) { return GS2Client::AddReward(flagged(s), "Reward_gold9", 1); },
         1, false, true},
        {"a refill without the coins: the run's error", [&](Seen& s) { return GS2Client::LifeRecovery(recorded(s)); },
         1, true, true},
        {"the job queue, empty: its last job", [&](Seen& s) { return GS2Client::JobqueueRunning(flagged(s)); }, 1, true,
         false},
        {"the job queue refused: no callback",
         [&](Seen& s) {
             service.FailNthCall(Operation::RunJob, 1, ErrorKind::Internal);
             return GS2Client::JobqueueRunning(flagged(s));
         },
         0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client->stampSheetError = false;
        Seen seen;
        Backend().Run(c.start(seen));
        EXPECT_EQ(seen.calls, c.calls);
        // With no callback `reported` keeps its initial false, which says nothing, so it is
        // compared only after a call.
        if (c.calls > 0) {
            EXPECT_EQ(seen.reported, c.reported);
        }
        EXPECT_EQ(client->stampSheetError, c.raisesOnError);
    }
    EXPECT_TRUE(save.LoggedLine("counter would exceed its maximum")) << "the count-up's message";
    EXPECT_TRUE(save.LoggedLine("JobRun : injected fault"));
    EXPECT_EQ(Backend().Balance("coin"), 0) << "the refusals changed nothing";
    EXPECT_EQ(Backend().Lives(), 5);
}

// Two rewards and a separate wallet read overlap. The result of a reward must come from its own
// stamp sheet: the client's flag is shared, so a run that judged itself by it would fail because
// of its neighbours.
TEST_F(Backend_GS2Client, EachStampSheetRunHasItsOwnErrorFlag) {
    Open(2);
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    gamebackend::Client& service = Backend().service();
    GS2Client* client = Backend().client();
    // The second run is refused; an unrelated read fails while the first run is under way.
    service.FailNthCall(Operation::RunStampSheet, 2, ErrorKind::Unauthorized);
    std::vector<bool> coins, hammer;
    eng::RoutineHandle first =
        client->StartRoutine(GS2Client::AddReward([&](bool ok) { coins.push_back(ok); }, "Reward_coin25", 1));
    eng::RoutineHandle second =
        client->StartRoutine(GS2Client::AddReward([&](bool ok) { hammer.push_back(ok); }, "Reward_hammer1", 1));
    Backend().Step(1);
    // Armed after both runs have begun and directly before the unrelated read, so that read takes
    // the fault. A coin refresh taking it instead would leave the cached coins short of 25.
    service.FailNthCall(Operation::GetWallet, 1, ErrorKind::Internal);
    eng::RoutineHandle unrelated = client->StartRoutine(GS2Client::GetWallet({}, "omamori"));
    // The limit of 60 steps turns a routine that hangs into failed expectations below instead of
    // an endless test.
    for (int i = 0; i < 60 && (first.IsRunning() || second.IsRunning() || unrelated.IsRunning()); ++i) Backend().Step();

    EXPECT_EQ(coins, std::vector<bool>{true}) << "an unrelated failure does not fail a run";
    EXPECT_EQ(hammer, std::vector<bool>{false});
    EXPECT_TRUE(client->stampSheetError) << "OnError still heard both failures";
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 25);
    EXPECT_EQ(Backend().Balance("coin"), 25);
    EXPECT_EQ(Backend().Balance("hammer"), 0);
}

// With the client gone, its routines need another component to run on. No step is made between
// starting them and the checks, so each has to finish inside StartRoutine, without waiting for a
// frame.
TEST_F(Backend_GS2Client, WithoutAClientEveryOperationEndsAtOnceAsAFailure) {
    backend.reset();
    eng::Object* caller = world.CreateObject("caller");
    auto* host = caller->AddComponent<eng::Component>();
    // Three routines answer with a record that carries an error, two with a false flag, and the
    // counter read stays silent, which gives the 3, 2 and 0 below.
    int records = 0, flags = 0, silent = 0;
    bool anyTrue = false;
    host->StartRoutine(
        GS2Client::GetWallet([&](const GS2Client::WalletRecord& r) { records += r.error ? 1 : 0; }, "coin"));
    host->StartRoutine(GS2Client::GetLife([&](const GS2Client::StaminaRecord& r) { records += r.error ? 1 : 0; }));
    host->StartRoutine(GS2Client::LifeRecovery([&](const GS2Client::EmptyRecord& r) { records += r.error ? 1 : 0; }));
    host->StartRoutine(GS2Client::ConsumeWallet([&](bool ok) { ++flags, anyTrue |= ok; }, "coin", 1));
    host->StartRoutine(GS2Client::AddReward([&](bool ok) { ++flags, anyTrue |= ok; }, "Reward_coin25", 1));
    host->StartRoutine(GS2Client::GetLimitCounter([&](const GS2Client::CounterRecord&) { ++silent; }, "MainStageLimit",
                                                  "MainStageLimit", "MainStageLimit1"));
    LoginState login = LoginState::Process;
    host->StartRoutine(GS2Client::CreateAndLoginAction([&](LoginState s, const std::string&) { login = s; }));
    EXPECT_EQ(records, 3);
    EXPECT_EQ(flags, 2);
    EXPECT_FALSE(anyTrue);
    EXPECT_EQ(silent, 0);
    EXPECT_EQ(login, LoginState::Failed);
    EXPECT_FALSE(GS2Client::IsInitialize());
    EXPECT_EQ(world.RoutineCount(), 0u) << "all of them ended";
}

}  // namespace
