/*
 * Checks the ways into the story screen: from the home screen's PLAY button and as a stand-alone
 * debug start. PlayFromHome taps through home and the start dialog, which sends the player to the
 * story or straight to the puzzle, depending on the row of the next stage. That stage follows from
 * the clear counter, which a test sets in the backend before it taps. The debug test builds the
 * screen without a scene manager, so the story has nowhere to go when it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FrameDriver.h"
#include "backend/BackendSandbox.h"
#include "backend/GS2Data_MainStage.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "input/Input.h"
#include "puzzle/dialogs/PuzzleStartModal.h"
#include "puzzle/screen/PuzzleScene.h"
#include "story/StoryFixture.h"
#include "story/player/ADVDebug.h"
#include "story/player/ADVScene.h"

namespace {

// The home stand-in with the real start dialog and story screen, a logged-in player whose
// next stage the test chooses.
class Story_Callers : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::SetCurrent(world.get());
        eng::Input::Reset();
        eng::EventSystem::Reset();
        RegisterShellTemplates();
        RegisterPuzzleScene();
        RegisterADVScene();
        // The login fills the optional backend and has to succeed before home starts, since the
        // next stage is worked out from the player's counter.
        ASSERT_EQ(BackendSandbox::NewPlayer(*world, backend), LoginState::SuccessNewUser);
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
        manager->startSceneName = SceneName::HOME;
        ASSERT_TRUE(StepUntil([&] { return On(SceneName::HOME); }));
    }
    void TearDown() override {
        // The backend was built on this world, so it goes first, while the world still exists.
        backend.reset();
        world.reset();
        eng::World::SetCurrent(nullptr);
        eng::Input::Reset();
        eng::EventSystem::Reset();
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        return frames::StepUntil(*world, done, maxFrames);
    }
    bool On(SceneName name) const {
        return manager->currentSceneName == name && !manager->isSceneLoading && manager->currentScene;
    }
    // PLAY on the home stand-in, then PLAY in the start dialog.
    void PlayFromHome() {
        // The home button only opens the dialog; the change of screen starts with the second tap.
        // The dialog is therefore looked up after the first tap and given ten frames before its
        // own button is pressed.
        eng::Object* go = manager->currentScene->gameObject().Find("Panel/GoPLAY");
        ASSERT_NE(go, nullptr);
        frames::Tap(*world, *go);
        auto* dialog = manager->currentScene->gameObject().Find("DialogCanvas/PuzzleStartModal");
        ASSERT_NE(dialog, nullptr);
        frames::Step(*world, 10);
        frames::Tap(*world, dialog->GetComponent<PuzzleStartModal>()->playButton->gameObject());
    }

    SaveSandbox save;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    std::optional<BackendSandbox> backend;
    SceneManager* manager = nullptr;
};

TEST_F(Story_Callers, AStageWhoseRowNamesAStoryPlaysItFirstAndSkipLeavesForTheStage) {
    // Twenty clears make stage 21 the next one, the stage whose row names adv_002.
    backend->SetCounter(GS2Data_MainStage::kClearCounter, 20);
    ASSERT_EQ(UserData::GetNextStageID(), 21);
    PlayFromHome();
    EXPECT_EQ(manager->currentSceneName, SceneName::ADV);
    // The puzzle is kept as the screen to follow while the story plays, and skip goes there.
    EXPECT_EQ(manager->nextSceneName, SceneName::PUZZLE);
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::ADV); }));
    auto* story = dynamic_cast<ADVScene*>(manager->currentScene.Get());
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->ADVC->commandDatas, *ADVReader().Read("adv_002")) << "stage 21's story";
    frames::Step(*world, 120);
    frames::Tap(*world, story->skipButton->gameObject());
    EXPECT_EQ(manager->currentSceneName, SceneName::PUZZLE);
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::PUZZLE); }));
}

TEST_F(Story_Callers, AStageWithoutAStoryGoesStraightToThePuzzle) {
    // One clear makes stage 2 the next, which has no story, so the puzzle is requested directly
    // and the ADV screen is never current.
    backend->SetCounter(GS2Data_MainStage::kClearCounter, 1);
    PlayFromHome();
    EXPECT_EQ(manager->currentSceneName, SceneName::PUZZLE);
}

// A story screen on its own, with no scene manager around it.
TEST(Story_Debug, AStandAloneStartPlaysTheDebugStoryAndStaysAtItsEnd) {
    SaveSandbox save;
    StoryAssets assets;
    assets.Script("try.txt", "END\n");
    auto world = std::make_unique<eng::World>();
    eng::World::SetCurrent(world.get());
    RegisterADVScene();
    world->CreateObject("UserData")->AddComponent<UserData>();
    auto* scene = world->Instantiate("ADVScene")->GetComponent<ADVScene>();
    // These fields are set before the first frame, so the screen finds the debug story when it
    // starts.
    scene->debugADV = true;
    scene->fileName = "try";
    world->CreateObject("ADVDebug")->AddComponent<ADVDebug>()->ADVScene = eng::HandleOf(scene);
    DebugLines log;
    // 200 frames cover reading the player record, the single END line and the 120 frames before
    // the story tries to leave.
    for (int i = 0; i < 200; ++i) {
        frames::Step(*world);
        log.Collect(world->frameCount());
    }
    EXPECT_TRUE(UserData::DataBank.has_value()) << "the player record is read first";
    EXPECT_TRUE(log.Has("1 : END,"));
    EXPECT_TRUE(log.Has("ADV END"));
    EXPECT_TRUE(save.ErrorMentions("no scene manager")) << "nowhere to go: it stays";
    // Destroyed while still current, as in the fixture.
    world.reset();
    eng::World::SetCurrent(nullptr);
}

}  // namespace
