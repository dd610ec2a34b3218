/*
 * Checks the signed stamp sheets that carry a grant from Exchange to Run. A sheet is issued for
 * one user, runs once before it expires, and takes effect as a whole or not at all. Run returns
 * the list of errors, so an empty list means success. Most tests look at the balance after a
 * refusal, and several then run the untouched sheet to show that the refusal did not use it up.
 */
#include "BackendFixture.h"

namespace backendtest {
namespace {

using nlohmann::json;
using Backend_StampSheet = BackendTest;

// Rewrites the signed body of a sheet without re-signing it.
std::string AlterBody(const std::string& sheet, const std::function<void(json&)>& change) {
    // The body is a JSON text stored as a string inside the outer JSON, so it is parsed a second
    // time and written back as a string. The signature beside it is left alone and no longer fits
    // the changed body.
    json outer = json::parse(sheet);
    json body = json::parse(outer["body"].get<std::string>());
    change(body);
    outer["body"] = body.dump();
    return outer.dump();
}

TEST_F(Backend_StampSheet, RunsOnceAndRefusesTheReplay) {
    const User user = NewUser();
    auto issue = Exchange(user.session, "Reward", "Reward_coin25");
    ASSERT_TRUE(issue.IsOk());
    EXPECT_TRUE(Run(user.session, issue.result->stampSheet).empty());
    auto replay = Run(user.session, issue.result->stampSheet);
    ASSERT_EQ(replay.size(), 1u);
    EXPECT_EQ(replay[0].kind, ErrorKind::Conflict);
    // 25 and not 50: the replay added nothing.
    EXPECT_EQ(Balance(user.session), 25);
}

TEST_F(Backend_StampSheet, AlteredSheetsAreRefused) {
    const User user = NewUser();
    const User other = NewUser();
    const std::string sheet = Exchange(user.session, "Reward", "Reward_coin25").result->stampSheet;
    // A genuine sheet for the same user. Its signature is valid, but for a different body, which
    // one of the cases below relies on.
    const std::string otherSheet = Exchange(user.session, "Reward", "Reward_coin50").result->stampSheet;
    struct Case {
        const char* what;
        std::string sheet;
        ErrorKind kind;
    };
    // Two kinds of refusal are told apart: a complete sheet whose signature doesn't match its body
    // is Unauthorized, while one that lacks a signature or can't be parsed is BadRequest. Even a
    // change of 1 in the expiry time is enough to break the match.
    const Case cases[] = {
        {"larger count", AlterBody(sheet, [](json& b) { b["acquireActions"][0]["request"]["count"] = 2500; }),
         ErrorKind::Unauthorized},
        {"later expiry", AlterBody(sheet, [](json& b) { b["expiresAt"] = b["expiresAt"].get<int64_t>() + 1; }),
         ErrorKind::Unauthorized},
        {"another user", AlterBody(sheet, [&](json& b) { b["userId"] = other.account.userId; }),
         ErrorKind::Unauthorized},
        {"signature of another sheet",
         [&] {
             // Built by a lambda that is called on the spot, because swapping the signature takes
             // several statements.
             json outer = json::parse(sheet);
             outer["signature"] = json::parse(otherSheet)["signature"];
             return outer.dump();
         }(),
         ErrorKind::Unauthorized},
        {"no signature", json{{"body", json::parse(sheet)["body"]}}.dump(), ErrorKind::BadRequest},
        {"not a sheet", "{\"transactionId\":", ErrorKind::BadRequest},
    };
    for (const Case& c : cases) {
        auto errors = Run(user.session, c.sheet);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].kind, c.kind) << c.what;
    }
    EXPECT_EQ(Balance(user.session), 0);
    EXPECT_EQ(Balance(other.session), 0);
    // The untouched sheet still runs: the refusals marked nothing as used.
    EXPECT_TRUE(Run(user.session, sheet).empty());
    EXPECT_EQ(Balance(user.session), 25);
}

TEST_F(Backend_StampSheet, ExpiredSheetIsRefused) {
    const User user = NewUser();
    auto issue = Exchange(user.session, "Reward", "Reward_coin50");
    // One clock unit past the hour a sheet may wait.
    now += 60 * kMinute + 1;
    auto errors = Run(user.session, issue.result->stampSheet);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, ErrorKind::BadRequest);
    EXPECT_EQ(Balance(user.session), 0);
}

TEST_F(Backend_StampSheet, AnotherUsersSheetIsRefused) {
    const User owner = NewUser();
    const User thief = NewUser();
    auto issue = Exchange(owner.session, "Reward", "Reward_coin50");
    auto errors = Run(thief.session, issue.result->stampSheet);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, ErrorKind::Unauthorized);
    // Refused by the sheet's own user check, before any action could name a user.
    EXPECT_EQ(errors[0].FullText(), "Unauthorized: stamp sheet belongs to another user [userId: mismatch]");
    EXPECT_EQ(Balance(thief.session), 0);
    EXPECT_EQ(Balance(owner.session), 0);
    // The refused attempt by the other user did not mark the sheet as used, so its owner can still
    // run it.
    EXPECT_TRUE(Run(owner.session, issue.result->stampSheet).empty());
    EXPECT_EQ(Balance(owner.session), 50);
}

TEST_F(Backend_StampSheet, AFailingActionUndoesTheWholeSheet) {
    // Coins for hammers, where the hammer wallet is nearly at its maximum.
    Open(":memory:", FreeGrants(MasterWith([](json& m) {
             // The limit applies to the balance after a deposit. The rate added below takes 10
             // coins and gives 20 hammers, so two runs lead from 50 coins to 30 coins and 40
             // hammers, well inside the limit.
             m["settings"]["maxBalance"] = 60;
             json withdraw = {
                 {"action", "Gs2Money:WithdrawByUserId"},
                 {"request", {{"namespaceName", "coin"}, {"userId", "#{userId}"}, {"slot", "#{slot}"}, {"count", 10}}}};
             json deposit = {{"action", "Gs2Money:DepositByUserId"},
                             {"request",
                              {{"namespaceName", "hammer"},
                               {"userId", "#{userId}"},
                               {"slot", "#{slot}"},
                               {"price", 0},
                               {"count", 20}}}};
             // The namespace is found by name, so its position in the master data doesn't matter
             // here.
             for (auto& ns : m["exchangeNamespaces"])
                 if (ns["name"] == "Reward")
                     ns["rates"].push_back(
                         {{"name", "Test_hammers"}, {"consumeActions", {withdraw}}, {"acquireActions", {deposit}}});
         })));
    const User user = NewUser();
    Grant(user.session, "Reward_coin50");
    Grant(user.session, "Test_hammers");
    Grant(user.session, "Test_hammers");
    ASSERT_EQ(Balance(user.session), 30);
    ASSERT_EQ(Balance(user.session, "hammer"), 40);

    // One more hammer makes 41. The next sheet would bring 61, one above the limit of 60, so its
    // deposit fails.
    Grant(user.session, "Reward_hammer1");
    auto sheet = Exchange(user.session, "Reward", "Test_hammers").result->stampSheet;
    auto errors = Run(user.session, sheet);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, ErrorKind::Overflow);
    // Still 30: the 10 coins the sheet would have cost are not gone, although the failure lies in
    // the deposit.
    EXPECT_EQ(Balance(user.session), 30);
    EXPECT_EQ(Balance(user.session, "hammer"), 41);

    // A failed run may be retried until it expires.
    ASSERT_TRUE(Withdraw(user.session, 1, "hammer").IsOk());
    EXPECT_TRUE(Run(user.session, sheet).empty());
    EXPECT_EQ(Balance(user.session), 20);
    EXPECT_EQ(Balance(user.session, "hammer"), 60);
}

TEST_F(Backend_StampSheet, ErrorsComeOnTheChannelBeforeTheEnd) {
    const User user = NewUser();
    const std::string sheet = Exchange(user.session, "Reward", "Reward_coin25").result->stampSheet;
    std::vector<std::string> events;
    // The callbacks refer to events, which outlives each call of run, and not to run's own
    // parameters, so they may be called later, during Tick.
    auto run = [&](const std::string& distributor, const std::string& keyId) {
        client->RunStampSheet(
            user.session, distributor, keyId, sheet,
            [&](const Error& e) { events.push_back(std::string(ToString(e.kind))); }, [&] { events.push_back("end"); });
    };
    run("coin-distributor", "no-such-key");
    run("gem-distributor", kAccountKeyId);
    run("coin-distributor", kAccountKeyId);
    client->Tick();
    // An unknown key and an unknown distributor each give one error followed by the end; the
    // successful run gives the end alone. All three use the same sheet, so the first two refusals
    // did not use it up.
    EXPECT_EQ(events, (std::vector<std::string>{"Unauthorized", "end", "NotFound", "end", "end"}));
    EXPECT_EQ(Balance(user.session), 25);
}

}  // namespace
}  // namespace backendtest
