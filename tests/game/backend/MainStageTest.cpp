/*
 * Checks the two main stage counters, cleared stages and collected stars, from the cached values
 * up to the requests that change them. The Get functions answer from the bank's cache, while
 * count-ups, resets and UpdateData are routines that Run carries through to their end. Tests bring
 * a counter to a chosen value, run one routine and read the cache again. Most of the cases sit at
 * the limits, 480 stages and 20 stars, where a count-up has to stop and a reset becomes possible.
 */
#include <string>

#include "BackendFixture.h"
#include "foundation/support/Config.h"

namespace {

using gamebackend::Operation;
using Backend_MainStage = BackendFixture;

// A counter record with nothing but its count set, to be placed straight into the cache without
// asking the service.
gamebackend::Counter CountOf(int count) {
    gamebackend::Counter c;
    c.count = count;
    return c;
}

TEST_F(Backend_MainStage, AnEmptyCacheAnswersZeroAndTheFirstStage) {
    // The same three answers are expected in every state, and the trace names the state that broke
    // them. Stages are numbered from 1, so nothing cleared means that stage 1 is next.
    auto check = [](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 0);
        EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 0);
        EXPECT_EQ(GS2Data_MainStage::GetNextStage(), 1);
    };
    check("no bank caches yet");
    Backend().bank()->Initialize();
    check("caches, nothing read");

    // A new account has no counters: the reads end without a record and without an error.
    save.errors.clear();
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    // A counter that doesn't exist leaves the record empty; it is not replaced by a record with
    // count 0. After a reset the record does exist, at 0.
    EXPECT_FALSE(Backend().bank()->mainStageData->clearStageData);
    EXPECT_TRUE(save.errors.empty());
    check("a new account");
}

TEST_F(Backend_MainStage, TheNextStageFollowsTheClearCount) {
    Backend().bank()->Initialize();
    struct Case {
        int cleared;
        int next;
    };
    // The next stage is the count plus one, held at 480: 0 gives 1 and 479 gives 480, but 480
    // gives 480 again and not 481.
    for (Case c : {Case{0, 1}, Case{1, 2}, Case{479, 480}, Case{480, 480}}) {
        SCOPED_TRACE(c.cleared);
        Backend().bank()->mainStageData->clearStageData = CountOf(c.cleared);
        EXPECT_EQ(GS2Data_MainStage::GetNextStage(), c.next);
    }
    GS2Data_MainStage::Debug_SetCount(7);
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 7) << "local only";
}

TEST_F(Backend_MainStage, TheClearCounterCountsUpToTheLastStageAndNoFurther) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    bool counted = false;
    Backend().Run(GS2Data_MainStage::CountUp(&counted));
    EXPECT_TRUE(counted);
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 1) << "the first count-up makes the counter";
    EXPECT_EQ(GS2Data_MainStage::GetNextStage(), 2);

    Backend().SetCounter(GS2Data_MainStage::kClearCounter, 479);
    Backend().Run(GS2Data_MainStage::CountUp(&counted));
    EXPECT_TRUE(counted);
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 480);
    EXPECT_EQ(GS2Data_MainStage::GetNextStage(), 480);

    // Marks the present end of the log, so that only lines written by the refused count-up are
    // searched.
    const size_t from = Loggeer::logList.size();
    Backend().Run(GS2Data_MainStage::CountUp(&counted));
    // counted was true from the call before, so the routine has to write false itself when the
    // service refuses.
    EXPECT_FALSE(counted);
    EXPECT_TRUE(LoggedSince(from, "counter would exceed its maximum"));
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 480) << "the refusal keeps the cache";

    // Debug counts stay local: the next read shows the service's count again.
    GS2Data_MainStage::Debug_SetCount(3);
    Backend().Run(GS2Data_MainStage::UpdateData());
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 480);
}

TEST_F(Backend_MainStage, TheStarCounterFillsExactlyToTheBonus) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    struct Case {
        int before;
        int stars;
        int after;
        bool requested;
    };
    // 17 + 3 fills the counter exactly. 19 + 3 would be 22 and ends at 20. At 20 there is no room
    // left, so no request goes out, while adding 0 to 5 still sends one.
    for (Case c : {Case{17, 3, 20, true}, Case{19, 3, 20, true}, Case{20, 3, 20, false}, Case{5, 0, 5, true},
                   Case{0, 2, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(c.stars));
        Backend().SetCounter(GS2Data_MainStage::kStarCounter, c.before);
        // The service's call count runs on through all cases, so each case looks at the
        // difference.
        const uint64_t before = Backend().service().CallCount(Operation::CountUp);
        Backend().Run(GS2Data_MainStage::StarCountUp(c.stars));
        EXPECT_EQ(Backend().service().CallCount(Operation::CountUp) - before, c.requested ? 1u : 0u);
        EXPECT_EQ(GS2Data_MainStage::GetClearStar(), c.after);
    }
}

TEST_F(Backend_MainStage, ResetsSetTheirCounterToZero) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    Backend().SetCounter(GS2Data_MainStage::kClearCounter, 480);
    Backend().SetCounter(GS2Data_MainStage::kStarCounter, 20);
    // Read after both counters are set, so that the preparation isn't part of the count.
    const int requests = Backend().client()->requestCount;

    Backend().Run(GS2Data_MainStage::ResetCounter());
    // The exchange, its stamp sheet, then both counters read again.
    EXPECT_EQ(Backend().client()->requestCount, requests + 4);
    ASSERT_TRUE(Backend().bank()->mainStageData->clearStageData) << "the counter is kept, at 0";
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 0);
    EXPECT_EQ(GS2Data_MainStage::GetNextStage(), 1);
    // Resetting one counter leaves the other alone: the stars keep their 20 here, and the stages
    // stay at 0 after the star reset below.
    EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 20);

    Backend().Run(GS2Data_MainStage::ResetStarCounter());
    EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 0);
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 0);

    // A reset the service refuses shows in the count read afterwards.
    Backend().SetCounter(GS2Data_MainStage::kStarCounter, 12);
    // The 1 means the next Exchange from here on; the exchanges of the two resets above don't
    // count.
    Backend().service().FailNthCall(Operation::Exchange, 1, gamebackend::ErrorKind::Internal);
    Backend().Run(GS2Data_MainStage::ResetStarCounter());
    EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 12);
}

TEST_F(Backend_MainStage, OnTheShippedBindingTheEndingAndTheRightBoxResetTheirCountersOnlyWhenEarned) {
    // A fatal failure inside a helper only leaves the helper, so it takes this macro to end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(OpenAsShipped());
    // The ending's reset before the last stage is counted: refused, the count stays.
    Backend().SetCounter(GS2Data_MainStage::kClearCounter, Config::STAGE_RELEASE - 1);
    Backend().Run(UserData::ResetEnding());
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), Config::STAGE_RELEASE - 1);
    // The last clear, counted as the clear dialog counts it, then the ending as the home screen runs it.
    bool counted = false;
    // One step from STAGE_RELEASE - 1 reaches STAGE_RELEASE, which earns the reset that was
    // refused above.
    Backend().Run(GS2Data_MainStage::CountUp(&counted));
    ASSERT_TRUE(counted);
    Backend().Run(UserData::ResetEnding());
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 0);
    EXPECT_EQ(GS2Data_MainStage::GetNextStage(), 1);
    // Any count other than 0 will do here: a second reset that went through would show as 0.
    Backend().SetCounter(GS2Data_MainStage::kClearCounter, 5);
    Backend().Run(UserData::ResetEnding());
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 5) << "one ending, one reset";

    // The star counter: reset at twenty stars, not before.
    Backend().SetCounter(GS2Data_MainStage::kStarCounter, 12);
    Backend().Run(GS2Data_MainStage::ResetStarCounter());
    EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 12);
    // The same call that was refused at 12 now succeeds, so the count alone makes the difference.
    Backend().SetCounter(GS2Data_MainStage::kStarCounter, Config::STAR_BONUS);
    Backend().Run(GS2Data_MainStage::ResetStarCounter());
    EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 0);
}

}  // namespace
