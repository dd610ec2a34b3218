/*
 * Checks the rules of the named per-user counters. A counter is missing until it is first counted
 * up or reset, and a step that would pass its maximum is refused whole instead of being cut to
 * fit. Resets are not a call of their own but rates that are granted like rewards. New users are
 * made in each test, so counters begin as missing.
 */
#include "BackendFixture.h"

namespace backendtest {
namespace {

using Backend_Limit = BackendTest;

TEST_F(Backend_Limit, CounterIsNotFoundBeforeItsFirstCountUp) {
    const User user = NewUser();
    auto r = GetCounter(user.session, "MainStageLimit1");
    ASSERT_FALSE(r.IsOk());
    EXPECT_TRUE(r.IsNotFound());
    EXPECT_TRUE(r.error->IsNotFound());
    // An unknown name is NotFound for counting up as well, so a client cannot create counters of
    // its own.
    EXPECT_TRUE(GetCounter(user.session, "NoSuchCounter").IsNotFound());
    EXPECT_TRUE(CountUp(user.session, "NoSuchCounter", 1, 10).IsNotFound());

    auto first = CountUp(user.session, "MainStageLimit1", 1, 480);
    ASSERT_TRUE(first.IsOk());
    EXPECT_EQ(first.result->count, 1);
    EXPECT_EQ(first.result->counterName, "MainStageLimit1");
    EXPECT_EQ(GetCounter(user.session, "MainStageLimit1").result->count, 1);
    // Counting one counter up does not bring the other into being.
    EXPECT_TRUE(GetCounter(user.session, "ClearStarCount").IsNotFound());
}

TEST_F(Backend_Limit, CountersCapAtTheirMaximum) {
    const User user = NewUser();
    struct Case {
        std::string counter;
        int64_t maxValue;
    };
    for (const Case& c : {Case{"MainStageLimit1", 480}, Case{"ClearStarCount", 20}}) {
        // One below the maximum first: 479 + 1 reaches 480 and is accepted, the next 1 is refused,
        // and the count stays at 480.
        ASSERT_EQ(CountUp(user.session, c.counter, c.maxValue - 1, c.maxValue).result->count, c.maxValue - 1);
        EXPECT_EQ(CountUp(user.session, c.counter, 1, c.maxValue).result->count, c.maxValue) << c.counter;
        auto refused = CountUp(user.session, c.counter, 1, c.maxValue);
        ASSERT_FALSE(refused.IsOk()) << c.counter;
        EXPECT_EQ(refused.error->kind, ErrorKind::Overflow);
        EXPECT_EQ(GetCounter(user.session, c.counter).result->count, c.maxValue) << c.counter;
    }
}

TEST_F(Backend_Limit, TheServiceKeepsItsOwnMaximum) {
    const User user = NewUser();
    // The lower of the two maximums applies. From 18, adding 5 makes 23, past the service's 20
    // despite the 1000 asked for; adding 1 makes 19, within 20 but past the client's 18.
    ASSERT_EQ(CountUp(user.session, "ClearStarCount", 18, 20).result->count, 18);
    // A client asking for a higher maximum is held to the service's 20.
    EXPECT_EQ(CountUp(user.session, "ClearStarCount", 5, 1000).error->kind, ErrorKind::Overflow);
    // A lower maximum from the client holds as well.
    EXPECT_EQ(CountUp(user.session, "ClearStarCount", 1, 18).error->kind, ErrorKind::Overflow);
    // A negative step or a negative maximum is bad input, reported as BadRequest rather than
    // Overflow.
    EXPECT_EQ(CountUp(user.session, "ClearStarCount", -1, 20).error->kind, ErrorKind::BadRequest);
    EXPECT_EQ(CountUp(user.session, "ClearStarCount", 1, -1).error->kind, ErrorKind::BadRequest);
    // None of the four refused calls changed the count.
    EXPECT_EQ(GetCounter(user.session, "ClearStarCount").result->count, 18);
}

TEST_F(Backend_Limit, CountUpByZeroIsAccepted) {
    const User user = NewUser();
    // Counting up by zero creates the counter, so it then exists at 0 instead of being missing.
    auto created = CountUp(user.session, "ClearStarCount", 0, 20);
    ASSERT_TRUE(created.IsOk());
    EXPECT_EQ(created.result->count, 0);
    CountUp(user.session, "ClearStarCount", 20, 20);
    // Even a full counter accepts zero, because 20 + 0 does not pass the maximum.
    auto full = CountUp(user.session, "ClearStarCount", 0, 20);
    ASSERT_TRUE(full.IsOk());
    EXPECT_EQ(full.result->count, 20);
}

TEST_F(Backend_Limit, ResetsSetZeroAndKeepTheCounter) {
    const User user = NewUser();
    CountUp(user.session, "MainStageLimit1", 480, 480);
    CountUp(user.session, "ClearStarCount", 20, 20);

    // A reset touches its own counter only: the stage count drops to 0 and stays readable, while
    // the star count keeps its 20.
    Grant(user.session, "ResetMainStage");
    auto stage = GetCounter(user.session, "MainStageLimit1");
    ASSERT_TRUE(stage.IsOk());
    EXPECT_EQ(stage.result->count, 0);
    EXPECT_EQ(GetCounter(user.session, "ClearStarCount").result->count, 20);

    Grant(user.session, "ResetClearStar");
    EXPECT_EQ(GetCounter(user.session, "ClearStarCount").result->count, 0);
    // Counting goes on from 0 after the reset, though the counter stood at its maximum before.
    EXPECT_EQ(CountUp(user.session, "MainStageLimit1", 1, 480).result->count, 1);

    // A reset of a counter never counted leaves one at 0, not a missing one.
    const User fresh = NewUser();
    Grant(fresh.session, "ResetClearStar");
    EXPECT_EQ(GetCounter(fresh.session, "ClearStarCount").result->count, 0);
}

}  // namespace
}  // namespace backendtest
