#include "BackendFixture.h"
#include "gamebackend/Database.h"

namespace backendtest {
namespace {

constexpr int64_t kDay = 24 * 60 * kMinute;

// The shipped master data as it is: every free grant needs what earns it.
class Backend_Grant : public BackendTest {
protected:
    void SetUp() override { Open(":memory:", ShippedMaster()); }

    // The first error of exchanging and running `rate`, or none when it was granted.
    std::optional<Error> TryGrant(const GameSession& s, const std::string& rate, int64_t count = 1) {
        auto issue = Exchange(s, "Reward", rate, count);
        if (!issue.IsOk()) return issue.error;
        auto errors = Run(s, issue.result->stampSheet);
        if (!errors.empty()) return errors.front();
        return std::nullopt;
    }
    bool Granted(const GameSession& s, const std::string& rate, int64_t count = 1) {
        return !TryGrant(s, rate, count).has_value();
    }
    // A clear as the game counts it: the clear, then its stars.
    void Clear(const GameSession& s, int stars = 1) {
        ASSERT_TRUE(CountUp(s, "MainStageLimit1", 1, 480).IsOk());
        const int64_t held = GetCounter(s, "ClearStarCount").IsOk() ? GetCounter(s, "ClearStarCount").result->count : 0;
        if (held < 20) {
            ASSERT_TRUE(CountUp(s, "ClearStarCount", std::min<int64_t>(stars, 20 - held), 20).IsOk());
        }
    }
};

TEST_F(Backend_Grant, NothingIsFreeBeforeItIsEarned) {
    const User user = NewUser();
    for (const char* rate : {"Reward_coin25", "Reward_coin30", "Reward_coin50", "Reward_hammer1", "Reward_magatama1",
                             "Reward_jyuzu1", "Reward_omamori1", "Reward_kongousyo1", "Reward_bomb1",
                             "Reward_magicStone1", "Reward_life1", "ResetMainStage", "ResetClearStar"}) {
        // The daily pick is due on a first day: take it first, so the rest have nothing to pay them.
        if (std::string(rate) == "Reward_coin25") {
            ASSERT_TRUE(Granted(user.session, rate));
        }
        auto refused = TryGrant(user.session, rate);
        ASSERT_TRUE(refused) << rate;
        EXPECT_EQ(refused->kind, ErrorKind::Conflict) << rate;
        EXPECT_NE(refused->FullText().find("not earned"), std::string::npos) << refused->FullText();
    }
    EXPECT_EQ(Balance(user.session), 25);
    EXPECT_EQ(Balance(user.session, "hammer"), 0);
}

TEST_F(Backend_Grant, AStageClearPaysForItsRewardSlotsOnce) {
    const User user = NewUser();
    ASSERT_TRUE(Granted(user.session, "Reward_life1")) << "today's daily pick, out of the way";
    Clear(user.session);
    // Three grants per counted clear (the clear dialog's slots), of any stage reward.
    EXPECT_TRUE(Granted(user.session, "Reward_coin50"));
    EXPECT_TRUE(Granted(user.session, "Reward_hammer1"));
    EXPECT_TRUE(Granted(user.session, "Reward_coin30"));
    EXPECT_FALSE(Granted(user.session, "Reward_coin30")) << "a fourth";
    EXPECT_FALSE(Granted(user.session, "Reward_coin25"));
    // Counting nothing more earns nothing more; jumping ahead earns one stage, not each between.
    ASSERT_TRUE(CountUp(user.session, "MainStageLimit1", 0, 480).IsOk());
    EXPECT_FALSE(Granted(user.session, "Reward_coin50"));
    ASSERT_TRUE(CountUp(user.session, "MainStageLimit1", 10, 480).IsOk());
    EXPECT_FALSE(Granted(user.session, "Reward_coin50", 4)) << "more than a clear pays for";
    EXPECT_TRUE(Granted(user.session, "Reward_coin50", 3));
    EXPECT_FALSE(Granted(user.session, "Reward_coin25"));
    EXPECT_EQ(Balance(user.session), 50 + 30 + 150);

    // Sheets issued while a clear's grants are open run only as far as the clear pays.
    Clear(user.session);
    std::vector<std::string> sheets;
    for (int i = 0; i < 5; ++i) sheets.push_back(Exchange(user.session, "Reward", "Reward_coin25").result->stampSheet);
    int ran = 0;
    for (const std::string& sheet : sheets) {
        auto errors = Run(user.session, sheet);
        if (errors.empty()) {
            ++ran;
        } else {
            EXPECT_EQ(errors[0].kind, ErrorKind::Conflict);
        }
    }
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(Balance(user.session), 230 + 75);
}

TEST_F(Backend_Grant, TheGamesOwnCallsAreGrantedInItsOrderAndNothingMore) {
    const User user = NewUser();
    // A stage of three reward rows; the clear dialog grants them right after the count.
    auto clearAndTakeRows = [&](int stars) {
        Clear(user.session, stars);
        for (const char* row : {"Reward_coin25", "Reward_coin25", "Reward_hammer1"})
            ASSERT_TRUE(Granted(user.session, row));
    };
    for (int stage = 1; stage <= 20; ++stage) ASSERT_NO_FATAL_FAILURE(clearAndTakeRows(1)) << "stage " << stage;
    // Home: the daily pick, the left box at twenty clears (the picked item, 30 coins, a life), the
    // right box at twenty stars (one pick, then the star counter starts again).
    for (const char* rate :
         {"Reward_coin50", "Reward_magatama1", "Reward_coin30", "Reward_life1", "Reward_bomb1", "ResetClearStar"})
        EXPECT_TRUE(Granted(user.session, rate)) << rate;
    // What earned them is used up, whichever way they are asked for again.
    for (const char* rate : {"Reward_life1", "Reward_bomb1", "Reward_coin30", "Reward_coin25", "ResetClearStar"})
        EXPECT_FALSE(Granted(user.session, rate)) << rate;
    EXPECT_EQ(GetCounter(user.session, "ClearStarCount").result->count, 0);
    EXPECT_EQ(Balance(user.session), 20 * 50 + 50 + 30);
    EXPECT_EQ(Balance(user.session, "hammer"), 20);

    // Twenty more stars earn the right box again, forty clears the left box: in either order.
    for (int stage = 21; stage <= 40; ++stage) ASSERT_NO_FATAL_FAILURE(clearAndTakeRows(stage <= 30 ? 2 : 0));
    for (const char* rate : {"Reward_coin30", "ResetClearStar", "Reward_jyuzu1", "Reward_coin30", "Reward_life1"})
        EXPECT_TRUE(Granted(user.session, rate)) << rate;
    EXPECT_FALSE(Granted(user.session, "Reward_life1"));
    EXPECT_FALSE(Granted(user.session, "Reward_kongousyo1"));

    // The ending: the clear counter may start again once the last stage is counted, not before.
    EXPECT_FALSE(Granted(user.session, "ResetMainStage"));
    ASSERT_TRUE(CountUp(user.session, "MainStageLimit1", 480 - 40, 480).IsOk());
    EXPECT_TRUE(Granted(user.session, "ResetMainStage"));
    EXPECT_FALSE(Granted(user.session, "ResetMainStage"));
    EXPECT_EQ(GetCounter(user.session, "MainStageLimit1").result->count, 0);
    // What the last clear earned is still there after the reset; the next pass earns anew.
    for (const char* rate :
         {"Reward_omamori1", "Reward_omamori1", "Reward_omamori1", "Reward_coin30", "Reward_coin30", "Reward_life1"})
        EXPECT_TRUE(Granted(user.session, rate)) << rate;
    EXPECT_FALSE(Granted(user.session, "Reward_coin30"));
    ASSERT_NO_FATAL_FAILURE(clearAndTakeRows(1));
}

TEST_F(Backend_Grant, TheDailyBonusComesOncePerUtcDayWhateverTheClockSays) {
    const User user = NewUser();
    auto pick = [&](const std::string& rate) { return Granted(LoginAs(user.account), rate); };
    now = kStartMs + kDay - 1;
    EXPECT_TRUE(pick("Reward_coin50"));
    EXPECT_FALSE(pick("Reward_coin25"));
    now += 1;
    EXPECT_TRUE(pick("Reward_coin25")) << "a new UTC day";
    // The clock set back to days nobody claimed: the service's day does not go back.
    for (int64_t back : {1, 3, 30}) {
        now = kStartMs - back * kDay;
        EXPECT_FALSE(pick("Reward_life1")) << back << " days back";
    }
    now = kStartMs + 2 * kDay;
    EXPECT_TRUE(pick("Reward_life1"));
    EXPECT_EQ(Balance(LoginAs(user.account)), 75);
}

TEST_F(Backend_Grant, ExpiryCannotBeUndoneBySettingTheClockBack) {
    TempFile file("backend-steady-clock");
    Open(file.Path(), ShippedMaster());
    const User user = NewUser();
    const std::string sheet = Exchange(user.session, "Reward", "Reward_coin50").result->stampSheet;
    const int64_t issued = now;
    now += 61 * kMinute;
    ASSERT_EQ(Run(user.session, sheet).at(0).kind, ErrorKind::BadRequest);
    now = issued;
    EXPECT_EQ(Run(user.session, sheet).at(0).kind, ErrorKind::BadRequest) << "expired stays expired";
    now = issued + 2 * kDay;
    EXPECT_EQ(GetWallet(user.session).error->kind, ErrorKind::Unauthorized);
    // Nor by a restart with the clock set back: the service keeps the latest time it saw.
    client.reset();
    now = issued;
    Open(file.Path(), ShippedMaster());
    EXPECT_EQ(GetWallet(user.session).error->kind, ErrorKind::Unauthorized) << "the session stays expired";
    const GameSession session = LoginAs(user.account);
    EXPECT_EQ(Run(session, sheet).at(0).kind, ErrorKind::BadRequest);
    EXPECT_TRUE(Granted(session, "Reward_coin50")) << "the third day's pick";
    EXPECT_FALSE(Granted(session, "Reward_coin50"));
}

TEST_F(Backend_Grant, ADatabaseOfTheFirstVersionGainsTheNewTablesAndKeepsItsData) {
    TempFile file("backend-version-1");
    Open(file.Path(), FreeGrants(ShippedMaster()));
    const User user = NewUser();
    Grant(user.session, "Reward_coin50");
    CountUp(user.session, "MainStageLimit1", 21, 480);
    client.reset();
    {
        // Back to what the first version wrote.
        Database db;
        std::string error;
        ASSERT_TRUE(db.Open(file.Path(), &error)) << error;
        db.Exec(
            "DROP TABLE earnings; DROP TABLE grant_claims; DROP TABLE failed_sign_ins; DROP TABLE service_clock; "
            "PRAGMA user_version = 1");
    }
    Open(file.Path(), ShippedMaster());
    ASSERT_TRUE(client->IsAvailable());
    const GameSession session = LoginAs(user.account);
    EXPECT_EQ(Balance(session), 50);
    EXPECT_TRUE(Granted(session, "Reward_coin25")) << "the daily pick";
    // Clears counted before the upgrade earn nothing again: the box of twenty is not owed twice.
    EXPECT_FALSE(Granted(session, "Reward_coin30"));
    ASSERT_TRUE(CountUp(session, "MainStageLimit1", 1, 480).IsOk());
    EXPECT_TRUE(Granted(session, "Reward_coin30"));
}

}  // namespace
}  // namespace backendtest
