/*
 * Runs the real title screen in the full shell and checks its timetable: when the loading label
 * goes, when the prompt fades in and out, when taps count and when the login comes by itself. The
 * fixture steps until the title is initialized and notes that frame. RunTo measures its times in
 * seconds from there, so the tests do not depend on how long start-up took. Some tests tap, others
 * only let time pass and look at the prompt or the music.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FrameDriver.h"
#include "SaveSandbox.h"
#include "app/RunState.h"
#include "audio/Audio.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/shell/TitleScene.h"
#include "foundation/sound/SoundManager.h"
#include "input/Input.h"

namespace {

// The real shell with the real title; the login screen is whatever the shell registers for it.
struct Foundation_TitleScene : ::testing::Test {
    SaveSandbox sandbox;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    SceneManager* manager = nullptr;
    uint64_t shownFrame = 0;

    void SetUp() override {
        eng::World::SetCurrent(world.get());
        eng::Audio::Init(true);
        RegisterShellTemplates();
        RegisterTitleScene();
        RegisterSoundTemplates();
        world->CreateObject("UserData")->AddComponent<UserData>();
        world->Instantiate("SoundManager");
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
        for (int i = 0; i < 600 && !(Title() && !manager->isSceneLoading); ++i) Step();
        ASSERT_NE(Title(), nullptr);
        ASSERT_TRUE(Title()->IsInitialized());
        // The zero point for RunTo: the first frame after which the title is shown and the change
        // to it has ended.
        shownFrame = world->frameCount();
    }
    void TearDown() override {
        world.reset();
        RunState::Reset();
    }

    TitleScene* Title() const {
        // Null while there is no screen and also when the current screen is not the title, so
        // callers can use it as a test for both.
        return manager->currentScene ? dynamic_cast<TitleScene*>(manager->currentScene.Get()) : nullptr;
    }
    void Step() { frames::Step(*world); }
    // Steps until `seconds` have passed since the title was shown.
    void RunTo(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 4.1 s becomes 246 frames even if the product
        // comes out slightly lower. A time already passed steps nothing.
        uint64_t target = shownFrame + static_cast<uint64_t>(seconds * eng::kFrameRate + 0.5);
        while (world->frameCount() < target) Step();
    }
    void Tap() {
        eng::Input::PointerDown({540, 960});
        eng::Input::PointerUp({540, 960});
        Step();
    }
};

TEST_F(Foundation_TitleScene, TapsCountOnlyAfterFourSecondsAndOnlyOnce) {
    RunTo(3.9);
    Tap();
    EXPECT_FALSE(manager->isSceneLoading) << "a tap during the first 4 s does nothing";
    RunTo(4.1);
    Tap();
    EXPECT_TRUE(manager->isSceneLoading);
    EXPECT_EQ(manager->currentSceneName, SceneName::LOGIN);
    // A second tap while the change is running must not alter the target or leave a follow-up
    // scene.
    Tap();
    EXPECT_EQ(manager->currentSceneName, SceneName::LOGIN);
    EXPECT_EQ(manager->nextSceneName, SceneName::NONE);
}

TEST_F(Foundation_TitleScene, AnOverlayAboveTakesTheTapAndTheTitleGetsItOnceTheOverlayIsGone) {
    RunTo(5);
    for (StandbyScreen* overlay : {manager->standbyScreen.Get(), manager->netWarkConnecting.Get()}) {
        ASSERT_NE(overlay, nullptr);
        overlay->gameObject().SetActive(true);
        // Well past the 4 s limit, so only the overlay can be the reason that this tap does
        // nothing.
        Tap();
        EXPECT_FALSE(manager->isSceneLoading) << overlay->gameObject().name() << " took the tap";
        overlay->gameObject().SetActive(false);
    }
    // A release alone is no tap.
    eng::Input::PointerUp({540, 960});
    Step();
    EXPECT_FALSE(manager->isSceneLoading);
    Tap();
    EXPECT_EQ(manager->currentSceneName, SceneName::LOGIN);
}

TEST_F(Foundation_TitleScene, WithoutATapThePromptGoesAtTwentySecondsAndTheLoginComesAtTwentySix) {
    eng::CanvasGroup* prompt = Title()->canvasGroup.Get();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->alpha, 0.f);
    EXPECT_TRUE(manager->NowLoadingObj->activeSelf()) << "the loading label shows for 4 s";
    RunTo(4.0);
    EXPECT_FALSE(manager->NowLoadingObj->activeSelf());
    // 0.06 a frame from the 4 s frame on: full at the 17th step.
    RunTo(4.0 + 15.0 / 60);
    // The first step falls on frame 240, so frame 255 has had 16 steps, which make 0.96. The 17th,
    // one frame later, brings it past 1.
    EXPECT_LT(prompt->alpha, 1.f);
    RunTo(4.0 + 16.0 / 60);
    EXPECT_GE(prompt->alpha, 1.f);
    RunTo(19.9);
    EXPECT_TRUE(prompt->gameObject().activeSelf());
    RunTo(20.05);
    EXPECT_FALSE(prompt->gameObject().activeSelf());
    RunTo(25.9);
    EXPECT_FALSE(manager->isSceneLoading);
    // The checks sit a few frames on each side of the moment: 25.9 s is frame 1554, 26 s is 1560
    // and 26.05 s is 1563.
    RunTo(26.05);
    EXPECT_TRUE(manager->isSceneLoading);
    EXPECT_EQ(manager->currentSceneName, SceneName::LOGIN);
}

TEST_F(Foundation_TitleScene, NoiseAtOnceThenTheTitleMusicOnceAfterFourAndAHalfSeconds) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    // A pooled player's object carries the name of the effect it plays, so the effect can be found
    // by its clip name.
    auto* noise = sound->gameObject().Find("op_tvnoise");
    ASSERT_NE(noise, nullptr) << "the opening noise plays on a pooled player";
    RunTo(4.4);
    auto* music = sound->audioSourceBGM.Get();
    // Before its time the title track may be missing in three ways: no player yet, a player
    // without a clip, or another clip.
    EXPECT_TRUE(!music || !music->clip || music->clip->name != "bgm_00");
    RunTo(4.6);
    // Fetched again, because the player seen at 4.4 s need not be the one that now plays the
    // track.
    music = sound->audioSourceBGM.Get();
    ASSERT_TRUE(music && music->clip);
    EXPECT_EQ(music->clip->name, "bgm_00");
    EXPECT_FALSE(music->loop);
}

}  // namespace
