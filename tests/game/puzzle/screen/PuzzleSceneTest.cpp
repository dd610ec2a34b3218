/*
 * Tests the whole puzzle screen, from set-up through play, pause and dialogs to clear, game over
 * and the switch to a hell stage. Most tests open the real template on a stage, force the board
 * into a state and step frames until the scene answers; the scene's own game state, separate from
 * the board's, decides whether the board is stepped. Each frame handles input before the world
 * moves. Stage rows, user flags and the assets root are shared static state, so they are set
 * before a screen opens, and the world can be replaced within a test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "CapturedLog.h"
#include "OpenPuzzleScreen.h"
#include "PuzzleEndings.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "foundation/ui/ConfirmModal.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "puzzle/board/PuzzleBonusBlocks.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/dialogs/PuzzleClearModal.h"
#include "puzzle/dialogs/PuzzleGameOverModal.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/PuzzleStandInDialog.h"

namespace {

// The real screen template on the shipped tables and stage files, its set-up run as the scene
// change runs it; or, for the hell switch, the whole shell started on the puzzle.
class Puzzle_Scene : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(world.get());
        // A fixed seed makes the randomly filled boards the same on every run.
        eng::GameRng().Seed(4242);
        RegisterPuzzleScene();
    }
    void TearDown() override {
        // The world goes first, so that nothing in it is still alive when the shared run state is
        // reset.
        world.reset();
        RunState::Reset();
    }

    // Input posted before the call is dispatched first and the world steps after it, so a press is
    // already known to the objects updated in the same frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Input::BeginFrame();
            eng::EventSystem::Process(*world);
            world->Step();
        }
    }
    void Open(int stage) {
        // The helper is handed this fixture's step, so frames spent while opening also process
        // input. It sets the scene pointer, and the board and HUD pointers are taken from that
        // scene. A failed assertion here leaves only this method, not the test that called it.
        OpenPuzzleScreen(
            *world, stage, [this] { Step(); }, scene);
        ASSERT_NE(scene, nullptr);
        main = scene->puzzleMain.Get();
        ui = scene->ui.Get();
    }
    // Opens stage 1 and steps into play.
    void Play() {
        Open(1);
        // The help-item step holds the board in LOADING for 0.7 s and a frame.
        for (int i = 0; i < 120 && !main->CheckPuzzleState(PuzzleState::READY); ++i) Step();
        ASSERT_EQ(scene->gameState, GameState::PLAY);
        ASSERT_EQ(main->puzzleState, PuzzleState::READY);
    }
    void SwipeDown(int x, int y) {
        // Press and release go into separate frames. The release is one block size further along
        // y, which grows downwards on the canvas, while board rows count upwards from 0 at the
        // bottom.
        eng::Vec2 from = PuzzleLayout::CellCanvas(x, y);
        eng::Input::PointerDown(from);
        Step();
        eng::Input::PointerUp(from + eng::Vec2{0, PuzzleLayout::kBlockSize});
        Step();
    }
    static bool Shown(const eng::Handle<eng::Object>& o) { return o && o->activeInHierarchy(); }
    PuzzleStandInDialog* Dialog(const eng::Handle<eng::Object>& o) const {
        return o->GetComponent<PuzzleStandInDialog>();
    }
    static int LogsWith(const std::string& part) {
        int n = 0;
        for (const std::string& line : Loggeer::logList) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    CapturedLog log;
    // Held by pointer so a test can replace it. The raw pointers below belong to objects inside it
    // and are stale after a replacement until a stage is opened again.
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    PuzzleScene* scene = nullptr;
    PuzzleMain* main = nullptr;
    PuzzleSceneUI* ui = nullptr;
};

TEST_F(Puzzle_Scene, SetUpGoesFromLoadingToReadyAndPlaysTheNextFrame) {
    scene = world->Instantiate("PuzzleScene")->GetComponent<PuzzleScene>();
    EXPECT_EQ(scene->gameState, GameState::NONE);
    EXPECT_EQ(scene->StageDataID, -1);
    // The set-up reads the stage from this field, so it has to be filled before the routine
    // starts.
    scene->StageDataID = 1;
    // Starting the routine runs it up to its first wait, which is why LOADING can be checked
    // without stepping a frame.
    eng::RoutineHandle start = scene->StartRoutine(scene->SceneStart());
    EXPECT_EQ(scene->gameState, GameState::LOADING);
    for (int i = 0; i < 2000 && start.IsRunning(); ++i) Step();
    EXPECT_EQ(scene->gameState, GameState::LOADING) << "still under the cover";
    // The finished routine alone leaves the scene in LOADING. This call, made by hand here in
    // place of the scene change, moves it to READY, and the next frame to PLAY.
    scene->Initialize();
    EXPECT_TRUE(scene->IsInitialized());
    EXPECT_EQ(scene->gameState, GameState::READY);
    Step();
    EXPECT_EQ(scene->gameState, GameState::PLAY);

    PuzzleMain* m = scene->puzzleMain.Get();
    EXPECT_EQ(m->stageID, 1);
    EXPECT_EQ(m->turnLimit, Stage::GetData(1)->turnLimit);
    EXPECT_EQ(scene->ui->turnText->text, std::to_string(m->turnLimit));
    EXPECT_EQ(scene->ui->stageText->text, "LEVEL 1") << "the word of the level dialogs";
    EXPECT_EQ(scene->ui->starBorder, Stage::GetData(1)->starBorder);
}

TEST_F(Puzzle_Scene, AStageOfExactlyTenTurnsWarnsAtOnce) {
    // Replaces the stage table before the screen opens, with a single row whose turn limit is
    // exactly the number that sets off the warning.
    Stage::LoadFromCsv(
        "stageID,stageNameKey,puzzleDataFile,generateDataKey,turnLimit,starBorder,bgm_file,backGroundFile,"
        "charaAnimKey,clearRewardKey,ADVFileName\n"
        "1,AREA_01,stage_001,gen_4colors,10,6000,bgm_02,bg_shrine,chara_kao,Stage_1,\n");
    Open(1);
    EXPECT_EQ(ui->turnText->text, "10");
    // The warning waits 0.2 s before it shows, which is 12 frames.
    Step(12);
    EXPECT_TRUE(Shown(ui->turnStirUpObj));
    EXPECT_TRUE(Shown(ui->turnStirUpScreenObj));
    // Moves are still taken while it shows: the banner keeps off the board and its frame.
    const eng::Rect banner = ui->turnStirUpObj->WorldRect();
    const eng::Rect board = main->gameObject().WorldRect();
    const float frame = 26;
    // y grows downwards, so the banner's lower edge must be a smaller number than the board's top
    // edge less its 26-unit frame.
    EXPECT_LT(banner.y + banner.h, board.y - frame) << "the banner ends above the board";
}

TEST_F(Puzzle_Scene, ThePuzzleIsNotSteppedWhilePausedAndGoesOnWhereItStopped) {
    Play();
    // R R B on the bottom row with an R above the B: swiping it down makes a line of three.
    main->CreateBlockInSlot(1, 0, 0);
    main->CreateBlockInSlot(1, 1, 0);
    main->CreateBlockInSlot(2, 2, 0);
    main->CreateBlockInSlot(1, 2, 1);
    SwipeDown(2, 1);
    ASSERT_EQ(main->puzzleState, PuzzleState::SWAP);

    scene->OnSettingButton();
    EXPECT_EQ(scene->gameState, GameState::POUSE);
    EXPECT_TRUE(Dialog(ui->settingModal)->IsOpen());
    // A second is ample for the swap's motion to end. The blocks animate themselves and come to
    // rest, but the board's state changes only when the scene steps it, so it stays in SWAP.
    Step(60);
    EXPECT_EQ(main->puzzleState, PuzzleState::SWAP) << "the engine stands still";
    EXPECT_FALSE(main->IsBlockMoving()) << "the blocks' own motion runs on";
    EXPECT_EQ(main->score, 0);
    scene->OnDebugButton();
    EXPECT_FALSE(ui->debugModal->activeSelf()) << "the buttons act only during play";

    scene->CloseDialog();
    EXPECT_FALSE(Dialog(ui->settingModal)->IsOpen());
    EXPECT_EQ(scene->gameState, GameState::PLAY);
    // The first frame after the pause takes up the waiting swap and finds the line; the score
    // comes with the deletion one frame later.
    Step();
    EXPECT_EQ(main->puzzleState, PuzzleState::DELETE);
    Step();
    EXPECT_GT(main->score, 0);
}

TEST_F(Puzzle_Scene, APressOnADialogOverTheBoardNeverReachesTheBoard) {
    Play();
    // R R B on the bottom row with an R above the B: swiping it down makes a line of three.
    main->CreateBlockInSlot(1, 0, 0);
    main->CreateBlockInSlot(1, 1, 0);
    main->CreateBlockInSlot(2, 2, 0);
    main->CreateBlockInSlot(1, 2, 1);
    // The fixture registers only the puzzle screen's template, so this one has to be added before
    // it can be instantiated.
    RegisterConfirmModalTemplate();
    auto* dialog = world->Instantiate("ConfirmModal", &scene->gameObject())->GetComponent<ConfirmModal>();
    ASSERT_NE(dialog, nullptr);
    dialog->Open();
    // The dialog gets half a second to open. The scene stays in PLAY, so what keeps the swipe off
    // the board must be the input routing and not a pause.
    Step(30);
    ASSERT_EQ(scene->gameState, GameState::PLAY) << "the board plays on under the dialog";

    SwipeDown(2, 1);
    Step();
    EXPECT_EQ(main->puzzleState, PuzzleState::READY) << "the dialog took the swipe";
    // The R is still in the upper cell, so nothing was swapped and set back in the meantime.
    EXPECT_EQ(main->BlockAt(2, 1)->GetBlockID(), 1);
    // Pressed on the dialog, released on the board once the dialog is gone: still the dialog's.
    eng::Vec2 from = PuzzleLayout::CellCanvas(2, 1);
    // The press belongs to whatever it landed on. Hiding the dialog between press and release must
    // not turn the release into a swipe of the board.
    eng::Input::PointerDown(from);
    Step();
    dialog->gameObject().SetActive(false);
    eng::Input::PointerUp(from + eng::Vec2{0, PuzzleLayout::kBlockSize});
    Step(2);
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);

    // The same swipe on the same blocks now works, which proves that the board could have taken
    // the earlier ones.
    SwipeDown(2, 1);
    EXPECT_EQ(main->puzzleState, PuzzleState::SWAP) << "without the dialog the board takes it";
}

TEST_F(Puzzle_Scene, ClearShowsTheTurnBonusFirstAndTheDialogASecondAndAHalfAfterIt) {
    Play();
    // Won on the last turn: the bonus places no rocket, waits its second before firing, and ends
    // with a break pass that breaks nothing.
    main->turnLimit = 0;
    MeetAllGoals(*main);
    // Switched on by hand, since no warning ran here, to see that the ending hides it.
    ui->turnStirUpScreenObj->SetActive(true);
    Step();
    // Taken after the step in which the board turned to CLEAR, so the waits below are counted from
    // that frame.
    const uint64_t cleared = world->frameCount();
    EXPECT_EQ(main->puzzleState, PuzzleState::CLEAR);
    EXPECT_EQ(scene->gameState, GameState::CLEAR);
    EXPECT_FALSE(ui->settingButton->interactable);
    scene->OnSettingButton();
    EXPECT_EQ(scene->gameState, GameState::CLEAR) << "no dialog can send an ending back to play";

    eng::Object* clear = ui->puzzleClearModal.Get();
    ASSERT_NE(clear->GetComponent<PuzzleClearModal>(), nullptr) << "the clear dialog, not a stand-in";
    while (!clear->activeSelf() && world->frameCount() < cleared + 400) Step();
    // With no turns left the bonus is nothing but its delay before firing, so it ends that many
    // seconds times 60 frames after the clear. The dialog must follow 90 frames, or 1.5 s, later.
    const uint64_t bonusEnd = cleared + static_cast<uint64_t>(PuzzleBonusBlocks::kClearBonusFireDelay * 60);
    EXPECT_EQ(world->frameCount() - bonusEnd, 90u) << "1.5 s after the bonus";
    EXPECT_FALSE(Shown(ui->turnStirUpScreenObj));
    EXPECT_EQ(LogsWith("PuzzleClearModal: stage 1 cleared"), 1);
    // Two more seconds would show a second run of the ending as a second log line.
    Step(120);
    EXPECT_EQ(LogsWith("PuzzleClearModal: stage 1 cleared"), 1) << "the sequence runs once";
}

TEST_F(Puzzle_Scene, TheClearBonusTellsThatHoldingSpeedsItUp) {
    Play();
    // Two turns left give the bonus rockets to place, unlike a win on the last turn, so there is
    // something to speed up.
    main->turnLimit = 2;
    MeetAllGoals(*main);
    Step();
    ASSERT_EQ(main->puzzleState, PuzzleState::CLEAR);
    EXPECT_TRUE(Shown(ui->clearBonusHint)) << "turns left become rockets; the screen says holding speeds them up";
    eng::Object* clear = ui->puzzleClearModal.Get();
    // The bonus has no fixed length here, so the loop waits for the dialog, for 1200 frames or 20
    // s at most.
    for (int i = 0; i < 1200 && !clear->activeSelf(); ++i) Step();
    ASSERT_TRUE(clear->activeSelf());
    EXPECT_FALSE(Shown(ui->clearBonusHint)) << "gone once the bonus has run";
}

TEST_F(Puzzle_Scene, GameOverHidesTheHellEffectAndTheWarningTintBeforeItsDialog) {
    struct Case {
        const char* name;
        PuzzleState ending;
    };
    for (Case c : {Case{"no turns left", PuzzleState::FAILED}, Case{"no move left", PuzzleState::FAILED_FATAL}}) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched screen, so the fixture's own steps are repeated by hand.
        // The new world must exist before SetUp, which makes it the current one.
        TearDown();
        world = std::make_unique<eng::World>();
        SetUp();
        // Set after the reset in SetUp and before the screen opens, because the hell effect is
        // shown from the set-up on.
        UserData::hellStageFlag = true;
        Play();
        EXPECT_TRUE(Shown(ui->hellEffectObj)) << "shown for the whole hell stage";
        EXPECT_TRUE(Shown(ui->hellStartEffectObj)) << "shown when play starts";
        ui->turnStirUpScreenObj->SetActive(true);
        // The two endings are reached in different ways, by running out of turns or by a board
        // without a possible swap, but must lead to the same dialog after the same wait.
        if (c.ending == PuzzleState::FAILED) {
            main->turnLimit = 0;
        } else {
            LeaveNoMove(*main);
        }
        Step();
        EXPECT_EQ(main->puzzleState, c.ending);
        EXPECT_EQ(scene->gameState, GameState::GAMEOVER);
        eng::Object* over = ui->puzzleGameOverModal.Get();
        ASSERT_NE(over->GetComponent<PuzzleGameOverModal>(), nullptr) << "the game-over dialog, not a stand-in";
        // 29 frames and one more make 30, or 0.5 s. The effect is still there in the last frame
        // before the dialog and goes in the frame the dialog comes.
        Step(29);
        EXPECT_FALSE(over->activeSelf());
        EXPECT_TRUE(Shown(ui->hellEffectObj));
        Step(1);
        EXPECT_TRUE(over->activeSelf()) << "0.5 s after the end";
        EXPECT_FALSE(Shown(ui->hellEffectObj));
        EXPECT_FALSE(Shown(ui->turnStirUpScreenObj));
        EXPECT_FALSE(over->GetComponent<PuzzleGameOverModal>()->isReturnGame) << "a hell stage has no continue";
        EXPECT_EQ(LogsWith("PuzzleGameOverModal: stage 1 failed"), 1);
    }
}

// A scene manager that never starts up: it only takes screen changes and shows toasts.
struct ChangesOnlySceneManager : SceneManager {
    void Start() override {}
};

// A copy of the shipped tables and boards in a folder of its own, with one more board file;
// the assets root points there while it lives.
class AssetsWithBoard {
public:
    // The old root is remembered before it is replaced, and the copies are taken from it. The
    // process ID in the folder's name keeps test processes running side by side apart, and the
    // first removal clears what an earlier run with the same ID left. The stream is a temporary,
    // so the board file is closed and complete at the end of its statement.
    AssetsWithBoard(const std::string& name, const std::string& text)
        : saved_(eng::AssetsRoot()),
          root_(std::filesystem::temp_directory_path() / ("puzzle-assets-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        for (const char* folder : {"CsvData", "StageData"})
            std::filesystem::copy(saved_ / folder, root_ / folder, std::filesystem::copy_options::recursive);
        std::ofstream(root_ / "StageData" / (name + ".txt")) << text;
        eng::SetAssetsRoot(root_);
    }
    // The root is set back before the folder goes, so it never points at a deleted place. The
    // error code overload reports a failed removal without throwing, which a destructor must not
    // do.
    ~AssetsWithBoard() {
        eng::SetAssetsRoot(saved_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path saved_, root_;
};

TEST_F(Puzzle_Scene, AStageThatCannotBeSetUpGoesHomeWithAMessage) {
    // Stage 7's board file fills no cell (every line broken); stage 8's file is missing; stage
    // 54321 has no row.
    AssetsWithBoard assets("stage_unreadable", "a,b\n9,9,1,-1\n0,0\n");
    Stage::LoadFromCsv(
        "stageID,stageNameKey,puzzleDataFile,generateDataKey,turnLimit,starBorder,bgm_file,backGroundFile,"
        "charaAnimKey,clearRewardKey,ADVFileName\n"
        "7,AREA_01,stage_unreadable,gen_4colors,20,6000,,bg_shrine,chara_kao,Stage_7,\n"
        "8,AREA_01,no_such_board,gen_4colors,20,6000,,bg_shrine,chara_kao,Stage_8,\n");
    // The home screen's stand-in to go to; the placeholders replace the puzzle screen's template.
    RegisterShellTemplates();
    // Must follow the shell's templates: registered the other way round, the placeholder would
    // stand where the real puzzle screen is wanted.
    RegisterPuzzleScene();
    for (int stage : {7, 8, 54321}) {
        SCOPED_TRACE(stage);
        world = std::make_unique<eng::World>();
        eng::World::SetCurrent(world.get());
        // The manager is created in the new world before the stage opens, so it is there when the
        // failed set-up asks for the home screen.
        auto* manager = world->CreateObject("SceneManager")->AddComponent<ChangesOnlySceneManager>();
        std::vector<std::string> toasts;
        manager->popupText = [&](const std::string& text) { toasts.push_back(text); };
        // Cleared for each stage, so exactly one error has to come from this one.
        log.lines.clear();
        Open(stage);
        for (int i = 0; i < 120 && manager->currentSceneName != SceneName::HOME; ++i) Step();
        EXPECT_EQ(manager->currentSceneName, SceneName::HOME) << "not left waiting in LOADING";
        EXPECT_NE(scene->gameState, GameState::PLAY);
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0], Localize::GetText(PuzzleScene::kStageNotLoadedKey));
        EXPECT_FALSE(toasts[0].empty());
        // A lookup that gave back the key itself would pass the two checks above, so the text is
        // also compared with the key.
        EXPECT_NE(toasts[0], PuzzleScene::kStageNotLoadedKey) << "the table has the text";
        EXPECT_EQ(log.ErrorsWith("the stage was not set up"), 1);
        // The manager's toast hook refers to this round's local list, so the world has to go
        // before the list does.
        world.reset();
    }
}

TEST_F(Puzzle_Scene, AHellBlockPausesAtOnceAndTheSameStageReloadsAsItsHellVariant) {
    world.reset();
    world = std::make_unique<eng::World>();
    // Keeps the user data created below away from the real save. As a local it ends before
    // TearDown runs, so the test destroys the world itself in its last line.
    SaveSandbox sandbox;
    eng::World::SetCurrent(world.get());
    RegisterShellTemplates();
    RegisterPuzzleScene();
    world->CreateObject("UserData")->AddComponent<UserData>();
    SceneManager* manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
    // The start scene and stage are set before the first step, because the manager acts on them
    // when it starts up.
    manager->startSceneName = SceneName::PUZZLE;
    manager->startStageID = 3;
    // Asked anew each time, since the screen is replaced during the test. The cast gives null
    // while there is no scene or a different one, so callers check it first.
    auto current = [&] { return dynamic_cast<PuzzleScene*>(manager->currentScene.Get()); };
    for (int i = 0; i < 1200 && !(current() && current()->gameState == GameState::PLAY); ++i) Step();
    PuzzleScene* first = current();
    ASSERT_NE(first, nullptr);
    // The first screen is destroyed by the reload, and only a handle can tell when that has
    // happened.
    eng::Handle<PuzzleScene> firstScreen = eng::HandleOf(first);
    ASSERT_EQ(first->puzzleMain->stageID, 3);
    EXPECT_FALSE(Shown(first->ui->hellEffectObj));

    std::string gimmick;
    // Set before the state change, so that the name of the requested gimmick is caught here.
    first->hooks.applyGimmick = [&](const std::string& name) { gimmick = name; };
    first->puzzleMain->ChangePuzzleState(PuzzleState::HELL);
    Step();
    EXPECT_EQ(first->gameState, GameState::POUSE);
    EXPECT_TRUE(UserData::hellStageFlag);
    EXPECT_EQ(gimmick, "Gimmick_Kao2Hell");
    // The step above was the one that paused. From there 389 frames and one more make 390, which
    // is 6.5 s.
    Step(389);
    EXPECT_FALSE(manager->isSceneLoading);
    Step(1);
    EXPECT_TRUE(manager->isSceneLoading) << "6.5 s later the screen is rebuilt";

    // Waiting only for a current screen would end at once on the old one, so the loop also waits
    // until the first screen is gone.
    for (int i = 0; i < 1200 && (firstScreen || !current()); ++i) Step();
    PuzzleScene* second = current();
    ASSERT_NE(second, nullptr);
    // Checked before the loop below waits for PLAY, so the effect has to be there while the stage
    // is still being set up.
    EXPECT_TRUE(Shown(second->ui->hellEffectObj)) << "from the start of the set-up";
    for (int i = 0; i < 1200 && second->gameState != GameState::PLAY; ++i) Step();
    EXPECT_EQ(second->puzzleMain->stageID, 3) << "the same stage";
    EXPECT_TRUE(Shown(second->ui->hellStartEffectObj));
    // Destroys the user data while the save sandbox is still in force.
    world.reset();
}

}  // namespace
