/*
 * Checks that a user's data answers only to that user's live session, and that secrets stay out of
 * error texts and log lines. One test builds a table of calls, issues each with three unusable
 * sessions, and then reads balances, lives and a counter back to see that nothing changed. The
 * others aim one user's session at another's wallet, move the clock over the expiry, and search
 * collected texts for known secrets. The client's clock reads now, so time moves when a test
 * changes it.
 */
#include "BackendFixture.h"

namespace backendtest {
namespace {

using Backend_Access = BackendTest;

// Every operation that needs a session, issued with the given one; the first error or none.
struct SessionCall {
    const char* name;
    std::function<std::optional<Error>(Client&, const GameSession&)> call;
};

// T has to be spelled out, since it can't be deduced from issue, whose callback parameter is auto.
// The callback fills out and ended while the loop ticks the client. Success and no answer within
// ten ticks both come back as nullopt, and either fails the caller's ASSERT_TRUE.
template <class T, class F>
SessionCall Make(const char* name, F issue) {
    return {name, [issue](Client& c, const GameSession& s) -> std::optional<Error> {
                std::optional<Error> out;
                bool ended = false;
                issue(c, s, [&](const Result<T>& r) {
                    out = r.error;
                    ended = true;
                });
                for (int i = 0; i < 10 && !ended; ++i) c.Tick();
                return out;
            }};
}

// The sheet is the victim's own and still unused, so a refusal of RunStampSheet has to come from
// the session.
std::vector<SessionCall> SessionCalls(const std::string& sheet) {
    return {
        Make<GatewayUser>("SetUserId",
                          [](Client& c, const GameSession& s, auto cb) { c.SetUserId(s, "gateway", false, cb); }),
        Make<TakeOverSetting>("AddTakeOverSetting",
                              [](Client& c, const GameSession& s, auto cb) {
                                  c.AddTakeOverSetting(s, kAccountNs, 0, "id000001", "pw000001", cb);
                              }),
        Make<Wallet>("GetWallet", [](Client& c, const GameSession& s, auto cb) { c.GetWallet(s, "coin", kSlot, cb); }),
        Make<Withdrawal>("Withdraw",
                         [](Client& c, const GameSession& s, auto cb) { c.Withdraw(s, "coin", kSlot, 10, false, cb); }),
        Make<Stamina>("GetStamina",
                      [](Client& c, const GameSession& s, auto cb) { c.GetStamina(s, "life", "life", cb); }),
        Make<Stamina>("ConsumeStamina",
                      [](Client& c, const GameSession& s, auto cb) { c.ConsumeStamina(s, "life", "life", 1, cb); }),
        Make<StampSheetIssue>("Exchange",
                              [](Client& c, const GameSession& s, auto cb) {
                                  c.Exchange(s, "Reward", "Reward_coin25", 1, kSlotConfig, cb);
                              }),
        Make<Showcase>("GetShowcase", [](Client& c, const GameSession& s,
                                         auto cb) { c.GetShowcase(s, "coin-showcase", "coin-showcase", cb); }),
        Make<StampSheetIssue>("BuyShowcase",
                              [](Client& c, const GameSession& s, auto cb) {
                                  c.BuyShowcase(s, "coin-showcase", "coin-showcase", "hammer_x3", kSlotConfig, cb);
                              }),
        Make<Empty>("RunStampSheet",
                    [sheet](Client& c, const GameSession& s, auto cb) {
                        // Errors and the end of the run arrive through separate callbacks, which
                        // may come after this lambda has returned, so they share the error on the
                        // heap. If several errors come in, the last one is kept.
                        auto error = std::make_shared<std::optional<Error>>();
                        c.RunStampSheet(
                            s, "coin-distributor", kAccountKeyId, sheet, [error](const Error& e) { *error = e; },
                            [error, cb] { cb(*error ? Result<Empty>::Fail(**error) : Result<Empty>::Ok({})); });
                    }),
        Make<Counter>("GetCounter",
                      [](Client& c, const GameSession& s, auto cb) {
                          c.GetCounter(s, "MainStageLimit", "MainStageLimit", "MainStageLimit1", cb);
                      }),
        Make<Counter>("CountUp",
                      [](Client& c, const GameSession& s, auto cb) {
                          c.CountUp(s, "MainStageLimit", "MainStageLimit", "MainStageLimit1", 1, 480, cb);
                      }),
        Make<JobRun>("RunJob", [](Client& c, const GameSession& s, auto cb) { c.RunJob(s, "ShowcaseQueue", cb); }),
    };
}

TEST_F(Backend_Access, SessionOperationsRefuseAnythingButAValidSession) {
    const User victim = NewUser();
    const User intruder = NewUser();
    Grant(victim.session, "Reward_coin50");
    // Issued but not run: the sheet stays usable for the last check, and its 25 coins are not in
    // the balance of 50.
    const std::string sheet = Exchange(victim.session, "Reward", "Reward_coin25").result->stampSheet;

    GameSession claimsVictim = intruder.session;
    // A real token paired with someone else's user id: holding a valid token must not be enough.
    claimsVictim.userId = victim.account.userId;
    GameSession forged = victim.session;
    // Whatever the sixth character is, this changes it: an A becomes B and anything else becomes
    // A. The user id stays right, so the token alone is at fault.
    forged.accessToken[5] = forged.accessToken[5] == 'A' ? 'B' : 'A';
    const std::pair<const char*, GameSession> sessions[] = {
        {"no session", GameSession{}},
        {"forged token", forged},
        {"token of another user", claimsVictim},
    };
    for (const SessionCall& op : SessionCalls(sheet)) {
        for (const auto& [what, session] : sessions) {
            auto error = op.call(*client, session);
            ASSERT_TRUE(error) << op.name << " with " << what;
            EXPECT_EQ(error->kind, ErrorKind::Unauthorized) << op.name << " with " << what;
        }
    }
    // Withdraw would have left 40 here, ConsumeStamina 4 lives, and CountUp a counter where none
    // is found.
    EXPECT_EQ(Balance(victim.session), 50);
    EXPECT_EQ(Lives(victim.session).result->value, 5);
    EXPECT_TRUE(GetCounter(victim.session, "MainStageLimit1").IsNotFound());
    EXPECT_EQ(Balance(intruder.session), 0);
    EXPECT_EQ(Lives(intruder.session).result->value, 5);
    // The victim's sheet was not used up by any of that.
    EXPECT_TRUE(Run(victim.session, sheet).empty());
}

TEST_F(Backend_Access, OneUsersSessionNeverReachesAnotherUsersWallet) {
    const User victim = NewUser();
    const User intruder = NewUser();
    Grant(victim.session, "Reward_coin50");
    Grant(intruder.session, "Reward_coin25");

    GameSession aimed = intruder.session;
    aimed.userId = victim.account.userId;
    // 50 is all the victim has, so the withdrawal could be paid if the user id were believed over
    // the token.
    EXPECT_EQ(Withdraw(aimed, 50).error->kind, ErrorKind::Unauthorized);
    // A user id slipped into the config would aim the sheet's actions at the victim.
    auto issue = Exchange(intruder.session, "LifeRecovery", "LifeRecovery", 1,
                          {{"slot", "2"}, {"userId", victim.account.userId}});
    ASSERT_FALSE(issue.IsOk());
    EXPECT_EQ(issue.error->kind, ErrorKind::BadRequest);
    // The intruder's own withdrawal touches the intruder's wallet only.
    EXPECT_EQ(Withdraw(intruder.session, 20).result->wallet.free, 5);
    EXPECT_EQ(Balance(victim.session), 50);
    EXPECT_EQ(Balance(intruder.session), 5);
}

TEST_F(Backend_Access, SessionsExpire) {
    const User user = NewUser();
    // One millisecond short of 24 hours the session still works; the next one makes it exactly 24
    // hours, and it is refused. The end itself lies outside the session's life.
    now += 24 * 60 * kMinute - 1;
    EXPECT_TRUE(GetWallet(user.session).IsOk());
    now += 1;
    auto expired = GetWallet(user.session);
    ASSERT_FALSE(expired.IsOk());
    EXPECT_EQ(expired.error->kind, ErrorKind::Unauthorized);
    EXPECT_TRUE(GetWallet(LoginAs(user.account)).IsOk());
}

TEST_F(Backend_Access, NoSecretReachesALogLineOrAnErrorText) {
    const User user = NewUser();
    std::vector<std::string> texts;
    auto keep = [&](const std::optional<Error>& e) {
        if (e) texts.push_back(e->FullText());
    };
    Grant(user.session, "Reward_coin50");
    const std::string sheet = Exchange(user.session, "LifeRecovery", "LifeRecovery").result->stampSheet;
    for (const std::string& keyId : {kAccountKeyId, kShowcaseKeyId, std::string("bogus")})
        for (const Error& e : Run(user.session, sheet, keyId)) texts.push_back(e.FullText());
    keep(Wait<TakeOverSetting>([&](auto cb) {
             client->AddTakeOverSetting(user.session, kAccountNs, 0, "ident001", "pass-word-7", cb);
         }).error);
    const Profile profile = NewProfile();
    keep(Wait<Account>([&](auto cb) {
             client->DoTakeOver(profile, kAccountNs, 0, "ident001", "pass-word-8", cb);
         }).error);
    keep(Wait<GameSession>([&](auto cb) {
             // The wrong password is the right one with an x added, so a message that repeated the
             // attempt would contain the secret and be caught. The client secret below is altered
             // the same way.
             client->Login(profile, kAccountNs, kAccountKeyId, user.account.userId, user.account.password + "x", cb);
         }).error);
    keep(Wait<Profile>([&](auto cb) {
             client->InitializeProfile(kClientId, kClientSecret + "x", true, true, cb);
         }).error);
    // Without a floor on the count the search could pass for lack of errors. The unknown key id,
    // the wrong take-over password, the wrong login password and the wrong client secret make
    // four.
    ASSERT_GE(texts.size(), 4u);

    // The log joins after the count, so its lines can't make up for missing errors.
    texts.insert(texts.end(), logLines.begin(), logLines.end());
    const std::string secrets[] = {user.account.password,
                                   user.session.accessToken,
                                   kAccountKeyMaterial,
                                   kShowcaseKeyMaterial,
                                   kCipherKey,
                                   kClientSecret,
                                   "pass-word-7",
                                   "pass-word-8"};
    for (const std::string& text : texts)
        for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << text;
}

}  // namespace
}  // namespace backendtest
