/*
 * Runs the shell from the home screen and drives the start dialog through taps on its objects, up
 * to a whole round from home through story, puzzle and clear back to home. Taps go to the objects
 * of the current screen, and On tells when a change of screen has finished and they can be used.
 * Items and lives are changed on the service and then read into the client's data, from which the
 * dialog takes its counts. Pointers into a screen end with it, so the tests look the dialog up
 * again after each change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CapturedLog.h"
#include "FrameDriver.h"
#include "PuzzleEndings.h"
#include "app/RunState.h"
#include "backend/BackendSandbox.h"
#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_MainStage.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Stage.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/dialogs/PuzzleClearModal.h"
#include "puzzle/dialogs/PuzzleStartModal.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"

namespace {

// The whole shell started on the home screen (its placeholder, with PLAY), a new player logged
// in on the real backend client on ":memory:", played through taps.
class Puzzle_StartModal : public ::testing::Test {
protected:
    // The order matters: the run state is cleared and the world made current before anything is
    // built in it, the templates are registered before the manager is instantiated from one, and
    // the player is logged in before the home screen appears. The start scene is set before the
    // first step. The fixed seed makes the boards repeatable.
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(world.get());
        eng::GameRng().Seed(99);
        RegisterShellTemplates();
        RegisterPuzzleScene();
        ASSERT_EQ(BackendSandbox::NewPlayer(*world, backend), LoginState::SuccessNewUser);
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
        manager->startSceneName = SceneName::HOME;
        ASSERT_TRUE(StepUntil([&] { return On(SceneName::HOME); })) << "the home screen comes up";
        home = HomeDialog();
        ASSERT_NE(home, nullptr) << "the home placeholder carries the start dialog";
    }
    // The backend was built on the world and goes first; the run state is cleared last, so nothing
    // of this test is left for the next.
    void TearDown() override {
        backend.reset();
        world.reset();
        RunState::Reset();
    }

    void Step(int count = 1) { frames::Step(*world, count); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        return frames::StepUntil(*world, done, maxFrames);
    }
    // A press and release on the object's centre.
    void Tap(const eng::Object* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->activeInHierarchy()) << target->name();
        frames::Tap(*world, *target);
    }
    // Takes the dialog's own handles and checks that they are set before following them.
    template <class C>
    void Tap(const eng::Handle<C>& target) {
        ASSERT_TRUE(target);
        Tap(&target->gameObject());
    }
    // The screen is up and no change is running.
    bool On(SceneName name) const {
        // The name alone is not enough: it changes as soon as a switch is asked for, while the new
        // screen is still loading.
        return manager->currentSceneName == name && !manager->isSceneLoading && manager->currentScene;
    }
    eng::Object* HomeObject(const std::string& path) const {
        // Looks in whatever screen is current, not only home, and gives null while there is none.
        return manager->currentScene ? manager->currentScene->gameObject().Find(path) : nullptr;
    }
    PuzzleStartModal* HomeDialog() const {
        eng::Object* o = HomeObject("DialogCanvas/PuzzleStartModal");
        return o ? o->GetComponent<PuzzleStartModal>() : nullptr;
    }
    void OpenFromHome() {
        Tap(HomeObject("Panel/GoPLAY"));
        ASSERT_TRUE(home->gameObject().activeSelf());
        // Gives the opening dialog some frames before its buttons are tapped.
        Step(10);
    }
    // The label holds either the owned count or the check mark of a chosen item.
    static std::string Label(const eng::Handle<eng::Button>& toggle) {
        return toggle->gameObject().Find("Label")->GetComponent<eng::Text>()->text;
    }
    static eng::Color Tint(const eng::Handle<eng::Button>& toggle) {
        return toggle->gameObject().GetComponent<eng::Image>()->color;
    }
    static int LogsWith(const std::string& part) {
        int n = 0;
        for (const std::string& line : Loggeer::logList) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The grant changes only the service, so all data is read again before the dialog can show the
    // new count.
    void GrantAndRead(const std::string& rate, int count = 1) {
        backend->Grant(rate, count);
        backend->Run(GS2DataBank::UpdateAllData());
    }

    SaveSandbox save;
    CapturedLog log;
    // Declared before the backend, which refers to it, so that it would also be destroyed after
    // it.
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    std::optional<BackendSandbox> backend;
    SceneManager* manager = nullptr;
    // Points into the home screen and has to be looked up again whenever that screen was left and
    // built anew.
    PuzzleStartModal* home = nullptr;
};

TEST_F(Puzzle_StartModal, WithoutALifePlayRefusesAndKeepsTheDialogAndItsChoices) {
    // One bomb is needed because a toggle for an item that is not owned ignores the tap.
    GrantAndRead("Reward_bomb1");
    // Five consumed lives bring the new player to 0. The client learns of it only through the
    // update that follows.
    for (int i = 0; i < 5; ++i) backend->Run(GS2Client::LifeConsume());
    backend->Run(GS2Data_Life::UpdateLifeData());
    ASSERT_EQ(backend->Lives(), 0);
    ASSERT_FALSE(GS2Data_Life::CheckForLife());

    OpenFromHome();
    EXPECT_EQ(home->levelText->text, "LEVEL 1");
    Tap(home->helpItem2);
    // The second toggle belongs to index 1; the choice must survive the refused play below.
    ASSERT_TRUE(UserData::useHelpItem[1]);
    Tap(home->playButton);
    // Time enough for a change of screen to begin, if the tap had wrongly started one.
    Step(30);
    EXPECT_FALSE(manager->isSceneLoading);
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME) << "no life, no stage";
    EXPECT_TRUE(home->gameObject().activeSelf()) << "the dialog stays open";
    EXPECT_TRUE(UserData::useHelpItem[1]) << "with its choice";
    EXPECT_EQ(backend->Balance("bomb"), 1) << "nothing is spent";
}

TEST_F(Puzzle_StartModal, TogglesFollowTheOwnedCountsAndCloseDropsEveryChoice) {
    // One of the first item, two of the second and none of the third cover a single, a larger and
    // an empty count.
    GrantAndRead("Reward_kongousyo1");
    GrantAndRead("Reward_bomb1", 2);
    OpenFromHome();
    EXPECT_EQ(Label(home->helpItem1), "1");
    EXPECT_EQ(Label(home->helpItem2), "2");
    EXPECT_EQ(Label(home->helpItem3), "0");

    // None owned: the tap is ignored.
    Tap(home->helpItem3);
    EXPECT_FALSE(UserData::useHelpItem[2]);
    EXPECT_EQ(Label(home->helpItem3), "0");
    EXPECT_EQ(Tint(home->helpItem3), eng::Color::White());

    Tap(home->helpItem1);
    EXPECT_TRUE(UserData::useHelpItem[0]);
    EXPECT_EQ(Label(home->helpItem1), PuzzleStartModal::kCheckMark);
    EXPECT_EQ(Tint(home->helpItem1), PuzzleStartModal::kChosenTint);
    // A second tap takes the choice back, with the count read again.
    GrantAndRead("Reward_kongousyo1");
    // The grant in between raised the count from 1 to 2 while the check mark was showing, so a
    // label that only restored its old text would read 1.
    Tap(home->helpItem1);
    EXPECT_FALSE(UserData::useHelpItem[0]);
    EXPECT_EQ(Label(home->helpItem1), "2");
    EXPECT_EQ(Tint(home->helpItem1), eng::Color::White());

    // Two choices are made this time, to show that closing drops all of them and not just the
    // last.
    Tap(home->helpItem1);
    Tap(home->helpItem2);
    ASSERT_TRUE(UserData::useHelpItem[0] && UserData::useHelpItem[1]);
    Tap(home->closeButton);
    EXPECT_FALSE(UserData::useHelpItem[0] || UserData::useHelpItem[1] || UserData::useHelpItem[2]);
    ASSERT_TRUE(StepUntil([&] { return !home->gameObject().activeSelf(); }, 30)) << "closed";
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME) << "the home dialog only closes";
    EXPECT_FALSE(manager->isSceneLoading);

    // Opened again on the same screen: labels and tints must be back as well, not only the flags.
    OpenFromHome();
    EXPECT_EQ(Label(home->helpItem1), "2");
    EXPECT_EQ(Label(home->helpItem2), "2");
    EXPECT_EQ(Tint(home->helpItem1), eng::Color::White());
    EXPECT_EQ(Tint(home->helpItem2), eng::Color::White());
}

TEST_F(Puzzle_StartModal, TheRoadHomeStoryPuzzleClearAndHomeAgainAtTheNextStage) {
    OpenFromHome();
    EXPECT_EQ(home->levelText->text, "LEVEL 1");
    EXPECT_EQ(home->goalRow->children().size(), 1u) << "stage 1 has one goal";
    // The way through the story depends on this table entry, so it is checked before the tap.
    ASSERT_FALSE(Stage::GetData(1)->ADVFileName.empty());
    Tap(home->playButton);
    // Play first goes to the story and leaves the puzzle as the screen to follow, which the tap on
    // Next then brings up.
    EXPECT_EQ(manager->currentSceneName, SceneName::ADV) << "stage 1's story first";
    EXPECT_EQ(manager->nextSceneName, SceneName::PUZZLE);
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::ADV); }));
    Tap(HomeObject("Next"));
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::PUZZLE); }));

    // The manager holds the screen by its base type; a null result would mean that another screen
    // came up.
    auto* scene = dynamic_cast<PuzzleScene*>(manager->currentScene.Get());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(StepUntil([&] { return scene->gameState == GameState::PLAY; }));
    PuzzleMain* main = scene->puzzleMain.Get();
    ASSERT_EQ(main->stageID, 1);
    // Won on the last turn: no clear bonus changes the score.
    main->score = 42000;  // two stars on stage 1's border of 52700
    // Two updates are made for the two stars. The second star starts at 50% of 52700, which is
    // 26350, so 42000 is enough.
    main->UpdateStarGauge();
    main->UpdateStarGauge();
    main->turnLimit = 0;
    MeetAllGoals(*main);

    auto* clear = scene->ui->puzzleClearModal->GetComponent<PuzzleClearModal>();
    ASSERT_NE(clear, nullptr);
    // The OK button comes last, so the score, star and next level texts can be read as final.
    ASSERT_TRUE(StepUntil([&] { return clear->okButton->gameObject().activeInHierarchy(); }));
    EXPECT_EQ(clear->scoreText->text, "42000");
    EXPECT_TRUE(clear->starGaugeObj[1]->activeSelf());
    EXPECT_EQ(clear->nextStageText->text, "NEXT LEVEL 2");
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 1);
    EXPECT_EQ(LogsWith("LimitCountUp : MainStageLimit1"), 1) << "the clear counted once";

    Tap(clear->okButton);
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::HOME); }));
    EXPECT_EQ(UserData::GetNextStageID(), 2);
    // The count read above was the client's own, so it is fetched again to see that the service
    // agrees.
    backend->Run(GS2Data_MainStage::UpdateData());
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 1) << "on the service too";
    // The first home screen is gone and its dialog with it, so the pointer must be renewed before
    // the dialog is opened again.
    home = HomeDialog();
    ASSERT_NE(home, nullptr);
    OpenFromHome();
    EXPECT_EQ(home->levelText->text, "LEVEL 2");
}

TEST_F(Puzzle_StartModal, TheReplayDialogSkipsTheStoryAndItsCloseButtonGoesHome) {
    // Goes straight to the puzzle, past the home dialog and the story.
    manager->SetScene(SceneName::PUZZLE, SceneName::NONE);
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::PUZZLE); }));
    PuzzleStartModal* replay = nullptr;
    // The search includes inactive objects, because the dialog is still closed. Only one that sits
    // under a puzzle scene counts as the replay dialog.
    for (PuzzleStartModal* m : world->FindAll<PuzzleStartModal>(true))
        if (m->gameObject().GetComponentInParent<PuzzleScene>()) replay = m;
    ASSERT_NE(replay, nullptr) << "the puzzle screen carries its own start dialog";
    replay->Open();
    Step(10);
    Tap(replay->playButton);
    EXPECT_EQ(manager->currentSceneName, SceneName::PUZZLE) << "stage 1 again, without its story";
    // The screen has the same name before and after, so it is the loading check inside On that
    // makes this wait for the new one.
    ASSERT_TRUE(StepUntil([&] { return On(SceneName::PUZZLE); }));

    replay = nullptr;
    // The old screen may still be waiting for its destruction, so its dialog is left out;
    // otherwise the search could return the one about to vanish.
    for (PuzzleStartModal* m : world->FindAll<PuzzleStartModal>(true))
        if (m->gameObject().GetComponentInParent<PuzzleScene>() && !m->gameObject().IsDestroyPending()) replay = m;
    ASSERT_NE(replay, nullptr);
    replay->Open();
    Step(10);
    // On the home screen the same button only closes the dialog; here it has to leave the puzzle.
    Tap(replay->closeButton);
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
}

}  // namespace
