/*
 * Checks what the backend keeps on disk and how it refuses bad input at startup. One test fills a
 * database file, destroys the client, opens the file again and reads the state back through a new
 * login. Another opens the client on unusable storage or settings and expects a log line plus
 * calls that end as Unavailable. The last breaks a copy of the master data in one place per case
 * and expects the parser's error to point at that place.
 */
#include <fstream>

#include "BackendFixture.h"

namespace backendtest {
namespace {

using Backend_Persistence = BackendTest;

// The coin balance runs through the whole test: two coin50 grants make 100, the withdrawal leaves
// 70 and the coin25 sheet brings 95. That is the balance at the reopen; the coin30 sheet is issued
// before it but run after it, which gives 125.
TEST_F(Backend_Persistence, EverythingSurvivesAReopen) {
    TempFile file("backend-reopen");
    Open(file.Path());
    const User user = NewUser();
    Grant(user.session, "Reward_coin50", 2);
    Grant(user.session, "Reward_bomb1", 2);
    ASSERT_TRUE(Withdraw(user.session, 30).IsOk());
    // Taken before the lives are lost, because the recovery countdown starts at that moment and is
    // checked against it once the clock has moved.
    const int64_t lostAt = now;
    LoseLife(user.session, 2);
    CountUp(user.session, "MainStageLimit1", 12, 480);
    CountUp(user.session, "ClearStarCount", 7, 20);
    const std::string usedSheet = Exchange(user.session, "Reward", "Reward_coin25").result->stampSheet;
    ASSERT_TRUE(Run(user.session, usedSheet).empty());
    const std::string pendingSheet = Exchange(user.session, "Reward", "Reward_coin30").result->stampSheet;
    ASSERT_TRUE(Wait<TakeOverSetting>([&](auto cb) {
                    client->AddTakeOverSetting(user.session, kAccountNs, 0, "player0001", "take-over-1", cb);
                }).IsOk());

    // The old client is gone before the same file is opened again, so the answers below can't come
    // from its memory. The 31 minutes contain one 30-minute recovery step: lives go from 3 to 4,
    // and the next one is due 60 minutes after the loss.
    client.reset();
    now += 31 * kMinute;
    Open(file.Path());
    ASSERT_TRUE(client->IsAvailable());
    const GameSession session = LoginAs(user.account);
    EXPECT_EQ(Balance(session), 95);
    EXPECT_EQ(Balance(session, "bomb"), 2);
    auto lives = Lives(session);
    EXPECT_EQ(lives.result->value, 4);
    EXPECT_EQ(lives.result->nextRecoverAt, lostAt + 60 * kMinute);
    EXPECT_EQ(GetCounter(session, "MainStageLimit1").result->count, 12);
    EXPECT_EQ(GetCounter(session, "ClearStarCount").result->count, 7);
    // The sheet run before the reopen is still known as used. at(0) throws on an empty list, so a
    // replay that went through fails the test.
    EXPECT_EQ(Run(session, usedSheet).at(0).kind, ErrorKind::Conflict);
    EXPECT_TRUE(Run(session, pendingSheet).empty());
    EXPECT_EQ(Balance(session), 125);
    // A fresh profile takes the account over with the identifier and password registered before
    // the reopen. Getting the same account password back shows that the setting still leads to the
    // old account.
    const Profile profile = NewProfile();
    auto back =
        Wait<Account>([&](auto cb) { client->DoTakeOver(profile, kAccountNs, 0, "player0001", "take-over-1", cb); });
    EXPECT_EQ(back.result->password, user.account.password);
    // The login after the restart ended the session from before it.
    EXPECT_EQ(GetWallet(user.session).error->kind, ErrorKind::Unauthorized);
}

TEST_F(Backend_Persistence, UnusableStorageOrSettingsEndCallsUnavailable) {
    TempFile broken("backend-broken");
    {
        // The inner scope closes the stream, so the text has reached the file before a client
        // opens it.
        std::ofstream out(broken.Path(), std::ios::binary);
        out << "this is not a database, it is a note that got the wrong name";
    }
    // Each faulty configuration differs from Config() in one thing, so the logged reason can be
    // tied to it.
    ServiceConfig noKey = Config();
    noKey.keyMaterial.erase(kShowcaseKeyId);
    ServiceConfig noSecret = Config();
    noSecret.clientSecret.clear();
    ServiceConfig noDir = Config("/nonexistent-dir/backend.sqlite3");
    struct Case {
        const char* what;
        ServiceConfig config;
        std::string logged;
    };
    const Case cases[] = {
        {"broken file", Config(broken.Path()), "not a database"},
        {"missing key material", noKey, "key material of key id " + kShowcaseKeyId},
        {"missing client secret", noSecret, "client secret"},
        {"missing folder", noDir, "cannot open"},
    };
    for (const auto& [what, config, logged] : cases) {
        // Without this, index 0 would still hold a line from the previous case, and the reason for
        // this Open would be looked for in the wrong place.
        logLines.clear();
        Open(config);
        EXPECT_FALSE(client->IsAvailable()) << what;
        ASSERT_FALSE(logLines.empty()) << what;
        EXPECT_NE(logLines[0].find("unavailable"), std::string::npos) << what << ": " << logLines[0];
        EXPECT_NE(logLines[0].find(logged), std::string::npos) << what << ": " << logLines[0];
        // A client that failed to open still answers: the call reaches its callback with an error,
        // so callers need no separate path for a dead backend.
        auto r = Wait<Profile>([&](auto cb) { client->InitializeProfile(kClientId, kClientSecret, true, true, cb); });
        ASSERT_FALSE(r.IsOk()) << what;
        EXPECT_EQ(r.error->kind, ErrorKind::Unavailable) << what;
    }
}

TEST_F(Backend_Persistence, ABrokenMasterFileIsRefusedWithItsFault) {
    struct Case {
        const char* what;
        // Edits the case's own copy of the master data in place. The field after it is a fragment
        // that the parser's error has to contain.
        std::function<void(nlohmann::json&)> change;
        std::string named;
    };
    // Indexes such as exchangeNamespaces[1] or grantConditions[6] follow the order of the shipped
    // master data, so reordering that data moves the faults. The misspelt section is added beside
    // the correct one, so it is the unknown key that gets refused. In the last case the maximum
    // becomes the string "480", which is refused although its digits form a number.
    const Case cases[] = {
        {"unknown action",
         [](nlohmann::json& m) {
             m["exchangeNamespaces"][1]["rates"][0]["acquireActions"][0]["action"] = "Gs2Money:Mint";
         },
         "exchangeNamespaces[1].rates[0].acquireActions[0]"},
        {"action for a fixed user",
         [](nlohmann::json& m) {
             // An action has to carry the placeholder for the user who runs the sheet; a literal
             // id is refused.
             m["exchangeNamespaces"][1]["rates"][0]["acquireActions"][0]["request"]["userId"] = "someone";
         },
         "#{userId}"},
        {"stamina without maximum",
         [](nlohmann::json& m) { m["staminaNamespaces"][0]["staminas"][0].erase("maxValue"); },
         "staminaNamespaces[0].staminas[0].maxValue"},
        {"zero interval",
         [](nlohmann::json& m) { m["staminaNamespaces"][0]["staminas"][0]["recoverIntervalMinutes"] = 0; },
         "recoverIntervalMinutes"},
        {"rate twice",
         [](nlohmann::json& m) {
             m["exchangeNamespaces"][1]["rates"].push_back(m["exchangeNamespaces"][1]["rates"][0]);
         },
         "used twice"},
        {"misspelt section", [](nlohmann::json& m) { m["walletNamespace"] = m["walletNamespaces"]; },
         ".walletNamespace"},
        {"free rate naming nothing that earns it",
         [](nlohmann::json& m) { m["exchangeNamespaces"][1]["rates"][0].erase("earnedBy"); },
         "exchangeNamespaces[1].rates[0]: costs nothing"},
        {"earned by no such condition",
         [](nlohmann::json& m) { m["exchangeNamespaces"][1]["rates"][0]["earnedBy"][0] = "stageclear"; },
         "earnedBy[0]: not a grant condition"},
        {"condition both daily and on a counter", [](nlohmann::json& m) { m["grantConditions"][0]["daily"] = true; },
         "grantConditions[0]"},
        {"condition on no such counter",
         [](nlohmann::json& m) { m["grantConditions"][0]["counter"]["counterName"] = "MainStageLimit2"; },
         "grantConditions[0].counter: no such counter"},
        {"condition paying for nothing", [](nlohmann::json& m) { m["grantConditions"][0]["grants"] = 0; },
         "grantConditions[0].grants"},
        {"condition paying both ways", [](nlohmann::json& m) { m["grantConditions"][6]["grants"] = 1; },
         "grantConditions[6]: needs either"},
        {"purchase on a counter anyone may count",
         [](nlohmann::json& m) { m["limitNamespaces"][1]["limits"][0]["counters"][2]["purchaseOnly"] = false; },
         "must be \"purchaseOnly\""},
        {"purchase paying a rate that does not name it",
         [](nlohmann::json& m) { m["exchangeNamespaces"][1]["rates"][6]["earnedBy"].erase(5); },
         "the rate \"Reward_hammer1\" does not name it"},
        {"rate naming a purchase that does not pay for it",
         [](nlohmann::json& m) { m["exchangeNamespaces"][1]["rates"][4]["earnedBy"].push_back("itemSet3"); },
         "names the purchase \"itemSet3\", which does not pay for it"},
        {"counter without maximum",
         [](nlohmann::json& m) { m["limitNamespaces"][0]["limits"][0]["counters"][0]["maxValue"] = "480"; },
         "counters[0].maxValue"},
    };
    for (const Case& c : cases) {
        nlohmann::json m = ShippedMasterJson();
        c.change(m);
        std::string error;
        EXPECT_FALSE(MasterData::Parse(m.dump(), &error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
    }
    // Text that breaks off midway has to end in a false result with a message, not in an exception
    // leaving Parse.
    std::string error;
    EXPECT_FALSE(MasterData::Parse("{\"walletNamespaces\": [", &error));
    EXPECT_FALSE(error.empty());
    // error still holds the message of the failed parse here; the path looked for below has to
    // come from Load.
    EXPECT_FALSE(MasterData::Load("/nonexistent/master.json", &error));
    EXPECT_NE(error.find("/nonexistent/master.json"), std::string::npos);
}

}  // namespace
}  // namespace backendtest
