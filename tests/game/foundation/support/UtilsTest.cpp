/*
 * Covers the general helpers (random strings, vibration, delayed actions, language, network and
 * login time) and a few small UI components, using a fake device and world steps in place of real
 * time. The base fixture installs the device, the world and a user record with vibration on; the
 * button fixture adds a sound manager and a button on top. Step advances the world and then the
 * audio, and the expected frame numbers follow from 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "audio/Audio.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Utils.h"
#include "foundation/ui/AddCanvasLayer.h"
#include "foundation/ui/ButtonPushAnimation.h"
#include "foundation/ui/ClipBoard.h"
#include "foundation/ui/Rotate.h"
#include "platform/Clock.h"
#include "platform/FakeDevice.h"
#include "platform/Random.h"
#include "ui/Canvas.h"
#include "ui/Image.h"

namespace {

struct Host : eng::Component {};

struct Foundation_Utils : ::testing::Test {
    CapturedLog log;
    eng::FakeDevice device;
    eng::World world;
    Host* host = world.CreateObject("Host")->AddComponent<Host>();

    void SetUp() override {
        RunState::Reset();
        eng::Audio::Init(true);
        eng::SetCurrentDevice(&device);
        eng::World::SetCurrent(&world);
        // Starts from a fresh record, since DataBank is static and tests switch its vibration flag
        // or clear it.
        UserData::DataBank = UserDataBank{};
        UserData::DataBank->isVibration = true;
    }
    void TearDown() override {
        RunState::Reset();
        // The device is a member of the fixture, so it must be detached before it is destroyed.
        eng::SetCurrentDevice(nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
            eng::Audio::Update();
        }
    }
};

TEST_F(Foundation_Utils, RandomStringsUseTheAlphabetAndDiffer) {
    const std::string a = Utils::GenerateRandomString(12);
    const std::string b = Utils::GenerateRandomString(12);
    ASSERT_EQ(a.size(), 12u);
    // npos means that no character lies outside the alphabet.
    EXPECT_EQ(a.find_first_not_of(Utils::kRandomCharacters), std::string::npos);
    EXPECT_NE(a, b) << "the same instant, still two names";
    EXPECT_EQ(Utils::GenerateRandomString(0), "");
    // Drawn from the game generator, so a seeded run names its player the same way again.
    eng::GameRng().Seed(42);
    const std::string first = Utils::GenerateRandomString(20);
    eng::GameRng().Seed(42);
    EXPECT_EQ(Utils::GenerateRandomString(20), first);
    // Every character can come out.
    std::set<char> seen;
    for (int i = 0; i < 200; ++i)
        for (char c : Utils::GenerateRandomString(20)) seen.insert(c);
    // 200 strings of 20 make 4000 draws, plenty to meet each character. The equal sizes also show
    // that the alphabet holds no duplicates.
    EXPECT_EQ(seen.size(), Utils::kRandomCharacters.size());
}

TEST_F(Foundation_Utils, VibratePulsesEveryHalfSecondWhileTimeRemains) {
    struct Case {
        float time;
        std::vector<int> pulseFrames;
    };
    // The first pulse comes whatever the time; later ones need time left after each half second.
    // For 1.2 the rest is 0.7, then 0.2, then below zero, which gives pulses at frames 0, 30 and
    // 60. For 0.5 the rest is exactly zero, so there is no second pulse.
    const Case cases[] = {
        {1.2f, {0, 30, 60}},
        {0.f, {0}},
        {0.5f, {0}},
        {1.0f, {0, 30}},
    };
    for (const Case& c : cases) {
        std::vector<int> frames;
        // The device keeps the pulses of earlier cases, so counting starts from those already
        // there.
        size_t seen = device.vibrations().size();
        eng::RoutineHandle h = host->StartRoutine(Utils::Vibrate(c.time));
        for (int frame = 0; frame < 200; ++frame) {
            // Pulses are collected before the step, so frame 0 holds what StartRoutine did by
            // itself.
            for (; seen < device.vibrations().size(); ++seen) frames.push_back(frame);
            if (!h.IsRunning()) break;
            Step();
        }
        EXPECT_EQ(frames, c.pulseFrames) << "Vibrate(" << c.time << ")";
    }
    EXPECT_EQ(device.vibrations().back(), Utils::kVibrateMilliseconds);
}

TEST_F(Foundation_Utils, VibrateDoesNothingWithVibrationOffOrNoRecord) {
    UserData::DataBank->isVibration = false;
    host->StartRoutine(Utils::Vibrate(1.2f));
    host->StartRoutine(Utils::Vibrate(0));
    // Runs past frame 60, where the last pulse of a 1.2 second vibration would fall.
    Step(100);
    UserData::DataBank.reset();
    host->StartRoutine(Utils::Vibrate(0));
    Step();
    EXPECT_TRUE(device.vibrations().empty());
}

TEST_F(Foundation_Utils, DelayedActionsRunOnceAndNotForAGoneOwner) {
    int calls = 0;
    int orphan = 0;
    Utils::Wait1FrameForAction([&] { ++calls; });
    auto owner = std::make_shared<eng::LifeToken>();
    Utils::Wait1FrameForAction([&] { ++orphan; }, owner);
    // The token is still held here, so it is the cleared flag, not an expired pointer, that
    // cancels the action.
    owner->alive = false;
    EXPECT_EQ(calls, 0) << "not at once";
    Step();
    EXPECT_EQ(calls, 1);
    Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(orphan, 0);

    Utils::WaitSecondForAction(0.5f, [&] { ++calls; });
    // Half a second is 30 frames: nothing after 29, and the action runs on the next.
    Step(29);
    EXPECT_EQ(calls, 1);
    Step();
    EXPECT_EQ(calls, 2);
}

TEST_F(Foundation_Utils, TheLanguageTheNetworkAndTheLoginClock) {
    UserData::language = SystemLanguage::Japanese;
    EXPECT_TRUE(Utils::IsJapaneseLanguage());
    UserData::language = SystemLanguage::English;
    EXPECT_FALSE(Utils::IsJapaneseLanguage());
    EXPECT_TRUE(Utils::IsNetWorkConnect());
    device.SetNetworkReachable(false);
    EXPECT_FALSE(Utils::IsNetWorkConnect());

    eng::FakeClock clock(eng::FromUnixSeconds(1798279200));
    eng::SetCurrentClock(&clock);
    // Another test's run may have left it at 0: the routine's own steps are what is checked.
    Utils::timeResponce = -1;
    host->StartRoutine(Utils::GetDateTime());
    // No step has run, so the routine must get this far within StartRoutine itself.
    EXPECT_EQ(Utils::timeResponce, 0);
    EXPECT_EQ(UserData::loginDate, clock.Now());
    // The clock is a local object and must be detached before it goes out of scope.
    eng::SetCurrentClock(nullptr);
}

// The press feedback: a click, 6 frames down to 0.88, 6 frames back.
struct Foundation_ButtonPushAnimation : Foundation_Utils {
    SoundManager* sound = nullptr;
    eng::Object* face = nullptr;
    eng::Button* button = nullptr;

    void SetUp() override {
        Foundation_Utils::SetUp();
        sound = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
        face = world.CreateObject("Button");
        // The press looks the clip up under this key, and Clicks searches for the same name.
        sound->DictionarySE["common_click"] = std::make_shared<eng::AudioClip>("common_click", "common_click.wav", 0.1);
        face->AddComponent<eng::Image>();
        button = face->AddComponent<eng::Button>();
        face->AddComponent<ButtonPushAnimation>();
        // One frame lets the new components start before a test presses the button.
        Step();
    }
    float Scale() const { return face->transform.scale.x; }
    // A playing sound is an active child of the sound manager's object, named after its clip.
    int Clicks() const {
        int n = 0;
        for (auto& child : sound->gameObject().children())
            if (child->name() == "common_click" && child->activeSelf()) ++n;
        return n;
    }
};

TEST_F(Foundation_ButtonPushAnimation, PressShrinksInSixFramesAndClicks) {
    button->OnPointerDown({});
    EXPECT_EQ(Clicks(), 1);
    // The first step covers 0.18 of the 0.12 shrink, giving 0.9784, slightly more than an even
    // sixth would (0.98).
    EXPECT_NEAR(Scale(), 1 - 0.12f * 0.18f, 1e-6) << "the first step at once";
    // With the step made on the press this is five of six, so the scale has not yet reached 0.88.
    Step(4);
    EXPECT_GT(Scale(), 0.88f);
    Step();
    EXPECT_FLOAT_EQ(Scale(), 0.88f);
    EXPECT_EQ(face->transform.scale.y, face->transform.scale.x) << "uniform";
    Step(10);
    EXPECT_FLOAT_EQ(Scale(), 0.88f) << "held";

    button->OnPointerUp({});
    Step(4);
    EXPECT_LT(Scale(), 1.f);
    Step();
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(Foundation_ButtonPushAnimation, AQuickTapStillEndsAtFullSize) {
    button->OnPointerDown({});
    Step();
    // Released after two of the six shrinking frames, so growing back has to take over from an
    // unfinished shrink.
    button->OnPointerUp({});
    Step(10);
    EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(Foundation_Utils, ClipBoardCopiesTheValueAndSaysSoInTheLanguage) {
    // The template must be registered before Instantiate can find it by name.
    RegisterClipBoardTemplate();
    auto* clip = world.Instantiate("ClipBoard")->GetComponent<ClipBoard>();
    ASSERT_TRUE(clip && clip->copyButton && clip->parameterText && clip->parameterNameText);
    Step();
    // The scene manager comes after the step, so its start-up does not run here.
    auto* manager = world.CreateObject("SceneManager")->AddComponent<SceneManager>();
    std::vector<std::string> toasts;
    // Replaces the popup hook with a recorder, so the messages can be compared in order.
    manager->popupText = [&](const std::string& t) { toasts.push_back(t); };

    clip->parameterText->text = "AbC123xyz";
    UserData::language = SystemLanguage::Japanese;
    clip->copyButton->onClick.Invoke();
    EXPECT_EQ(device.GetClipboard(), "AbC123xyz");
    UserData::language = SystemLanguage::English;
    // The same button under another language: the message is chosen at the click, not when the
    // component starts.
    clip->copyButton->onClick.Invoke();
    EXPECT_EQ(toasts, (std::vector<std::string>{"クリップボードにコピーしました", "copy to the clipboard"}));
}

TEST_F(Foundation_Utils, RotateTurnsTwentyDegreesAFrameAndAddLayerSortsTheObject) {
    eng::Object* spinner = world.CreateObject("Spinner");
    spinner->AddComponent<Rotate>();
    Step();
    // Twenty degrees below zero wraps to 340, so the angle stays within one turn.
    EXPECT_FLOAT_EQ(spinner->transform.rotation, 340.f) << "counter-clockwise on screen";
    Step(17);
    EXPECT_FLOAT_EQ(spinner->transform.rotation, 0.f) << "a full turn in 18 frames";

    auto* layer = spinner->AddComponent<AddCanvasLayer>();
    layer->AddLayer();
    // Called twice on purpose: the single canvas found below shows that the second call adds no
    // other.
    layer->AddLayer();
    auto canvases = spinner->GetComponentsInChildren<eng::Canvas>();
    ASSERT_EQ(canvases.size(), 1u);
    EXPECT_EQ(canvases[0]->sortingLayer, "PuzzleGridBackground");
    EXPECT_TRUE(canvases[0]->overrideSorting);
}

}  // namespace
