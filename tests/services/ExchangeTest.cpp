/*
 * Exercises exchanges, showcase purchases and the job queue, and checks what ends up in the user's
 * wallets and lives. Buying takes two steps: a call issues a stamp sheet, and running that sheet
 * under the matching key id takes the price and delivers the goods. Refusals therefore come at two
 * points. Unknown names and malformed input fail at issue, while lack of coins or a wrong key
 * fails at the run.
 */
#include "BackendFixture.h"

namespace backendtest {
namespace {

using Backend_Exchange = BackendTest;

TEST_F(Backend_Exchange, RewardRatesGrantWhatTheirNamesSay) {
    const User user = NewUser();
    struct Case {
        std::string rate;
        int64_t count;
        std::string wallet;
        int64_t gain;
    };
    // Gain is the rate's amount times the count, so Reward_coin50 three times gives 150. A count
    // of 1000 is the highest one accepted; BadExchangesAreRefused covers 1001.
    const Case cases[] = {
        {"Reward_coin25", 1, "coin", 25},
        {"Reward_coin30", 1, "coin", 30},
        {"Reward_coin50", 3, "coin", 150},
        {"Reward_hammer1", 1, "hammer", 1},
        {"Reward_magatama1", 2, "magatama", 2},
        {"Reward_jyuzu1", 1, "jyuzu", 1},
        {"Reward_omamori1", 1, "omamori", 1},
        {"Reward_kongousyo1", 3, "kongousyo", 3},
        {"Reward_bomb1", 1, "bomb", 1},
        {"Reward_magicStone1", 1, "magicStone", 1},
        // The count multiplies the amount, past the bound a client may ask for directly.
        {"Reward_coin50", 1000, "coin", 50000},
    };
    for (const Case& c : cases) {
        // All cases share one user and the wallets keep filling up, so each gain is measured
        // against the balance just before it.
        const int64_t before = Balance(user.session, c.wallet);
        const int64_t coinsBefore = Balance(user.session);
        Grant(user.session, c.rate, c.count);
        EXPECT_EQ(Balance(user.session, c.wallet), before + c.gain) << c.rate;
        // A grant to another wallet must leave the coins alone, which would catch a deposit that
        // went to the wrong namespace.
        if (c.wallet != "coin") {
            EXPECT_EQ(Balance(user.session), coinsBefore) << c.rate;
        }
    }
}

TEST_F(Backend_Exchange, LifeRewardRecoversUpToTheMaximum) {
    const User user = NewUser();
    // Lives start at 5, so this leaves 3. One reward makes 4, and three more would make 7 but stop
    // at 5 without an error.
    LoseLife(user.session, 2);
    Grant(user.session, "Reward_life1");
    EXPECT_EQ(Lives(user.session).result->value, 4);
    Grant(user.session, "Reward_life1", 3);
    auto s = Lives(user.session);
    EXPECT_EQ(s.result->value, 5);
    // At full lives no recovery is pending, which is reported as time 0.
    EXPECT_EQ(s.result->nextRecoverAt, 0);
}

TEST_F(Backend_Exchange, LifeRecoveryCostsOneHundredCoinsForAFullRefill) {
    const User user = NewUser();
    // Starts with 150 coins and, after the loss below, one life. The refill takes 100 coins and
    // brings the lives back to 5 whatever number was missing.
    Grant(user.session, "Reward_coin50", 3);
    LoseLife(user.session, 4);
    auto issue = Exchange(user.session, "LifeRecovery", "LifeRecovery");
    ASSERT_TRUE(issue.IsOk());
    EXPECT_EQ(issue.result->stampSheetEncryptionKeyId, kAccountKeyId);
    EXPECT_TRUE(Run(user.session, issue.result->stampSheet).empty());
    EXPECT_EQ(Balance(user.session), 50);
    EXPECT_EQ(Lives(user.session).result->value, 5);

    // Fifty coins are not enough: nothing is taken, nothing refilled.
    LoseLife(user.session, 2);
    // The sheet is issued even though the user cannot pay; the balance is checked only when the
    // sheet runs.
    auto poor = Exchange(user.session, "LifeRecovery", "LifeRecovery");
    auto errors = Run(user.session, poor.result->stampSheet);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, ErrorKind::Insufficient);
    EXPECT_EQ(Balance(user.session), 50);
    // Five lives less the two just lost: the refill was not applied once the payment failed.
    EXPECT_EQ(Lives(user.session).result->value, 3);
}

TEST_F(Backend_Exchange, BadExchangesAreRefused) {
    const User user = NewUser();
    struct Case {
        std::string ns, rate;
        int64_t count;
        std::vector<ConfigEntry> config;
        ErrorKind kind;
    };
    // Rates are looked up inside their namespace, so LifeRecovery is not found under Reward
    // although it exists elsewhere. The count must lie between 1 and 1000, and the configuration
    // must name the slot exactly once: both none and two are refused.
    const Case cases[] = {
        {"Gift", "Reward_coin25", 1, kSlotConfig, ErrorKind::NotFound},
        {"Reward", "Reward_coin99", 1, kSlotConfig, ErrorKind::NotFound},
        {"Reward", "LifeRecovery", 1, kSlotConfig, ErrorKind::NotFound},
        {"Reward", "Reward_coin25", 0, kSlotConfig, ErrorKind::BadRequest},
        {"Reward", "Reward_coin25", 1001, kSlotConfig, ErrorKind::BadRequest},
        {"Reward", "Reward_coin25", 1, {}, ErrorKind::BadRequest},
        {"Reward", "Reward_coin25", 1, {{"slot", "2"}, {"slot", "3"}}, ErrorKind::BadRequest},
    };
    for (const Case& c : cases) {
        auto r = Exchange(user.session, c.ns, c.rate, c.count, c.config);
        // Stops the test here on an unexpected success, since the next line reads the error.
        ASSERT_FALSE(r.IsOk()) << c.ns << "/" << c.rate << " x" << c.count;
        EXPECT_EQ(r.error->kind, c.kind) << c.ns << "/" << c.rate << " x" << c.count;
    }
    EXPECT_EQ(Balance(user.session), 0);
}

TEST_F(Backend_Exchange, ShowcaseShowsItsItemsAndSellsForCoins) {
    const User user = NewUser();
    auto showcase =
        Wait<Showcase>([&](auto cb) { client->GetShowcase(user.session, "coin-showcase", "coin-showcase", cb); });
    ASSERT_TRUE(showcase.IsOk());
    ASSERT_FALSE(showcase.result->displayItems.empty());
    // Refers into the showcase result, which has to stay alive while the item is used.
    const DisplayItem& item = showcase.result->displayItems.front();
    EXPECT_EQ(item.displayItemId, "hammer_x3");
    EXPECT_EQ(item.type, "salesItem");
    ASSERT_EQ(item.salesItem.acquireActions.size(), 1u);
    EXPECT_EQ(item.salesItem.acquireActions[0].action, "Gs2Money:DepositByUserId");
    // Placeholders stay for the client to see; only a purchase fills them.
    EXPECT_NE(item.salesItem.acquireActions[0].request.find("\"#{userId}\""), std::string::npos);

    // Only issues the sheet; nothing is paid or delivered until Run is called with it.
    auto buy = [&](const std::string& id) {
        return Wait<StampSheetIssue>(
            [&](auto cb) { client->BuyShowcase(user.session, "coin-showcase", "coin-showcase", id, kSlotConfig, cb); });
    };
    EXPECT_TRUE(buy("ruby_x3").IsNotFound());
    auto bought = buy("hammer_x3");
    ASSERT_TRUE(bought.IsOk());
    EXPECT_EQ(bought.result->stampSheetEncryptionKeyId, kShowcaseKeyId);
    // The user has no coins yet. The failed run does not use up the sheet, so the same one is
    // tried again below.
    EXPECT_EQ(Run(user.session, bought.result->stampSheet, kShowcaseKeyId)[0].kind, ErrorKind::Insufficient);

    // Four grants make 200 coins. The successful run leaves 50, so the three hammers cost 150.
    Grant(user.session, "Reward_coin50", 4);
    // A showcase sheet does not run under the exchanges' key.
    EXPECT_EQ(Run(user.session, bought.result->stampSheet, kAccountKeyId)[0].kind, ErrorKind::Unauthorized);
    EXPECT_TRUE(Run(user.session, bought.result->stampSheet, kShowcaseKeyId).empty());
    // The price was taken once, although this was the third attempt with the sheet.
    EXPECT_EQ(Balance(user.session), 50);
    EXPECT_EQ(Balance(user.session, "hammer"), 3);
}

TEST_F(Backend_Exchange, JobQueueRunsPushedJobsInOrder) {
    const User user = NewUser();
    auto run = [&] { return Wait<JobRun>([&](auto cb) { client->RunJob(user.session, "ShowcaseQueue", cb); }); };
    // An empty queue is a success with neither job nor result and with isLastJob set, whereas a
    // queue name the service does not know gives NotFound.
    auto empty = run();
    ASSERT_TRUE(empty.IsOk());
    EXPECT_FALSE(empty.result->job);
    EXPECT_FALSE(empty.result->result);
    EXPECT_TRUE(empty.result->isLastJob);
    EXPECT_TRUE(Wait<JobRun>([&](auto cb) { client->RunJob(user.session, "Queue2", cb); }).IsNotFound());

    // Nothing of the game pushes jobs; a rate that does shows the queue working.
    Open(":memory:", FreeGrants(MasterWith([](nlohmann::json& m) {
             nlohmann::json deposit = {
                 {"namespaceName", "bomb"}, {"userId", "#{userId}"}, {"slot", "#{slot}"}, {"price", 0}, {"count", 2}};
             // Withdraws 5 coins from a user who has none, so that the second job fails.
             nlohmann::json tooMuch = {
                 {"namespaceName", "coin"}, {"userId", "#{userId}"}, {"slot", "#{slot}"}, {"count", 5}};
             nlohmann::json push = {{"action", "Gs2JobQueue:PushByUserId"},
                                    {"request",
                                     {{"namespaceName", "ShowcaseQueue"},
                                      {"userId", "#{userId}"},
                                      {"jobs",
                                       {{{"scriptId", "Gs2Money:DepositByUserId"}, {"args", deposit}},
                                        {{"scriptId", "Gs2Money:WithdrawByUserId"}, {"args", tooMuch}}}}}}};
             // The extra rate is added to the JSON before it is loaded, so the service treats it
             // like any shipped rate.
             for (auto& ns : m["exchangeNamespaces"])
                 if (ns["name"] == "Reward")
                     ns["rates"].push_back(
                         {{"name", "Test_jobs"}, {"earnedBy", {"dailyBonus"}}, {"acquireActions", {push}}});
         })));
    // Reopening in memory starts a new database, so the user from before is gone and a new one is
    // needed.
    const User pusher = NewUser();
    Grant(pusher.session, "Test_jobs");
    auto next = [&] { return Wait<JobRun>([&](auto cb) { client->RunJob(pusher.session, "ShowcaseQueue", cb); }); };
    auto first = next();
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.result->job->scriptId, "Gs2Money:DepositByUserId");
    EXPECT_EQ(first.result->result->statusCode, 200);
    // The failing withdrawal is still waiting behind the deposit.
    EXPECT_FALSE(first.result->isLastJob);
    EXPECT_EQ(Balance(pusher.session, "bomb"), 2);
    auto second = next();
    // A job that fails is not a failed call: the run succeeds and carries status 402 in the job's
    // result.
    EXPECT_EQ(second.result->result->statusCode, 402);
    EXPECT_TRUE(second.result->isLastJob);
    // The failed job has left the queue as well and is not tried again.
    EXPECT_FALSE(next().result->job);
}

}  // namespace
}  // namespace backendtest
