#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameDriver.h"
#include "app/GameApp.h"
#include "app/RunState.h"
#include "audio/Audio.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/SaveData.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Stage.h"
#include "input/Input.h"

namespace {

struct App_RunState : ::testing::Test {
    SaveSandbox save;

    void SetUp() override {
        RunState::Reset();
        eng::Audio::Init(true);
    }
    void TearDown() override {
        RunState::Reset();
        eng::Audio::Shutdown();
    }
};

// The whole game on one path to the home screen; then the world goes and the run is reset, and no
// handle to any of its components may be left (nor one released once too often).
TEST_F(App_RunState, NoHandleOutlivesTheWorldAndTheReset) {
    struct Case {
        const char* name;
        SceneName start;
        int stage;
    };
    const Case cases[] = {
        {"straight home", SceneName::HOME, 0},
        // No stage row: the puzzle screen goes home while its own change still runs.
        {"a stage that cannot be set up", SceneName::PUZZLE, 481},
    };
    for (const Case& c : cases) {
        RunState::Reset();
        GameApp::RegisterTemplates();
        auto world = std::make_unique<eng::World>();
        eng::World::SetCurrent(world.get());
        SceneManager* manager = GameApp::BuildGame(*world);
        ASSERT_NE(manager, nullptr);
        manager->startSceneName = c.start;
        manager->startStageID = c.stage;
        bool home = frames::StepUntil(
            *world,
            [&] {
                return world->frameCount() > 200 && manager->currentSceneName == SceneName::HOME &&
                       !manager->isSceneLoading;
            },
            2000);
        ASSERT_TRUE(home) << c.name;

        std::vector<std::weak_ptr<eng::LifeToken>> tokens;
        for (eng::Component* component : world->FindAll<eng::Component>(true)) tokens.push_back(component->Token());
        world.reset();
        RunState::Reset();
        for (const auto& token : tokens) EXPECT_EQ(token.use_count(), 0) << c.name;
    }
}

TEST_F(App_RunState, ResetForgetsWhatARunLeft) {
    eng::World world;
    eng::World::SetCurrent(&world);
    eng::Templates::Register("Left", [](eng::World& w, eng::Object* parent) { return w.CreateObject("Left", parent); });
    eng::Input::PointerDown({10, 10});
    Stage::LoadFromCsv(
        "stageID,stageNameKey,puzzleDataFile,generateDataKey,turnLimit,starBorder,bgm_file,"
        "backGroundFile,charaAnimKey,clearRewardKey,ADVFileName\n"
        "777,A,stage_777,g,10,100,b,bg,c,,\n",
        "StageData.csv");
    UserData::InitializeUserData();
    SaveData::SetString("left", "over");
    Loggeer::DebugLog("left over");
    world.CreateObject("Shell")->AddComponent<SceneManager>();
    ASSERT_NE(SceneManager::Instance(), nullptr);
    SceneManager::sceneChangeCheck = [] {};

    RunState::Reset();
    EXPECT_TRUE(Loggeer::logList.empty());
    EXPECT_EQ(eng::World::Current(), nullptr);
    EXPECT_FALSE(eng::Templates::Has("Left"));
    eng::Input::BeginFrame();
    EXPECT_FALSE(eng::Input::GetPointerDown());
    EXPECT_EQ(Stage::GetData(777), nullptr) << "the shipped table is read again";
    EXPECT_FALSE(UserData::DataBank);
    EXPECT_FALSE(SaveData::ContainsKey("left")) << "the store is read from the file again";
    EXPECT_FALSE(SceneManager::sceneChangeCheck);
    // The world is still there, but no longer the run's: nothing is found through it.
    EXPECT_EQ(SceneManager::Instance(), nullptr);
}

}  // namespace
