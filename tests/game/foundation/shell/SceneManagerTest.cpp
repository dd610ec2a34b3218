/*
 * Follows the scene manager through start-up, scene changes, refusals and failures, one frame at a
 * time. Probe screens registered under the real template names write each step of their life, with
 * its frame number, to a shared event list. The tests start a change with SetScene, step the world
 * until isSceneLoading drops, and compare the list, the covers and the manager's fields with the
 * expected order and timing. Most first call Boot to get past start-up, then clear or search the
 * event list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunState.h"
#include "audio/Audio.h"
#include "core/Log.h"
#include "core/World.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/sound/SoundManager.h"
#include "platform/FakeDevice.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "ui/CanvasGroup.h"

namespace {

// What the probe screens did, with the frame it happened in.
struct Event {
    uint64_t frame;
    std::string who;
    std::string what;
};
// Global rather than kept in the probes, because a probe's last events must outlive the probe.
std::vector<Event> gEvents;

// A screen that reports its set-up, tear-down and destruction.
class Probe : public SceneBase {
public:
    std::string who;
    int endFrames = 2;
    int startFrames = 1;
    bool failStart = false;

    eng::Routine SceneStart() override {
        Note("start");
        // With the default of one frame, "started" comes one frame after "start". A longer wait
        // gives a test time to act in the middle of the set-up.
        co_await eng::WaitFrames(startFrames);
        // Thrown after the wait, so the failure comes out of a resumed routine and not out of the
        // call that started it.
        if (failStart) throw std::runtime_error("broken screen");
        Note("started");
    }
    eng::Routine SceneEnd() override {
        Note("end");
        co_await eng::WaitFrames(endFrames);
        Note("ended");
    }
    void Initialize() override {
        SceneBase::Initialize();
        Note("init");
    }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const std::string& what) { gEvents.push_back({world().frameCount(), who, what}); }
};

bool gFailNextStart = false;
int gNextStartFrames = 1;

// Under the screens' own template names, in place of the shell's stand-ins; `except` stays
// without a template.
void RegisterProbes(std::set<SceneName> except = {}) {
    // Values 1 to 8 are the real screens; 0 is NONE and has no template.
    for (int v = 1; v <= 8; ++v) {
        auto name = static_cast<SceneName>(v);
        if (except.count(name)) continue;
        std::string who = ToString(name);
        eng::Templates::Register(SceneTemplate(name), [who](eng::World& world, eng::Object* parent) {
            eng::Object* o = world.CreateObject("Probe" + who, parent);
            auto* p = o->AddComponent<Probe>();
            p->who = who;
            // Both settings are taken and put back to their defaults here, so they affect only the
            // next probe created and the screen after it behaves normally.
            p->failStart = std::exchange(gFailNextStart, false);
            p->startFrames = std::exchange(gNextStartFrames, 1);
            return o;
        });
    }
}

struct Foundation_SceneManager : ::testing::Test {
    eng::FakeDevice device;
    std::unique_ptr<eng::World> world;
    SceneManager* manager = nullptr;
    std::vector<std::string> errors;

    void SetUp() override {
        RunState::Reset();
        gEvents.clear();
        eng::SetCurrentDevice(&device);
        eng::Log::SetQuiet(true);
        // Collects error lines only, so a test can count exactly how many errors one action
        // reported.
        eng::Log::SetSink([this](eng::LogLevel level, const std::string& text) {
            if (level == eng::LogLevel::Error) errors.push_back(text);
        });
        eng::CosmeticRng().Seed(20240601);
        world = std::make_unique<eng::World>();
        eng::World::SetCurrent(world.get());
        RegisterShellTemplates();
        RegisterProbes();
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
    }
    void TearDown() override {
        // The world goes first, while the device and the log sink that its objects may still use
        // are in place.
        world.reset();
        RunState::Reset();
        // The sink captures this fixture, so it is taken off before the fixture is destroyed.
        eng::Log::SetSink({});
        eng::Log::SetQuiet(false);
        // The device is a member of the fixture, so the global pointer to it must not outlast the
        // test.
        eng::SetCurrentDevice(nullptr);
    }

    uint64_t Frame() const { return world->frameCount(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step();
    }
    // Steps until the change in progress has ended; false when it never does.
    bool FinishChange(int limit = 600) {
        // Returns at once when no change is running. The result is handed back instead of asserted
        // here, so that ASSERT_TRUE around the call ends the calling test itself.
        for (int i = 0; i < limit && manager->isSceneLoading; ++i) world->Step();
        return !manager->isSceneLoading;
    }
    // Start-up runs to the title screen.
    void Boot() {
        // Both conditions are needed, since before the first change the flag is down but there is
        // no screen. The limit leaves room: 120 frames of label, 78 of cover, one of set-up and 20
        // of fade come to about 220.
        for (int i = 0; i < 400 && !(manager->currentScene && !manager->isSceneLoading); ++i) world->Step();
        ASSERT_TRUE(manager->currentScene) << "start-up reached no screen";
        ASSERT_EQ(manager->currentSceneName, SceneName::TITLE);
    }
    // Gives the first match, as a pointer into the event list. It is good only until the list
    // grows or is cleared, so copy what is needed before stepping the world again.
    const Event* Find(const std::string& who, const std::string& what) const {
        for (auto& e : gEvents)
            if (e.who == who && e.what == what) return &e;
        return nullptr;
    }
    int CoversShown() const {
        return static_cast<int>(std::count_if(manager->fadeObject.begin(), manager->fadeObject.end(),
                                              [](auto& h) { return h && h->activeSelf(); }));
    }
    float Alpha() const { return manager->fadeCanvas->alpha; }
};

TEST_F(Foundation_SceneManager, StartUpShowsTheLoadingLabelForTwoSecondsThenGoesToTheTitle) {
    world->Step();
    EXPECT_TRUE(manager->NowLoadingObj->activeSelf());
    EXPECT_FALSE(manager->isSceneLoading);
    // Start() runs in frame 1; 2 s later, in frame 121, the title change starts.
    Frames(119);
    EXPECT_FALSE(manager->isSceneLoading);
    Frames(1);
    EXPECT_TRUE(manager->isSceneLoading);
    EXPECT_EQ(manager->currentSceneName, SceneName::TITLE);
    EXPECT_EQ(CoversShown(), 1) << "the cover comes at once";
    EXPECT_EQ(Alpha(), 1.f);
}

TEST_F(Foundation_SceneManager, FirstChangeHasNoTearDownAndNoFrameWait) {
    for (int i = 0; i < 400 && !manager->isSceneLoading; ++i) world->Step();
    // The loop stops after the frame in which the change was accepted, so this is the frame the
    // cover time is counted from.
    uint64_t accepted = Frame();
    ASSERT_TRUE(FinishChange());
    const Event* start = Find("TITLE", "start");
    ASSERT_NE(start, nullptr);
    // 1.3 s of cover (78 frames) and straight on: nothing to end, destroy or wait for.
    EXPECT_EQ(start->frame, accepted + 78);
    EXPECT_EQ(gEvents.front().what, "start");
}

TEST_F(Foundation_SceneManager, ChangeTearsDownTheOldScreenThenBuildsTheNewOne) {
    Boot();
    // Drops the events of start-up, so the list below holds this change alone.
    gEvents.clear();
    manager->SetScene(SceneName::HOME, SceneName::NONE);
    uint64_t accepted = Frame();
    ASSERT_TRUE(FinishChange());

    std::vector<std::string> order;
    for (auto& e : gEvents) order.push_back(e.who + " " + e.what);
    EXPECT_EQ(order, (std::vector<std::string>{"TITLE end", "TITLE ended", "TITLE destroy", "HOME start",
                                               "HOME started", "HOME init"}));
    // The old screen's end starts after the cover; the new screen comes one frame after the
    // destruction at the end of the frame its tear-down finished in.
    EXPECT_EQ(Find("TITLE", "end")->frame, accepted + 78);
    EXPECT_EQ(Find("TITLE", "destroy")->frame, Find("TITLE", "ended")->frame);
    // Creation waits for the next frame, so the old screen is already gone and the two never stand
    // under the root together.
    EXPECT_EQ(Find("HOME", "start")->frame, Find("TITLE", "destroy")->frame + 1);
    EXPECT_EQ(manager->currentScene->sceneName, SceneName::HOME);
    EXPECT_EQ(manager->sceneRoot->children().size(), 1u);
}

TEST_F(Foundation_SceneManager, CoverFadesOverExactlyTwentyFramesThenInitialize) {
    Boot();
    manager->SetScene(SceneName::HOME, SceneName::NONE);
    for (int i = 0; i < 400 && !Find("HOME", "started"); ++i) world->Step();
    ASSERT_NE(Find("HOME", "started"), nullptr);
    // A copy: the event list grows while the fade runs.
    const uint64_t startedFrame = Find("HOME", "started")->frame;
    // The fade's first step is in the frame the set-up ended in.
    EXPECT_FLOAT_EQ(Alpha(), 0.95f);
    EXPECT_FALSE(manager->NowLoadingObj->activeSelf());
    // Starts at 1 because the first step has already been taken in the frame where the loop above
    // stopped.
    int fadeFrames = 1;
    while (manager->isSceneLoading && fadeFrames < 100) {
        EXPECT_EQ(CoversShown(), 1);
        world->Step();
        ++fadeFrames;
    }
    EXPECT_EQ(fadeFrames, 20);
    ASSERT_NE(Find("HOME", "init"), nullptr);
    // The first of the twenty steps fell in startedFrame itself, so the twentieth falls 19 frames
    // later, and Initialize runs in that same frame.
    EXPECT_EQ(Find("HOME", "init")->frame, startedFrame + 19);
    // Not compared for equality, as twenty single-precision steps of 0.05 need not land exactly on
    // zero.
    EXPECT_LE(Alpha(), 0.f);
    EXPECT_EQ(CoversShown(), 0);
}

TEST_F(Foundation_SceneManager, CoverIsPickedAtRandomAndTheOneShownIsHidden) {
    Boot();
    ASSERT_GE(manager->fadeObject.size(), 3u);
    std::set<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        // Boot ends on the title, so even rounds go to HOME and odd ones back to TITLE; a round
        // never asks for the screen already shown.
        manager->SetScene(i % 2 ? SceneName::TITLE : SceneName::HOME, SceneName::NONE);
        ASSERT_EQ(CoversShown(), 1);
        // Held as a pointer before the change finishes, because the next shuffle may move this
        // cover to another place in the list.
        eng::Object* cover = manager->fadeObject[0].Get();
        ASSERT_TRUE(cover->activeSelf()) << "the first after the shuffle is the one shown";
        shown.insert(cover->name());
        ASSERT_TRUE(FinishChange());
        EXPECT_FALSE(cover->activeSelf());
    }
    EXPECT_GT(shown.size(), 1u);
}

TEST_F(Foundation_SceneManager, SecondCallOfAFrameIsDroppedWithItsAfter) {
    Boot();
    manager->SetScene(SceneName::ADV, SceneName::PUZZLE);
    // Neither of the two names may leak into the manager: the current scene stays ADV and the
    // follow-up stays PUZZLE.
    manager->SetScene(SceneName::SHOP, SceneName::ALBUM);
    EXPECT_EQ(manager->currentSceneName, SceneName::ADV);
    EXPECT_EQ(manager->nextSceneName, SceneName::PUZZLE);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(manager->currentScene->sceneName, SceneName::ADV);
    EXPECT_EQ(Find("SHOP", "start"), nullptr);

    // Uses up the follow-up stored by the accepted call: PUZZLE becomes the current scene and NONE
    // is left behind.
    manager->SetNextScene();
    EXPECT_EQ(manager->currentSceneName, SceneName::PUZZLE);
    EXPECT_EQ(manager->nextSceneName, SceneName::NONE);
}

TEST_F(Foundation_SceneManager, AcceptedChangeStoresTheRecordThenSavesOnceAndADroppedOneSavesNothing) {
    Boot();
    ASSERT_TRUE(UserData::DataBank) << "start-up loads or makes the player record";
    UserData::DataBank->clearStage = 7;
    const std::filesystem::path file = SaveData::Database().FilePath();
    // Removed so that finding the file again can only mean that the next change wrote it.
    eng::Files::Remove(file);

    manager->SetScene(SceneName::HOME, SceneName::NONE);
    ASSERT_TRUE(eng::Files::Exists(file)) << "an accepted change writes the save file";
    eng::Files::Remove(file);
    // The change to HOME is still running, so this call is dropped.
    manager->SetScene(SceneName::SHOP, SceneName::NONE);
    EXPECT_FALSE(eng::Files::Exists(file)) << "a dropped change writes nothing";

    // What reached the file is the record as it was in memory at the change.
    eng::Files::Remove(file);
    ASSERT_TRUE(FinishChange());
    manager->SetScene(SceneName::TITLE, SceneName::NONE);
    // Drops the save data held in memory, so that the read below has to come from what was stored.
    SaveData::Reset();
    auto stored = SaveData::GetClass<UserDataBank>(UserData::kSaveKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->clearStage, 7);
}

TEST_F(Foundation_SceneManager, EnteringHomeStartsTheHomeMusic) {
    eng::Audio::Init(true);
    RegisterSoundTemplates();
    // The sound manager must exist before Boot, because start-up waits for its clips to load.
    SoundManager* sound = world->Instantiate("SoundManager")->GetComponent<SoundManager>();
    Boot();
    EXPECT_FALSE(sound->DictionaryBGM.empty()) << "start-up waited for the clips";
    manager->SetScene(SceneName::HOME, SceneName::NONE);
    // Stops at the start of the set-up, not at the end of the change, to show that the music does
    // not wait for the screen to be ready.
    for (int i = 0; i < 400 && !Find("HOME", "start"); ++i) world->Step();
    eng::AudioSource* music = sound->audioSourceBGM.Get();
    ASSERT_NE(music, nullptr) << "started right after the creation, before the set-up ends";
    EXPECT_EQ(music->clip->name, "bgm_01");
    EXPECT_TRUE(music->loop);

    // Again from another screen: the playing track is left alone.
    ASSERT_TRUE(FinishChange());
    manager->SetScene(SceneName::SHOP, SceneName::NONE);
    ASSERT_TRUE(FinishChange());
    manager->SetScene(SceneName::HOME, SceneName::NONE);
    ASSERT_TRUE(FinishChange());
    // The same player object as before means that no second track was started and no fade swapped
    // it.
    EXPECT_EQ(sound->audioSourceBGM.Get(), music);
    eng::Audio::Shutdown();
}

TEST_F(Foundation_SceneManager, CallDuringTheFadeIsDroppedAndTheChangeFinishes) {
    Boot();
    manager->SetScene(SceneName::HOME, SceneName::NONE);
    for (int i = 0; i < 400 && !Find("HOME", "started"); ++i) world->Step();
    // Six of the twenty fade steps are done by now, so the change is still running when the second
    // call comes.
    Frames(5);
    ASSERT_TRUE(manager->isSceneLoading);
    manager->SetScene(SceneName::SHOP, SceneName::NONE);
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
    ASSERT_TRUE(FinishChange());
    EXPECT_NE(Find("HOME", "init"), nullptr);
    // A queued change would need 78 frames of cover, two of tear-down and one of waiting before
    // SHOP starts, so 200 frames are enough to catch it.
    Frames(200);
    EXPECT_EQ(Find("SHOP", "start"), nullptr) << "nothing was queued";
}

TEST_F(Foundation_SceneManager, ScreenWithoutTemplateIsRefusedAndDoesNotLock) {
    Boot();
    eng::Templates::Clear();
    RegisterProbes({SceneName::RANKING, SceneName::ALBUM});
    for (SceneName refused : {SceneName::RANKING, SceneName::ALBUM, SceneName::NONE}) {
        // Emptied for each name, so the count below belongs to one refusal.
        errors.clear();
        manager->SetScene(refused, SceneName::NONE);
        EXPECT_FALSE(manager->isSceneLoading) << ToString(refused);
        EXPECT_EQ(manager->currentSceneName, SceneName::TITLE);
        EXPECT_EQ(errors.size(), 1u) << ToString(refused);
    }
    EXPECT_EQ(CoversShown(), 0);
    manager->SetScene(SceneName::HOME, SceneName::NONE);
    // Shows that a refusal leaves no lock behind: a valid change is accepted straight after three
    // refused ones.
    EXPECT_TRUE(manager->isSceneLoading);
}

TEST_F(Foundation_SceneManager, ChangeThatFailsMidwayHidesItsOverlaysAndClearsTheFlag) {
    Boot();
    // Taken up by the SHOP probe when it is created, so the change to HOME further down gets a
    // working screen.
    gFailNextStart = true;
    errors.clear();
    manager->SetScene(SceneName::SHOP, SceneName::NONE);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(CoversShown(), 0);
    EXPECT_FALSE(manager->NowLoadingObj->activeSelf());
    // A screen whose set-up failed must not be initialized, although the change itself has ended.
    EXPECT_EQ(Find("SHOP", "init"), nullptr);

    manager->SetScene(SceneName::HOME, SceneName::NONE);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(manager->currentScene->sceneName, SceneName::HOME);
}

TEST_F(Foundation_SceneManager, AScreenDestroyedDuringItsTearDownOrSetUpStopsItAndTheChangeStillEnds) {
    Boot();
    auto* title = dynamic_cast<Probe*>(manager->currentScene.Get());
    ASSERT_NE(title, nullptr);
    // Long enough for the screen to be destroyed while its tear-down is still waiting; the loop
    // below stops when "end" is noted, before that wait is over.
    title->endFrames = 30;
    manager->SetScene(SceneName::HOME, SceneName::NONE);
    for (int i = 0; i < 400 && !Find("TITLE", "end"); ++i) world->Step();
    world->Destroy(&title->gameObject());
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(Find("TITLE", "ended"), nullptr) << "the tear-down ended with its screen";
    EXPECT_NE(Find("HOME", "init"), nullptr);

    gEvents.clear();
    // The same trick for the set-up: the SHOP probe waits 30 frames between "start" and "started".
    gNextStartFrames = 30;
    manager->SetScene(SceneName::SHOP, SceneName::NONE);
    for (int i = 0; i < 400 && !Find("SHOP", "start"); ++i) world->Step();
    world->Destroy(&manager->currentScene->gameObject());
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(Find("SHOP", "started"), nullptr) << "the set-up ended with its screen";
    EXPECT_EQ(Find("SHOP", "init"), nullptr);
    // The handle reads as empty once its screen is destroyed, so the manager is left with no
    // screen at all.
    EXPECT_FALSE(manager->currentScene);
    EXPECT_EQ(CoversShown(), 0);
    EXPECT_FALSE(manager->NowLoadingObj->activeSelf());

    // From that state a change has no old screen to tear down and must still work.
    manager->SetScene(SceneName::HOME, SceneName::NONE);
    ASSERT_TRUE(FinishChange());
    EXPECT_EQ(manager->currentScene->sceneName, SceneName::HOME);
}

TEST_F(Foundation_SceneManager, NoNetworkOverlayFollowsReachabilityWithinThreeFrames) {
    Boot();
    eng::Object* overlay = &manager->netWarkConnecting->gameObject();
    EXPECT_FALSE(overlay->activeSelf());
    device.SetNetworkReachable(false);
    // Three frames is the longest delay the test allows in either direction.
    Frames(3);
    EXPECT_TRUE(overlay->activeSelf());
    device.SetNetworkReachable(true);
    Frames(3);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(Foundation_SceneManager, StandbyOverlayIsSwitchedAndPopupWithoutWidgetDoesNothing) {
    Boot();
    eng::Object* standby = &manager->standbyScreen->gameObject();
    manager->SetstandbyScreen(true);
    EXPECT_TRUE(standby->activeSelf());
    manager->SetstandbyScreen(false);
    EXPECT_FALSE(standby->activeSelf());

    // No popupText callback is set yet, so the call has nowhere to send its text and must return
    // quietly. Once a callback is set, the text reaches it before the call returns.
    manager->PopupCoroutine("no toast yet");
    std::string shown;
    manager->popupText = [&shown](const std::string& t) { shown = t; };
    manager->PopupCoroutine("saved");
    EXPECT_EQ(shown, "saved");
}

}  // namespace
