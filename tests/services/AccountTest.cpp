/*
 * Follows an account through creation, login, take-over and throttled sign-ins, and checks what
 * each refusal says and leaves behind. A profile comes first, then an account, then a session, and
 * Wait turns each callback into a Result. Time stands still until a test moves now, so expiry and
 * waits can be compared to the millisecond. LoginAs ends the account's older session, so tests go
 * on with the one it returns. The last test swaps in a client with a file behind it and reads the
 * raw bytes.
 */
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "BackendFixture.h"

namespace backendtest {
namespace {

using Backend_Account = BackendTest;

TEST_F(Backend_Account, CreatedAccountLogsInAsItself) {
    const Profile profile = NewProfile();
    auto created = Wait<Account>([&](auto cb) { client->CreateAccount(profile, kAccountNs, cb); });
    ASSERT_TRUE(created.IsOk());
    const Account& account = *created.result;
    // 36 characters with a 4 at index 14 fit the text form of a version 4 UUID, as in
    // 00000000-0000-4000-8000-000000000000.
    EXPECT_EQ(account.userId.size(), 36u);
    EXPECT_EQ(account.userId[14], '4');
    EXPECT_EQ(account.password.size(), 32u);
    EXPECT_EQ(account.createdAt, now);

    auto login = Wait<GameSession>(
        [&](auto cb) { client->Login(profile, kAccountNs, kAccountKeyId, account.userId, account.password, cb); });
    ASSERT_TRUE(login.IsOk());
    EXPECT_EQ(login.result->userId, account.userId);
    EXPECT_FALSE(login.result->accessToken.empty());
    EXPECT_EQ(login.result->expiresAt, now + 24 * 60 * kMinute);
    EXPECT_EQ(Balance(login.result.value()), 0);

    auto other = Wait<Account>([&](auto cb) { client->CreateAccount(profile, kAccountNs, cb); });
    EXPECT_NE(other.result->userId, account.userId);
    EXPECT_NE(other.result->password, account.password);
}

TEST_F(Backend_Account, ProfileRefusesWrongClientCredentials) {
    struct Case {
        std::string id, secret;
        bool ok;
    };
    const Case cases[] = {{kClientId, kClientSecret, true},
                          {kClientId, "Rk3bWq8ZpL0sYt5HnC2xVg7JdM4eUa9QfB6iKo1TrN1=", false},
                          {kClientId + "x", kClientSecret, false},
                          {"", "", false}};
    for (const Case& c : cases) {
        auto r = Wait<Profile>([&](auto cb) { client->InitializeProfile(c.id, c.secret, true, true, cb); });
        EXPECT_EQ(r.IsOk(), c.ok) << c.id;
        if (c.ok) continue;
        EXPECT_EQ(r.error->kind, ErrorKind::Unauthorized);
        // Searches for the first 20 characters, so a message that cut the secret short would be
        // caught too.
        EXPECT_EQ(r.error->FullText().find(kClientSecret.substr(0, 20)), std::string::npos);
        // Without a profile nothing session-less works either.
        auto created = Wait<Account>([&](auto cb) { client->CreateAccount(Profile{}, kAccountNs, cb); });
        EXPECT_EQ(created.error->kind, ErrorKind::Unauthorized);
    }
}

TEST_F(Backend_Account, LoginRefusalsShareNoSecrets) {
    const User user = NewUser();
    const Profile profile = NewProfile();
    const Profile finalised = NewProfile();
    ASSERT_TRUE(Wait<Empty>([&](auto cb) { client->FinalizeProfile(finalised, cb); }).IsOk());
    // Only the last of the 32 characters differs, and it always does: an a turns into b, anything
    // else into a. The near miss keeps the right length, so the refusal rests on the content.
    const std::string wrong = user.account.password.substr(0, 31) + (user.account.password[31] == 'a' ? "b" : "a");
    struct Case {
        const char* what;
        Profile profile;
        std::string ns, keyId, userId, password;
        ErrorKind kind;
    };
    // Each case changes one thing in a login that would otherwise work, so its kind of error
    // belongs to that one field. The wrong password has to come before the unknown user, whose
    // message is compared with the one stored from it.
    const Case cases[] = {
        {"wrong password", profile, kAccountNs, kAccountKeyId, user.account.userId, wrong, ErrorKind::Unauthorized},
        {"empty password", profile, kAccountNs, kAccountKeyId, user.account.userId, "", ErrorKind::Unauthorized},
        {"unknown user", profile, kAccountNs, kAccountKeyId, "00000000-0000-4000-8000-000000000000",
         user.account.password, ErrorKind::Unauthorized},
        {"key id of the showcase", profile, kAccountNs, kShowcaseKeyId, user.account.userId, user.account.password,
         ErrorKind::BadRequest},
        {"unknown namespace", profile, "lumo-user002", kAccountKeyId, user.account.userId, user.account.password,
         ErrorKind::NotFound},
        {"finalised profile", finalised, kAccountNs, kAccountKeyId, user.account.userId, user.account.password,
         ErrorKind::Unauthorized},
    };
    std::string wrongPasswordText;
    for (const Case& c : cases) {
        auto r = Wait<GameSession>([&](auto cb) { client->Login(c.profile, c.ns, c.keyId, c.userId, c.password, cb); });
        ASSERT_FALSE(r.IsOk()) << c.what;
        EXPECT_EQ(r.error->kind, c.kind) << c.what;
        const std::string text = r.error->FullText();
        EXPECT_EQ(text.find(user.account.password), std::string::npos) << c.what;
        EXPECT_EQ(text.find(wrong), std::string::npos) << c.what;
        EXPECT_EQ(text.find(kAccountKeyMaterial), std::string::npos) << c.what;
        if (std::string(c.what) == "wrong password") wrongPasswordText = r.error->message;
        if (std::string(c.what) == "unknown user") {
            // Both get the same message, so the reply does not tell whether a user id exists.
            EXPECT_EQ(r.error->message, wrongPasswordText);
        }
    }
    // The refusals left the first session alone.
    EXPECT_TRUE(GetWallet(user.session).IsOk());
}

// Login and take-over go through the same steps: 4 failures, a success that clears them, 5
// failures and a wait of 30 s, then a sixth failure and a wait of 60 s.
TEST_F(Backend_Account, RepeatedFailedSignInsWaitLongerEachTimeForThatAccountOnly) {
    const User user = NewUser();
    const User bystander = NewUser();
    ASSERT_TRUE(Wait<TakeOverSetting>([&](auto cb) {
                    client->AddTakeOverSetting(user.session, kAccountNs, 0, "player0001", "take-over-1", cb);
                }).IsOk());
    using Attempt = std::function<std::optional<Error>(bool right)>;
    const std::pair<const char*, Attempt> ways[] = {
        {"login",
         [&](bool right) {
             // A new profile for every attempt shows that starting over with another profile does
             // not reset the count.
             const Profile profile = NewProfile();
             const std::string password = right ? user.account.password : "not-the-password";
             return Wait<GameSession>([&](auto cb) {
                        client->Login(profile, kAccountNs, kAccountKeyId, user.account.userId, password, cb);
                    })
                 .error;
         }},
        {"take-over",
         [&](bool right) {
             const Profile profile = NewProfile();
             const std::string password = right ? "take-over-1" : "take-over-2";
             return Wait<Account>(
                        [&](auto cb) { client->DoTakeOver(profile, kAccountNs, 0, "player0001", password, cb); })
                 .error;
         }},
    };
    for (const auto& [what, attempt] : ways) {
        SCOPED_TRACE(what);
        for (int i = 0; i < 4; ++i) ASSERT_EQ(attempt(false)->kind, ErrorKind::Unauthorized);
        // Four failures cost nothing; a success forgets them.
        ASSERT_FALSE(attempt(true));
        for (int i = 0; i < 5; ++i) ASSERT_EQ(attempt(false)->kind, ErrorKind::Unauthorized);
        // The fifth in a row: 30 s for every attempt, the right password too.
        auto waiting = attempt(true);
        ASSERT_TRUE(waiting);
        EXPECT_EQ(waiting->kind, ErrorKind::Throttled);
        EXPECT_EQ(waiting->FullText(), "Throttled: too many failed sign-ins; try again later [retryAfterSeconds: 30]");
        EXPECT_EQ(attempt(false)->kind, ErrorKind::Throttled) << "a guess while waiting is not even tried";
        // Other accounts sign in as ever.
        EXPECT_TRUE(LoginAs(bystander.account).accessToken.size() > 0);
        // Exactly 30 s is enough. The two attempts refused while waiting neither pushed the end
        // back nor counted as failures, or the next wait would be longer than 60 s.
        now += 30 * 1000;
        EXPECT_EQ(attempt(false)->kind, ErrorKind::Unauthorized);
        // Each further failure doubles the wait; setting the clock back does not shorten it.
        EXPECT_NE(attempt(true)->FullText().find("[retryAfterSeconds: 60]"), std::string::npos);
        // The clock stands still between calls, so now is also the moment of the last real
        // failure, and the wait ends at blockedAt plus 60 s. The later time is set from blockedAt
        // because now has been moved back an hour by then.
        const int64_t blockedAt = now;
        now -= 60 * 60 * 1000;
        EXPECT_EQ(attempt(true)->kind, ErrorKind::Throttled);
        now = blockedAt + 60 * 1000;
        EXPECT_FALSE(attempt(true)) << "the right password after the wait";
        EXPECT_FALSE(attempt(false)->kind == ErrorKind::Throttled) << "and the count starts again";
        // Clears the failure just made, so the take-over round starts from nothing.
        ASSERT_FALSE(attempt(true));
    }
}

TEST_F(Backend_Account, SecondLoginEndsTheFirstSession) {
    const User user = NewUser();
    Grant(user.session, "Reward_coin50");
    // LoginAs passes false to SetUserId, and that ends user.session. The stale withdrawal below
    // takes nothing, so 50 is still there, and the good one leaves 40.
    const GameSession second = LoginAs(user.account);

    auto stale = Withdraw(user.session, 10);
    ASSERT_FALSE(stale.IsOk());
    EXPECT_EQ(stale.error->kind, ErrorKind::Unauthorized);
    EXPECT_EQ(Balance(second), 50);
    auto issue = Exchange(user.session, "Reward", "Reward_coin25");
    EXPECT_EQ(issue.error->kind, ErrorKind::Unauthorized);
    EXPECT_EQ(Withdraw(second, 10).result->wallet.free, 40);
}

TEST_F(Backend_Account, ConcurrentAccessWhenAllowedAndFinaliseEndsSessions) {
    const User user = NewUser();
    const Profile profile = NewProfile();
    // Logs in by hand because LoginAs would pass false to SetUserId and so end the first session;
    // here true lets both live.
    GameSession second =
        Wait<GameSession>([&](auto cb) {
            client->Login(profile, kAccountNs, kAccountKeyId, user.account.userId, user.account.password, cb);
        }).result.value();
    ASSERT_TRUE(Wait<GatewayUser>([&](auto cb) { client->SetUserId(second, "gateway", true, cb); }).IsOk());
    EXPECT_TRUE(GetWallet(user.session).IsOk());
    EXPECT_TRUE(GetWallet(second).IsOk());

    // user.session was opened under another profile, so finalising this one ends second and leaves
    // the first alone. A profile can be finalised once; the repeat is refused.
    ASSERT_TRUE(Wait<Empty>([&](auto cb) { client->FinalizeProfile(profile, cb); }).IsOk());
    EXPECT_EQ(GetWallet(second).error->kind, ErrorKind::Unauthorized);
    EXPECT_TRUE(GetWallet(user.session).IsOk());
    EXPECT_EQ(Wait<Empty>([&](auto cb) { client->FinalizeProfile(profile, cb); }).error->kind, ErrorKind::Unauthorized);
}

TEST_F(Backend_Account, TakeOverGivesBackTheAccount) {
    const User user = NewUser();
    const User other = NewUser();
    auto add = [&](const GameSession& s, const std::string& id, const std::string& pw) {
        return Wait<TakeOverSetting>([&](auto cb) { client->AddTakeOverSetting(s, kAccountNs, 0, id, pw, cb); });
    };
    auto takeOver = [&](const std::string& id, const std::string& pw) {
        const Profile profile = NewProfile();
        return Wait<Account>([&](auto cb) { client->DoTakeOver(profile, kAccountNs, 0, id, pw, cb); });
    };
    auto set = add(user.session, "player0001", "secret-pass-1");
    ASSERT_TRUE(set.IsOk());
    EXPECT_EQ(set.result->userIdentifier, "player0001");
    EXPECT_EQ(set.result->type, 0);

    auto back = takeOver("player0001", "secret-pass-1");
    ASSERT_TRUE(back.IsOk());
    EXPECT_EQ(back.result->userId, user.account.userId);
    // Take-over hands back the same password rather than a new one, so an ordinary login works
    // with it.
    EXPECT_EQ(back.result->password, user.account.password);
    // Logging in with it ends the older session.
    const GameSession session = LoginAs(*back.result);
    EXPECT_TRUE(GetWallet(session).IsOk());

    auto wrong = takeOver("player0001", "secret-pass-2");
    EXPECT_EQ(wrong.error->kind, ErrorKind::Unauthorized);
    EXPECT_EQ(wrong.error->FullText().find("secret-pass"), std::string::npos);
    EXPECT_EQ(takeOver("nobody", "secret-pass-1").error->message, wrong.error->message);
    EXPECT_EQ(add(other.session, "player0001", "other-pass").error->kind, ErrorKind::Conflict);
    EXPECT_EQ(add(other.session, "", "other-pass").error->kind, ErrorKind::BadRequest);

    // A new identifier replaces the old one.
    ASSERT_TRUE(add(session, "player0002", "secret-pass-3").IsOk());
    EXPECT_FALSE(takeOver("player0001", "secret-pass-1").IsOk());
    EXPECT_EQ(takeOver("player0002", "secret-pass-3").result->userId, user.account.userId);
    // Refused as a Conflict above while user held it; the replacement has freed the identifier.
    EXPECT_TRUE(add(other.session, "player0001", "other-pass").IsOk());
}

TEST_F(Backend_Account, PasswordsAreNotStoredInClear) {
    TempFile file("backend-passwords");
    // The client has to be swapped before the user is created, or the account would not be in this
    // file.
    Open(file.Path());
    const User user = NewUser();
    ASSERT_TRUE(Wait<TakeOverSetting>([&](auto cb) {
                    client->AddTakeOverSetting(user.session, kAccountNs, 0, "player0001", "take-over-pass-42", cb);
                }).IsOk());
    // Closes the database before its files are read.
    client.reset();
    std::string bytes;
    // Changes can still sit in SQLite's write-ahead log, so that is read too. If there is no such
    // file, the stream fails to open and adds nothing.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(file.Path() + suffix, std::ios::binary);
        bytes.append(std::istreambuf_iterator<char>(in), {});
    }
    // The user id is stored as it is, so finding it shows that the bytes are the right ones;
    // otherwise the three searches below could pass on an empty file.
    ASSERT_NE(bytes.find(user.account.userId), std::string::npos);
    EXPECT_EQ(bytes.find(user.account.password), std::string::npos);
    EXPECT_EQ(bytes.find("take-over-pass-42"), std::string::npos);
    EXPECT_EQ(bytes.find(user.session.accessToken), std::string::npos);
}

}  // namespace
}  // namespace backendtest
