/*
 * Checks the player's lives from three sides: the countdown computed from the cached stamina, the
 * requests that consume or refill lives at the service, and the life charged for quitting during a
 * stage. The cache is changed both by service answers and by the countdown itself, so tests
 * compare it with the service's own number. Requests need steps of the world before their answers
 * arrive, and time passes when a test advances the clock.
 */
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "foundation/shell/SceneManager.h"

namespace {

using namespace std::chrono_literals;
using gamebackend::Operation;
using Backend_Life = BackendFixture;

constexpr int64_t kSecond = 1000;
constexpr int64_t kMinute = 60 * kSecond;

// Reads the engine's clock, in the same milliseconds as nextRecoverAt. The exact comparisons below
// depend on the clock standing still between this call and the countdown's own reading.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(eng::CurrentClock().Now().time_since_epoch()).count();
}

// Asking for the countdown text is not a plain read: when a recovery is due it adds a life to the
// cache and moves the due time on by one interval. The value is therefore checked after each call.
TEST_F(Backend_Life, TheTimerCountsDownAndAppliesOneRecoveryPerCall) {
    Backend().bank()->Initialize();
    EXPECT_EQ(GS2Data_Life::GetNextRecoveryTime(), "--:--") << "nothing read yet";
    EXPECT_FALSE(GS2Data_Life::CheckForLife());
    EXPECT_FALSE(GS2Data_Life::IsLifeMax());

    struct Step {
        const char* text;
        int64_t value;
    };
    struct Case {
        const char* what;
        int64_t value;
        int64_t interval;  // minutes
        int64_t next;      // ms from now; 0 means "none pending"
        std::vector<Step> calls;
    };
    // At 65 minutes overdue with a 30 minute interval, the first call gives -65 + 30 = -35 and 2
    // lives, the second -5 and 3 lives, the third 25 and 4 lives. Catching up takes one call per
    // missed life.
    const Case cases[] = {
        {"full", 5, 30, 0, {{"MAX", 5}, {"MAX", 5}}},
        {"1 minute 5 seconds left", 3, 30, 65 * kSecond, {{"01:05", 3}}},
        {"the hour is not shown", 3, 90, 75 * kMinute, {{"15:00", 3}}},
        {"due 10 seconds ago", 3, 30, -10 * kSecond, {{"29:50", 4}}},
        {"due, one below full", 4, 30, -10 * kSecond, {{"MAX", 5}}},
        {"65 minutes overdue", 1, 30, -65 * kMinute, {{"-35:00", 2}, {"-05:00", 3}, {"25:00", 4}}},
        {"signs on both parts", 1, 30, -(37 * kMinute + 30 * kSecond), {{"-07:-30", 2}, {"22:30", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t now = NowMs();
        gamebackend::Stamina life{"life", c.value, 5, c.interval, 1, c.next == 0 ? 0 : now + c.next};
        GS2Data_Life::SetLifeData(life);
        for (const Step& step : c.calls) {
            EXPECT_EQ(GS2Data_Life::GetNextRecoveryTime(), step.text);
            EXPECT_EQ(Backend().bank()->lifeData->lifeData->value, step.value);
        }
        // Reaching the maximum also clears the due time: 4 lives and one due become 5 with nothing
        // pending. The text is wrapped in a std::string because comparing two char pointers would
        // compare addresses.
        if (std::string(c.calls.back().text) == "MAX") {
            EXPECT_EQ(Backend().bank()->lifeData->lifeData->nextRecoverAt, 0);
        }
    }
}

TEST_F(Backend_Life, LivesAreReadAndLostThroughTheService) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    EXPECT_TRUE(GS2Data_Life::IsLifeMax());
    EXPECT_TRUE(GS2Data_Life::CheckForLife());
    EXPECT_EQ(GS2Data_Life::GetNextRecoveryTime(), "MAX");

    GS2Data_Life::LifeLose();
    Backend().Step(2);
    // Taken after the steps, because the answer replaces the cached data and a reference from
    // before could refer to the old one.
    const gamebackend::Stamina& cached = *Backend().bank()->lifeData->lifeData;
    EXPECT_EQ(cached.value, 4) << "the consumption's record replaced the cache";
    EXPECT_EQ(cached.nextRecoverAt, NowMs() + 30 * kMinute);
    EXPECT_EQ(GS2Data_Life::GetNextRecoveryTime(), "30:00");
    EXPECT_FALSE(GS2Data_Life::IsLifeMax());
    EXPECT_EQ(Backend().Lives(), 4);

    // Half an hour later the service has given the life back, and so has the countdown.
    save.clock().Advance(30min + 1s);
    EXPECT_EQ(GS2Data_Life::GetNextRecoveryTime(), "MAX");
    EXPECT_EQ(Backend().Lives(), 5);

    // Five losses from five lives empty the stamina, so the sixth below has nothing left to take.
    for (int i = 0; i < 5; ++i) GS2Data_Life::LifeLose();
    Backend().Step(6);
    EXPECT_FALSE(GS2Data_Life::CheckForLife());
    const size_t from = Loggeer::logList.size();
    GS2Data_Life::LifeLose();
    Backend().Step(2);
    EXPECT_TRUE(LoggedContainingSince(from, "Insufficient")) << "a life the player does not have: refused, logged";
    EXPECT_EQ(Backend().bank()->lifeData->lifeData->value, 0);

    // A refused read keeps the cache.
    Backend().service().FailNthCall(Operation::GetStamina, 1, gamebackend::ErrorKind::Internal);
    Backend().Run(GS2Data_Life::UpdateLifeData());
    EXPECT_EQ(Backend().bank()->lifeData->lifeData->value, 0);
}

// Tries the same refill twice from 3 lives. With no coins it must change nothing; with two grants
// of 50 it costs exactly 100, so lives go to 5 and coins to 0.
TEST_F(Backend_Life, ARefillCostsItsCoinsAndReportsARefusal) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    GS2Data_Life::LifeLose();
    GS2Data_Life::LifeLose();
    Backend().Step(3);
    ASSERT_EQ(Backend().bank()->lifeData->lifeData->value, 3);

    std::vector<GS2Client::EmptyRecord> reported;
    auto keep = [&](const GS2Client::EmptyRecord& r) { reported.push_back(r); };
    Backend().Run(GS2Data_Life::LifeRecovery(keep));
    ASSERT_EQ(reported.size(), 1u);
    ASSERT_TRUE(reported[0].error) << "without 100 coins the stamp sheet is refused";
    EXPECT_EQ(reported[0].error->kind, gamebackend::ErrorKind::Insufficient);
    EXPECT_EQ(Backend().bank()->lifeData->lifeData->value, 3);
    EXPECT_EQ(Backend().Lives(), 3);

    Backend().Grant("Reward_coin50", 2);
    reported.clear();
    Backend().Run(GS2Data_Life::LifeRecovery(keep));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FALSE(reported[0].error);
    EXPECT_EQ(Backend().bank()->lifeData->lifeData->value, 5) << "lives read again";
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 0) << "coins read again";
    EXPECT_EQ(Backend().Balance("coin"), 0);
    EXPECT_TRUE(save.LoggedLine(" : LifeRecovery : )"));
}

TEST_F(Backend_Life, OnTheShippedBindingARefillIsPaidWithTheCoinsAClearEarned) {
    // A fatal failure inside a helper returns from the helper alone; the macro ends this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(OpenAsShipped());
    for (int i = 0; i < 2; ++i) Backend().Run(GS2Client::LifeConsume());
    // A counted clear and two of its reward rows: 100 coins.
    Backend().SetCounter(GS2Data_MainStage::kClearCounter, 1);
    Backend().Grant("Reward_coin50");
    Backend().Grant("Reward_coin50");
    std::vector<GS2Client::EmptyRecord> reported;
    auto keep = [&](const GS2Client::EmptyRecord& r) { reported.push_back(r); };
    Backend().Run(GS2Data_Life::LifeRecovery(keep));
    ASSERT_EQ(reported.size(), 1u);
    // The text after << is evaluated only when the expectation fails, so the empty error is not
    // dereferenced on success.
    EXPECT_FALSE(reported[0].error) << reported[0].error->FullText();
    EXPECT_EQ(Backend().Lives(), 5);
    EXPECT_EQ(Backend().Balance("coin"), 0);
    // One more life is spent, leaving 4. The 100 coins are gone, so the second refill is refused
    // and the 4 remain.
    Backend().Run(GS2Client::LifeConsume());
    Backend().Run(GS2Data_Life::LifeRecovery(keep));
    ASSERT_EQ(reported.size(), 2u);
    ASSERT_TRUE(reported[1].error);
    EXPECT_EQ(reported[1].error->kind, gamebackend::ErrorKind::Insufficient) << "paid for, not earned";
    EXPECT_EQ(Backend().Lives(), 4);
}

TEST_F(Backend_Life, QuittingCostsALifeOnlyWhileAStageIsPlayed) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    SceneManager* manager = world.CreateObject("SceneManager")->AddComponent<SceneManager>();
    gamebackend::Client& service = Backend().service();
    struct Case {
        const char* what;
        SceneName scene;
        bool playing;
        bool gaveUp;
        // Requests for this case alone. After giving up it stays at 1: LifeLose sends one, and the
        // quit must not add a second for the same stage.
        uint64_t consumed;
    };
    const Case cases[] = {
        {"on the home screen", SceneName::HOME, true, false, 0},
        {"in a stage being played", SceneName::PUZZLE, true, false, 1},
        {"on the puzzle screen after the clear", SceneName::PUZZLE, false, false, 0},
        {"after giving up (its own life only)", SceneName::PUZZLE, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->currentSceneName = c.scene;
        GS2Data_Life::SetStagePlaying(c.playing);
        // The service's count runs on through the cases, so the difference is compared. No step
        // follows the quit, which means the request has to be sent during the quit itself.
        const uint64_t before = service.CallCount(Operation::ConsumeStamina);
        if (c.gaveUp) GS2Data_Life::LifeLose();
        world.SendApplicationQuit();
        EXPECT_EQ(service.CallCount(Operation::ConsumeStamina) - before, c.consumed);
    }
}

// The backend is stopped right after the quit, with no step between, so the life loss is still
// waiting for its answer. The database is a file, and the next start reads 5 - 1 = 4 lives from it
// if the request was completed.
TEST_F(Backend_Life, AQuitInAStageLetsTheLifeLossFinishBeforeTheServiceCloses) {
    Open(3, "backend.sqlite");
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    eng::Object* shell = world.CreateObject("SceneManager");
    shell->AddComponent<SceneManager>()->currentSceneName = SceneName::PUZZLE;
    GS2Data_Life::SetStagePlaying(true);
    world.SendApplicationQuit();
    Backend().Stop();
    world.DestroyImmediate(shell);
    EXPECT_TRUE(save.LoggedLine("GS2Client: shutting down the backend client"));

    Backend().Start();
    ASSERT_EQ(Backend().Login(), LoginState::Success);
    EXPECT_EQ(Backend().Lives(), 4);
}

}  // namespace
