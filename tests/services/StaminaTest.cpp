/*
 * Checks the lives counter: it starts at 5, loses lives on request and regains one per 30 minutes
 * up to the maximum. The tests move the shared clock now and read the value again, so recovery is
 * worked out from the time of the call. What they mostly pin down is where the countdown starts
 * and when it may be restarted.
 */
#include "BackendFixture.h"

namespace backendtest {
namespace {

using Backend_Stamina = BackendTest;

TEST_F(Backend_Stamina, StartsFullWithNothingPending) {
    const User user = NewUser();
    auto s = Lives(user.session);
    ASSERT_TRUE(s.IsOk());
    EXPECT_EQ(s.result->staminaName, "life");
    EXPECT_EQ(s.result->value, 5);
    EXPECT_EQ(s.result->maxValue, 5);
    EXPECT_EQ(s.result->recoverIntervalMinutes, 30);
    EXPECT_EQ(s.result->recoverValue, 1);
    // Zero stands for no recovery pending, which is the case at full.
    EXPECT_EQ(s.result->nextRecoverAt, 0);
    EXPECT_TRUE(Wait<Stamina>([&](auto cb) { client->GetStamina(user.session, "life", "lives", cb); }).IsNotFound());
}

TEST_F(Backend_Stamina, RecoversLazilyWithTheClock) {
    const User user = NewUser();
    const int64_t start = now;
    auto consumed = LoseLife(user.session, 3);
    ASSERT_TRUE(consumed.IsOk());
    EXPECT_EQ(consumed.result->value, 2);
    // From full the countdown starts at the consumption.
    EXPECT_EQ(consumed.result->nextRecoverAt, start + 30 * kMinute);

    // at is an offset from start, while next is an absolute time.
    struct Step {
        int64_t at;
        int64_t value;
        int64_t next;
    };
    // The second step lands right on the boundary and counts. At 65 minutes the next life is due
    // at 90, not 95: reading the value doesn't restart the countdown. After ten hours 20 intervals
    // have passed, but the value stops at 5.
    const Step steps[] = {
        {30 * kMinute - 1, 2, start + 30 * kMinute},
        {30 * kMinute, 3, start + 60 * kMinute},
        {65 * kMinute, 4, start + 90 * kMinute},
        {10 * 60 * kMinute, 5, 0},
    };
    for (const Step& step : steps) {
        now = start + step.at;
        auto s = Lives(user.session);
        EXPECT_EQ(s.result->value, step.value) << step.at / kMinute << " min";
        EXPECT_EQ(s.result->nextRecoverAt, step.next) << step.at / kMinute << " min";
    }
}

TEST_F(Backend_Stamina, ALifeLostAfterHoursAtFullDoesNotComeBackAtOnce) {
    const User user = NewUser();
    const int64_t start = now;
    LoseLife(user.session);
    // Full again after 30 minutes, then at full for hours; the last recovery step lies 29 minutes back.
    now = start + 5 * 60 * kMinute + 59 * kMinute;
    ASSERT_EQ(Lives(user.session).result->value, 5);
    auto spent = LoseLife(user.session);
    ASSERT_TRUE(spent.IsOk());
    EXPECT_EQ(spent.result->value, 4);
    EXPECT_EQ(spent.result->nextRecoverAt, now + 30 * kMinute) << "the countdown starts at the spend";
    // Counted from the first loss, a step would fall due at this very minute, 360 minutes after
    // start. The value must stay at 4 until 30 minutes after the spend.
    now += kMinute;
    EXPECT_EQ(Lives(user.session).result->value, 4);
    now += 29 * kMinute;
    EXPECT_EQ(Lives(user.session).result->value, 5);
}

TEST_F(Backend_Stamina, ConsumingMidCountdownKeepsTheCountdown) {
    const User user = NewUser();
    const int64_t start = now;
    LoseLife(user.session);
    now += 10 * kMinute;
    auto s = LoseLife(user.session);
    EXPECT_EQ(s.result->value, 3);
    // The second loss comes 10 minutes into the countdown and doesn't push it back, so the life
    // due at 30 minutes still arrives then.
    EXPECT_EQ(s.result->nextRecoverAt, start + 30 * kMinute);
    now = start + 31 * kMinute;
    EXPECT_EQ(Lives(user.session).result->value, 4);
}

TEST_F(Backend_Stamina, NoLivesLeftRefusesAndChangesNothing) {
    const User user = NewUser();
    ASSERT_EQ(LoseLife(user.session, 5).result->value, 0);
    auto refused = LoseLife(user.session);
    ASSERT_FALSE(refused.IsOk());
    EXPECT_EQ(refused.error->kind, ErrorKind::Insufficient);
    EXPECT_EQ(LoseLife(user.session, 0).error->kind, ErrorKind::BadRequest);
    auto s = Lives(user.session);
    EXPECT_EQ(s.result->value, 0);
    // Neither the refused loss nor the request for zero touched the countdown of the first loss;
    // the clock has not moved since.
    EXPECT_EQ(s.result->nextRecoverAt, now + 30 * kMinute);
}

}  // namespace
}  // namespace backendtest
