/*
 * Checks how a stage's goals are counted down, shown and turned into a win. SetVictoryData turns a
 * table row into the checker's goals, and the goal bar holds one VictoryInfo for each, at the same
 * index. Broken blocks and cleared cell states lower the counts, and the board asks CheckVictory
 * in its ready state, so a win shows one frame after the last goal is met. The first fixture
 * reports breaks by hand or plays small boards; the second opens the real screen and shows that
 * the checker's goals decide the win, not the widgets.
 */
#include "OpenPuzzleScreen.h"
#include "PuzzleFixture.h"
#include "app/RunState.h"

#include <memory>

#include "foundation/save/UserData.h"
#include "foundation/tables/Stage.h"
#include "foundation/tables/StageVictory.h"
#include "foundation/ui/ShellUi.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"
#include "puzzle/screen/VictoryBar.h"

namespace {

// Goal rows: stage, then four (kind, id, count) triples; kinds 1 block, 2 cell state.
constexpr const char* kGoals =
    "stageID,target1,id_1,count_1,target2,id_2,count_2,target3,id_3,count_3,target4,id_4,count_4\n"
    "1,1,1,1,0,0,0,0,0,0,0,0,0\n"
    "2,1,1,3,0,0,0,1,2,4,0,0,0\n"
    "3,1,1,3,1,2,3,1,3,3,0,0,0\n"
    "4,1,1,3,1,2,3,1,3,3,2,1,2\n"
    "5,1,1,1,1,1,2,0,0,0,0,0,0\n"
    "6,1,501,2,0,0,0,0,0,0,0,0,0\n"
    "7,2,1,2,1,1,5,0,0,0,0,0,0\n"
    "8,0,0,0,0,0,0,0,0,0,0,0,0\n"
    "9,1,301,10,0,0,0,0,0,0,0,0,0\n"
    "10,1,2,0,1,1,1,0,0,0,0,0,0\n";

// The board's goals, and the goal bar showing them.
class Puzzle_VictoryChecker : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        // The test's goal table is loaded after the base set-up, and the bar is built before any
        // stage is chosen. Each later SetVictoryData therefore has to reach a bar that already
        // stands, and renew its infoList.
        StageVictory::LoadFromCsv(kGoals);
        bar = ShellUi::Node(world, nullptr, "VictoryTarget", {0, 0}, {240, 160});
        shown = BuildVictoryBar(bar, *main);
        ASSERT_NE(shown, nullptr);
        checker = &main->victoryChecker;
    }
    void TearDown() override {
        StageVictory::Release();
        PuzzleFixture::TearDown();
    }
    // Indices count real goals, not table positions: a None is skipped, so stage 2's third
    // position is index 1. A bad index throws from at() and fails the test instead of reading past
    // the list.
    const VictoryGoal& Goal(size_t i) const { return checker->goals.at(i); }
    VictoryInfo* Info(size_t i) const { return shown->infoList.at(i).Get(); }
    std::string CountShown(size_t i) const { return Info(i)->countText->text; }
    bool CountVisible(size_t i) const { return Info(i)->countText->gameObject().activeSelf(); }
    bool MarkVisible(size_t i) const { return Info(i)->clearImage->gameObject().activeSelf(); }
    // A block of that id, put at (0, 0), reported as broken.
    void Broken(int id) { checker->CheckBlock(main->CreateBlockInSlot(id, 0, 0)); }

    eng::Object* bar = nullptr;
    VictoryBar* shown = nullptr;
    VictoryChecker* checker = nullptr;
};

TEST_F(Puzzle_VictoryChecker, GoalsAreLaidOutInARowByTheirNumber) {
    struct Case {
        int stage;
        std::vector<float> xs;
        float scale;
    };
    // Each row is centred on 0, and more goals mean a smaller gap and scale: 160 apart for two,
    // 110 for three, 80 for four.
    const Case cases[] = {
        {1, {0}, 1.0f},
        // Goals in positions 1 and 3: a None in between does not stop the row.
        {2, {-80, 80}, 1.0f},
        {3, {-110, 0, 110}, 0.9f},
        {4, {-120, -40, 40, 120}, 0.73f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        checker->SetVictoryData(c.stage);
        ASSERT_EQ(checker->goals.size(), c.xs.size());
        ASSERT_EQ(shown->infoList.size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(Info(i)->gameObject().transform.position.x, c.xs[i]);
            EXPECT_FLOAT_EQ(Info(i)->gameObject().transform.scale.x, c.scale);
            EXPECT_FLOAT_EQ(Info(i)->gameObject().transform.scale.y, c.scale);
            EXPECT_EQ(Info(i)->gameObject().parent(), bar);
            EXPECT_TRUE(CountVisible(i));
            EXPECT_FALSE(MarkVisible(i));
        }
        world.Step();
    }
    // The second widget must carry the values of the third triple (1, 2, 4), as the second one is
    // None.
    checker->SetVictoryData(2);
    EXPECT_EQ(Info(1)->target(), VictoryTarget::Block);
    EXPECT_EQ(Info(1)->targetID(), 2);
    EXPECT_EQ(CountShown(1), "4");
}

TEST_F(Puzzle_VictoryChecker, WithoutGoalsTheStageIsNeverWonByThem) {
    // Stage 8 has a row with four None goals, while 4242 has no row at all. Both leave an empty
    // list, which must not pass as "every goal cleared".
    for (int stage : {8, 4242}) {
        SCOPED_TRACE(stage);
        checker->SetVictoryData(stage);
        EXPECT_TRUE(checker->goals.empty());
        EXPECT_TRUE(shown->infoList.empty());
        EXPECT_FALSE(checker->CheckVictory());
        Broken(1);
        EXPECT_FALSE(checker->CheckVictory());
    }
    EXPECT_GE(LogsWith("has no goal row"), 1);
}

TEST_F(Puzzle_VictoryChecker, AGoalOfOneIsClearedByTheFirstBlockAndTheNextReadyFrameWins) {
    checker->SetVictoryData(1);
    // The last string is row 0. Swiping the R at (2, 1) down swaps it with the B and completes
    // three reds on that row; three breaks against a goal of one also show that the count stops at
    // 0.
    Board({"~~R~~~~~~", "RRB~~~~~~"});
    // The swipe spends the only turn, so the win and the end of the turns fall together.
    main->turnLimit = 1;
    Swipe(2, 1, 0, -1);
    Settle();
    ASSERT_EQ(main->turnLimit, 0);
    EXPECT_TRUE(Goal(0).IsClear() && Info(0)->IsClear());
    // The ready state's next frame asks: won on the last move, so cleared, not failed.
    Step();
    EXPECT_EQ(main->puzzleState, PuzzleState::CLEAR);
    EXPECT_FALSE(CountVisible(0));
    EXPECT_TRUE(MarkVisible(0));
}

TEST_F(Puzzle_VictoryChecker, CountsAreNumbersThatStopAtTheClear) {
    checker->SetVictoryData(3);
    for (int i = 0; i < 2; ++i) Broken(1);
    // 3 - 2 = 1, in the goal and in its text alike.
    EXPECT_EQ(Goal(0).count, 1);
    EXPECT_EQ(CountShown(0), "1");
    Broken(1);
    EXPECT_TRUE(Goal(0).IsClear() && Info(0)->IsClear());
    // A cleared goal takes no more: the count stays at 0 and the mark stays shown.
    Broken(1);
    EXPECT_EQ(Goal(0).count, 0);
    EXPECT_TRUE(MarkVisible(0));
    // Other ids and other goals are untouched; the win needs every goal.
    Broken(4);
    EXPECT_EQ(Goal(1).count, 3);
    EXPECT_FALSE(checker->CheckVictory());
    // Goal 1 is already cleared; three 2s clear goal 2, and two 3s leave goal 3 at 1, so one more
    // 3 decides the win.
    for (int id : {2, 2, 2, 3, 3}) Broken(id);
    EXPECT_FALSE(checker->CheckVictory());
    Broken(3);
    EXPECT_TRUE(checker->CheckVictory());
}

TEST_F(Puzzle_VictoryChecker, ASecondGoalOfTheSameKindAndIdCountsOnceTheFirstIsCleared) {
    checker->SetVictoryData(5);
    // One break pays into one goal only, the first that is still open. The second goal therefore
    // stays at 2 here, and it takes 1 + 2 = 3 breaks to clear both.
    Broken(1);
    EXPECT_TRUE(Goal(0).IsClear() && Info(0)->IsClear());
    EXPECT_EQ(Goal(1).count, 2);
    Broken(1);
    Broken(1);
    EXPECT_TRUE(Goal(1).IsClear() && Info(1)->IsClear());
    EXPECT_TRUE(checker->CheckVictory());
}

TEST_F(Puzzle_VictoryChecker, ADowngradingBlockShowsItsFirstFormAndCountsAsItLeaves) {
    checker->SetVictoryData(6);
    // Box 503 turns into 502, then 501; the goal names the last form.
    ASSERT_NE(Info(0)->blockImage->sprite, nullptr);
    // The goal counts id 501 but shows the lv3 picture, the form in which the box first stands on
    // the board.
    EXPECT_EQ(Info(0)->IconPath(VictoryTarget::Block, 501), "Blocks/block_box_lv3");
    EXPECT_EQ(Info(0)->IconPath(VictoryTarget::Slot, kIceID), "Slots/slot_ice");
    // 503 and 502 are not the goal's id, so the box counts once, at its last form, and not once
    // for every hit: 2, 2, then 1.
    Broken(503);
    Broken(502);
    EXPECT_EQ(Goal(0).count, 2);
    Broken(501);
    EXPECT_EQ(Goal(0).count, 1);
}

TEST_F(Puzzle_VictoryChecker, CellStateGoalsCountClearedStatesAndTheSpreadUpdateTouchesBlockGoalsOnly) {
    // Goal 1: ice (state 1) x2; goal 2: red blocks (id 1) x5.
    checker->SetVictoryData(7);
    Board({}, {"i~~~~~~~~"});
    // (1, 0) carries no ice, so reporting it changes nothing; (0, 0) does, and takes the count
    // from 2 to 1.
    checker->CheckSlot(main->SlotAt(1, 0));
    EXPECT_EQ(Goal(0).count, 2);
    checker->CheckSlot(main->SlotAt(0, 0));
    EXPECT_EQ(Goal(0).count, 1);
    // Both goals use id 1, so only the kind keeps them apart. The update sets the count and does
    // not add to it: 5 becomes 9, not 14.
    checker->VictoryInfoUpdate(1, 9);
    EXPECT_EQ(Goal(0).count, 1);
    EXPECT_EQ(Goal(1).count, 9);
    EXPECT_EQ(CountShown(1), "9");
}

TEST_F(Puzzle_VictoryChecker, AMatchOnIceCountsTheIceAndTheBlocksThatBrokeWithIt) {
    // Goal 1: ice x2; goal 2: red blocks x5.
    checker->SetVictoryData(7);
    // The ice lies under (0, 0) and (1, 0), two of the three cells that match. The ice goal goes 2
    // - 2 = 0 and the red goal 5 - 3 = 2, which still holds back the win.
    Board({"~~R~~~~~~", "RRB~~~~~~"}, {"~~~~~~~~~", "ii~~~~~~~"});
    Swipe(2, 1, 0, -1);
    Settle();
    EXPECT_TRUE(Goal(0).IsClear() && Info(0)->IsClear());
    EXPECT_EQ(Goal(1).count, 2);
    EXPECT_FALSE(checker->CheckVictory());
}

TEST_F(Puzzle_VictoryChecker, ASpreadingGoalJumpsToTheBoardsCountAndClearsOnlyByBreaking) {
    checker->SetVictoryData(9);
    // The spreading effect grows into (0, 1) and counts the jellies standing on the board for
    // their goal.
    Board({"~S~~~~~~~", "SS~~~~~~~"});
    // Three jellies stand on the board and the effect adds a fourth, so the count drops from the
    // table's 10 to 4 although nothing broke.
    main->ApplyBlockEffect(main->BlockAt(0, 0));
    EXPECT_EQ(IdAt(0, 1), 301);
    EXPECT_EQ(CountShown(0), "4");
    // An update down to 1 leaves the goal open; the break that follows takes the last one.
    checker->VictoryInfoUpdate(301, 1);
    EXPECT_FALSE(Goal(0).IsClear() || Info(0)->IsClear());
    Broken(301);
    EXPECT_TRUE(Goal(0).IsClear() && Info(0)->IsClear());
    // Cleared stays cleared.
    checker->VictoryInfoUpdate(301, 4);
    EXPECT_TRUE(Goal(0).IsClear() && Info(0)->IsClear());
    EXPECT_EQ(Goal(0).count, 0);
}

TEST_F(Puzzle_VictoryChecker, AGoalAskingForNothingIsMetAtOnce) {
    // The first goal has a kind but a count of 0. Unlike a None it stays in the list, already
    // cleared and with a log line, and the other goal must still be met.
    checker->SetVictoryData(10);
    EXPECT_TRUE(Goal(0).IsClear() && Info(0)->IsClear());
    EXPECT_FALSE(checker->CheckVictory());
    Broken(1);
    EXPECT_TRUE(checker->CheckVictory());
    EXPECT_GE(LogsWith("counts as cleared"), 1);
}

TEST_F(Puzzle_VictoryChecker, TheCountSquashesAndComesBackToItsSize) {
    checker->SetVictoryData(3);
    Broken(1);
    eng::Transform& t = Info(0)->countText->gameObject().transform;
    // No frame has run since the break, so the squash starts within the call itself.
    EXPECT_LT(t.scale.y, 1.0f);
    float lowest = t.scale.y;
    // The lowest point falls on some frame in between, so the minimum is tracked over all twenty;
    // by the end the scale must be back at exactly 1.
    for (int i = 0; i < 20; ++i) {
        Step();
        lowest = std::min(lowest, t.scale.y);
    }
    // The squash turns back within the frame it passes 0.8.
    EXPECT_LT(lowest, 0.85f);
    EXPECT_FLOAT_EQ(t.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(t.scale.y, 1.0f);
}

}  // namespace

namespace {

// The goal bar in the real puzzle screen, on the shipped tables.
class Puzzle_GoalBar : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(world.get());
        // A fixed seed gives the same random draws on every run.
        eng::GameRng().Seed(99);
        RegisterPuzzleScene();
    }
    void TearDown() override {
        // The world goes first, so whatever its objects do while being destroyed still meets the
        // run-wide state as the test left it.
        world.reset();
        RunState::Reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            eng::Input::BeginFrame();
            world->Step();
        }
    }

    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
};

TEST_F(Puzzle_GoalBar, TheScreenShowsTheStagesGoalsAndIsWonWhenTheyAreMet) {
    PuzzleScene* scene = nullptr;
    OpenPuzzleScreen(
        *world, 1, [this] { Step(); }, scene);
    ASSERT_NE(scene, nullptr);
    PuzzleMain* main = scene->puzzleMain.Get();
    PuzzleSceneUI* ui = scene->ui.Get();
    // The help-item step holds the board in LOADING for 0.7 s and a frame.
    for (int i = 0; i < 120 && !main->CheckPuzzleState(PuzzleState::READY); ++i) Step();
    // 0.7 s is about 42 frames, so the 120 allowed above leave ample room, and a board that never
    // gets ready fails here instead of looping on.
    ASSERT_EQ(main->puzzleState, PuzzleState::READY);

    auto* bar = ui->victoryTransform->GetComponent<VictoryBar>();
    ASSERT_NE(bar, nullptr);
    const VictoryData* row = StageVictory::GetData(1);
    ASSERT_NE(row, nullptr);
    size_t goals = 0;
    // The expected number comes from the shipped row itself, so the test still holds if stage 1
    // gains or loses a goal.
    for (VictoryTarget t : {row->target1, row->target2, row->target3, row->target4}) goals += t != VictoryTarget::None;
    ASSERT_EQ(main->victoryChecker.goals.size(), goals);
    ASSERT_EQ(bar->infoList.size(), goals);
    // Guards infoList[0] below. Comparing that widget with id_1 also needs a goal in the row's
    // first position, since a None there would move a later goal to index 0.
    ASSERT_GT(goals, 0u);
    VictoryInfo* first = bar->infoList[0].Get();
    EXPECT_EQ(first->targetID(), row->id_1);
    EXPECT_EQ(first->countText->text, std::to_string(row->count_1));
    EXPECT_NE(first->blockImage->sprite, nullptr);

    // The widgets only show: clearing them wins nothing.
    for (auto& info : bar->infoList) info->SetCount(0);
    // This frame gives the ready board its chance to ask for the win, with every widget at 0 but
    // the goals still open.
    Step();
    EXPECT_FALSE(main->CheckPuzzleState(PuzzleState::CLEAR));
    for (VictoryGoal& goal : main->victoryChecker.goals) {
        EXPECT_FALSE(main->CheckPuzzleState(PuzzleState::CLEAR));
        // n is a copy taken at the start because IsTarget lowers goal.count; counting up against
        // the live value would stop halfway, after 5 of 10.
        for (int n = goal.count; n > 0; --n) goal.IsTarget(goal.targetID);
    }
    // No frame ran while the goals were met, so the state could not change until now; this one
    // step must carry the win to both the board and the scene.
    Step();
    EXPECT_EQ(main->puzzleState, PuzzleState::CLEAR);
    EXPECT_EQ(scene->gameState, GameState::CLEAR);
}

}  // namespace
