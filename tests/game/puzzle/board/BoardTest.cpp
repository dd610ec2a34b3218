/*
 * Plays a 9 by 9 board through the fixture's simulated pointer input and frame steps, then checks
 * the state, turns, score and links it ends with. Each test lays a small pattern, acts with Swipe
 * or Tap or sets a state directly, and lets frames run with Step, StepUntil or Settle. The
 * fixture's recorders (triggers, gauges, turnTexts, checkedBlocks) and its log show what the board
 * reported on the way. Patterns list the top row first, so the last string is row y = 0. Waits are
 * counted in frames, 60 to a second.
 */
#include "PuzzleFixture.h"
#include "foundation/save/UserData.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "puzzle/board/PuzzleBonusBlocks.h"
#include "puzzle/board/PuzzleLayout.h"

namespace {

class Puzzle_Board : public PuzzleFixture {
protected:
    // The states seen at the end of each frame, repeats dropped.
    std::vector<PuzzleState> Walk(const std::function<void()>& act, int maxFrames = 2000) {
        // Starts with the state before the act, so a walk shows where it left from as well as
        // where it ended.
        std::vector<PuzzleState> seen{main->puzzleState};
        auto note = [&] {
            if (seen.back() != main->puzzleState) seen.push_back(main->puzzleState);
        };
        act();
        note();
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            note();
            // READY alone is no proof of an end, because the walk starts there. More than two
            // states must have been seen, and the blocks must have stopped, before the walk is
            // over; otherwise maxFrames ends it.
            if (main->puzzleState == PuzzleState::READY && !main->IsBlockMoving() && seen.size() > 2) break;
        }
        return seen;
    }
    // A red line of three on the bottom row by swiping (2, 1) down.
    void ThreeInARow() { Board({"~~R~", "RRB~"}); }
};

using S = PuzzleState;

TEST_F(Puzzle_Board, AMoveWalksTheStateTableAndSpendsOneTurn) {
    ThreeInARow();
    auto walked = Walk([&] { Swipe(2, 1, 0, -1); });
    // The first DELETE breaks the line. After the fall, the second DELETE finds no new line, and
    // that is what leads on to TURN_EFFECT and the end of the turn.
    EXPECT_EQ(walked, (std::vector<PuzzleState>{S::READY, S::SWAP, S::DELETE, S::NONE, S::FALL, S::DELETE,
                                                S::TURN_EFFECT, S::NONE, S::TURN_END, S::READY}));
    EXPECT_EQ(main->turnLimit, 19);
    // Each block of the line is worth 10 more than the one before it: 100, 110 and 120 make 330,
    // the same figure the gauge receives below.
    EXPECT_EQ(main->score, 100 + 110 + 120);
    // One report for each broken block, by id; red is 1.
    EXPECT_EQ(checkedBlocks, (std::vector<int>{1, 1, 1}));
    ASSERT_FALSE(turnTexts.empty());
    EXPECT_EQ(turnTexts.back(), (std::pair<int, bool>{19, true}));
    EXPECT_EQ(triggers, (std::vector<int>{19}));
    EXPECT_EQ(gauges, (std::vector<int>{330}));
    ExpectLinksHold();
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) EXPECT_NE(IdAt(x, y), -1) << "hole left at " << x << "," << y;
}

TEST_F(Puzzle_Board, ASwapWithoutAMatchGoesBackAndCostsNoTurn) {
    Board({"~~R~~~~~~", "~YBY~~~~~"});
    std::vector<PuzzleState> seen;
    // Unlike Walk, this keeps repeats: one entry per frame, so the count of TURN_EFFECT below
    // covers every frame noted.
    auto note = [&] { seen.push_back(main->puzzleState); };
    // The pointers are kept to prove that the very same two blocks return to their cells, not just
    // blocks of equal colour.
    BlockBase* red = main->BlockAt(2, 1);
    BlockBase* blue = main->BlockAt(2, 0);
    Swipe(2, 1, 0, -1);
    ASSERT_EQ(main->puzzleState, S::SWAP);
    // The release frame and 13 more move the pair; the frame after tests the cells.
    EXPECT_EQ(StepUntil([&] {
                  note();
                  return main->puzzleState != S::SWAP;
              }),
              14);
    EXPECT_EQ(main->puzzleState, S::READY);
    // The links are back at once; the pictures take 14 frames more.
    EXPECT_EQ(main->BlockAt(2, 1), red);
    EXPECT_EQ(main->BlockAt(2, 0), blue);
    // The 1 is the frame on which the wait above ended: it already belongs to the way back, so the
    // second wait counts only the rest of the 14.
    EXPECT_EQ(1 + StepUntil([&] {
                  note();
                  return !main->IsBlockMoving();
              }),
              14);
    EXPECT_EQ(red->GetPos(), PuzzleLayout::CellLocal(2, 1));
    EXPECT_EQ(main->turnLimit, 20);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), S::TURN_EFFECT), 0) << "no turn-end effects";
    EXPECT_TRUE(main->breakList.empty());
}

TEST_F(Puzzle_Board, GoalsAreTestedBeforeTurns) {
    for (bool goalMet : {true, false}) {
        SCOPED_TRACE(goalMet ? "goal met" : "goal missed");
        ThreeInARow();
        // The swipe uses up the last turn in both rounds. With three reds broken, a goal of 3 is
        // met and a goal of 4 is not, so CLEAR at zero turns shows that the goal is looked at
        // first.
        main->turnLimit = 1;
        main->score = 0;
        triggers.clear();
        // Three reds to clear, or four.
        main->victoryChecker.goals = {VictoryGoal{VictoryTarget::Block, 1, goalMet ? 3 : 4, false}};
        Swipe(2, 1, 0, -1);
        Settle();
        // The next READY frame judges the board.
        Step();
        EXPECT_EQ(main->puzzleState, goalMet ? S::CLEAR : S::FAILED);
        EXPECT_EQ(main->turnLimit, 0);
        // The move that leaves no turns passes 0 to the events, which then do not advance.
        EXPECT_EQ(triggers, (std::vector<int>{0}));
    }
}

// Every verdict of the deadlock test in turn: a move (the reds), a shuffle (three reds, no move,
// room for a line of them), or nothing to match (all inert).
const std::vector<std::string> kAllInert(PuzzleMain::H, "nnnnnnnnn");
// No swap inside the bottom row joins three reds. For example, exchanging the first two blocks
// gives B R R B R, a pair at best.
const std::vector<std::string> kNoMoveButRoom{"#########", "#########", "#########", "#########", "#########",
                                              "#########", "#########", "#########", "RBRBR####"};

TEST_F(Puzzle_Board, TheDeadlockTestRunsOncePerEntryIntoReady) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        PuzzleState after;
        const char* logLine;
    };
    const Case cases[] = {
        {"a move", {"~~R~", "RRB~"}, S::READY, nullptr},
        {"a shuffle", kNoMoveButRoom, S::FALL, "詰んでます！！！！！！"},
        {"hopeless", kAllInert, S::FAILED_FATAL, "致命的な詰み"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.rows);
        // Counted after the board is laid, so that only the tests run by this case's frames enter
        // the difference.
        const int before = LogsWith("詰みチェック");
        Step();
        EXPECT_EQ(main->puzzleState, c.after);
        if (c.logLine) {
            EXPECT_EQ(LogsWith(c.logLine), 1);
        }
        Step(10);
        // Ten more frames in READY (no touch) test nothing more.
        if (c.after == S::READY) {
            EXPECT_EQ(LogsWith("詰みチェック") - before, 1) << "one test, one verdict logged";
        }
        // Empties the grid for the next case. Clearing the log with it lets the check for exactly
        // one logLine hold in each round.
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) main->ForcedBreakBlock(main->BlockAt(x, y));
        log.lines.clear();
    }
}

TEST_F(Puzzle_Board, TheFrameTheDeadlockTestLeftReadyStartsNothingFromItsTouch) {
    for (bool shuffle : {true, false}) {
        SCOPED_TRACE(shuffle ? "a shuffle" : "a move");
        // A swipe of two swappable blocks, pressed and released within the frame of the test: the
        // red at (0, 0) right onto the blue, or the red at (2, 1) down onto the line.
        if (shuffle)
            Board(kNoMoveButRoom);
        else
            ThreeInARow();
        eng::Vec2 at = PuzzleLayout::CellCanvas(shuffle ? 0 : 2, shuffle ? 0 : 1);
        // Press and release are both queued before the single Step, so the frame that runs the
        // deadlock test sees the whole swipe. Canvas y grows downwards while the grid's y grows
        // upwards, which is why adding a block size to y moves the pointer to the cell below.
        eng::Input::PointerDown(at);
        eng::Input::PointerUp(
            at + (shuffle ? eng::Vec2{PuzzleLayout::kBlockSize, 0} : eng::Vec2{0, PuzzleLayout::kBlockSize}));
        Step();
        if (shuffle) {
            EXPECT_EQ(main->puzzleState, S::FALL) << "the shuffle's fall, not the swipe's swap";
            // Neither block may stay picked, or the rejected swipe could still take effect once
            // the shuffle has fallen.
            EXPECT_FALSE(main->firstBlock || main->secondBlock);
        } else {
            EXPECT_EQ(main->puzzleState, S::SWAP) << "without a deadlock the same kind of swipe swaps";
        }
        Settle();
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) main->ForcedBreakBlock(main->BlockAt(x, y));
    }
}

TEST_F(Puzzle_Board, ARefillOfOneColourEndsItsCascadeAndTheRowIsLogged) {
    StageData row;
    row.stageID = 4;
    row.turnLimit = 20;
    row.generateDataKey = "gen_red";
    main->SetStageRow(row, 4, 4);
    // The one-colour list is reported as soon as the row is set, before any block is drawn from
    // it.
    EXPECT_EQ(log.ErrorsWith("draws one colour only"), 1);
    // Every refill is red: each fall makes new lines, for ever but for the bound.
    ThreeInARow();
    Swipe(2, 1, 0, -1);
    // Allows 60 frames for each permitted fall and 600 more. With the 50 falls named in the log
    // that is 50 * 60 + 600 = 3600 frames.
    Settle(PuzzleMain::kMaxCascades * 60 + 600);
    EXPECT_EQ(main->puzzleState, S::READY);
    // However many falls the cascade had, it belongs to one move and costs one turn.
    EXPECT_EQ(main->turnLimit, 19);
    EXPECT_EQ(log.ErrorsWith("the cascade still matched after 50 falls"), 1);
    ExpectLinksHold();
}

TEST_F(Puzzle_Board, HellIsFinalPendingTimersIncluded) {
    Board({"~~~~H", "~~~~~", "~~~~~", "~~~~~", "~~~~~"});
    Tap(4, 4);
    Step();
    EXPECT_EQ(main->puzzleState, S::HELL);
    Step(60);
    EXPECT_EQ(main->puzzleState, S::HELL);
    // 0.01 s is less than a frame, so the timer runs out within the five steps. HELL has to
    // withstand both the timed and the direct change.
    main->SetPuzzleStateAfterTheTime(S::FALL, 0.01);
    main->ChangePuzzleState(S::READY);
    Step(5);
    EXPECT_EQ(main->puzzleState, S::HELL);
}

TEST_F(Puzzle_Board, InTheHellStageTheHellBlockDoesNothing) {
    UserData::hellStageFlag = true;
    Board({"~~~~H", "~~~~~", "~~~~~", "~~~~~", "~~~~~"});
    Tap(4, 4);
    Settle();
    EXPECT_EQ(main->puzzleState, S::READY);
    // The tapped block is gone and the turn is spent, so the tap counts as an ordinary move.
    EXPECT_NE(IdAt(4, 4), 666);
    EXPECT_EQ(main->turnLimit, 19);
}

TEST_F(Puzzle_Board, ACascadeWaitsForBlocksStillMovingElsewhere) {
    Board({"~~~~|", "~~~~~", "~~~~~", "~~~~~", "~~~~~"});
    BlockBase* far = main->BlockAt(0, 0);
    // Only the picture is lifted to row 3; the block stays linked to cell (0, 0). The fall order
    // then keeps it moving in a column the tap at (4, 4) is not aimed at.
    far->SetPos(PuzzleLayout::CellLocal(0, 3));
    far->AddOrderFall(PuzzleLayout::CellLocal(0, 0));
    Tap(4, 4);
    int deleting = StepUntil([&] { return main->puzzleState != S::DELETE; });
    // More than 10 frames in DELETE shows that the state waited for the far block, whose order is
    // finished by the time the state changes.
    EXPECT_GT(deleting, 10);
    EXPECT_FALSE(far->IsLeftOrder());
    EXPECT_EQ(main->puzzleState, S::NONE);
    Step(2);
    EXPECT_EQ(main->puzzleState, S::FALL);
}

TEST_F(Puzzle_Board, AnItemTurnSpendsNoTurnButStillUpdatesTheGauge) {
    ThreeInARow();
    // The flag holds for one move: it stops the turn count, the turn text and the events, and is
    // down again once the board has settled.
    main->turnStop = true;
    Swipe(2, 1, 0, -1);
    Settle();
    EXPECT_EQ(main->turnLimit, 20);
    EXPECT_TRUE(turnTexts.empty());
    EXPECT_TRUE(triggers.empty());
    EXPECT_EQ(gauges, (std::vector<int>{330}));
    EXPECT_FALSE(main->turnStop);
}

TEST_F(Puzzle_Board, ATimedChangeAppliesWhenItsTimeIsUpWhateverHappenedMeanwhile) {
    Board({});
    // 0.4 s is 24 frames: nothing after 23, TURN_END on the next. The change to NONE in between
    // does not cancel the timer.
    main->SetPuzzleStateAfterTheTime(S::TURN_END, 0.4);
    main->ChangePuzzleState(S::NONE);
    Step(23);
    EXPECT_EQ(main->puzzleState, S::NONE);
    Step();
    EXPECT_EQ(main->puzzleState, S::TURN_END);
}

TEST_F(Puzzle_Board, LoadingPlacesTheHelpItemsThenGoesToReadyWithTheEventsOfTurnZero) {
    Board({});
    // With no item to place, the wait alone keeps the board in LOADING, for kHelpItemWait in
    // frames and one frame more. The limit of 120 only stops a test that hangs.
    main->ChangePuzzleState(S::LOADING);
    EXPECT_EQ(main->puzzleState, S::LOADING);
    // No help item chosen: the step's first wait, then play.
    EXPECT_EQ(StepUntil([&] { return main->puzzleState != S::LOADING; }, 120),
              static_cast<int>(PuzzleBonusBlocks::kHelpItemWait * 60) + 1);
    EXPECT_EQ(main->puzzleState, S::READY);
    EXPECT_EQ(triggers, (std::vector<int>{0}));
}

TEST_F(Puzzle_Board, TheDumpListsEveryCellWithItsCentreOnTheCanvas) {
    // The second list holds cell states in the same layout. So (0, 0) has a block on a cell of
    // state i, dumped as slot 1, and (0, 1) above it is a hole, dumped as -1 for both.
    Board({".", "~"}, {"", "i"});
    main->stageID = 7;
    auto dump = main->DumpBoard();
    EXPECT_EQ(dump["puzzleState"], "READY");
    EXPECT_EQ(dump["turnLimit"], 20);
    EXPECT_EQ(dump["stageID"], 7);
    ASSERT_EQ(dump["board"].size(), 81u);
    // Cells are listed column by column, so the index is x * 9 + y: entry 1 is (0, 1) and entry 80
    // is (8, 8).
    auto& bottomLeft = dump["board"][0];
    EXPECT_EQ(bottomLeft.dump(), R"({"x":0,"y":0,"block":5,"slot":1,"cx":100.0,"cy":1550.0})");
    auto& hole = dump["board"][1];
    EXPECT_EQ(hole["y"], 1);
    EXPECT_EQ(hole["block"], -1);
    EXPECT_EQ(hole["slot"], -1);
    // Cell centres are 110 apart: 100 + 8 * 110 = 980 across, and 1550 - 8 * 110 = 670 for the top
    // row, since the canvas counts downwards.
    EXPECT_EQ(dump["board"][80]["cx"], 980.0);
    EXPECT_EQ(dump["board"][80]["cy"], 670.0);
}

TEST_F(Puzzle_Board, TheSameSeedAndTheSameInputGiveTheSameBoard) {
    main->generateData = *StageGenerate::GetBlockData("gen_4colors");
    // Called after the new list is in place, so that the draws of both runs work from the same
    // percentages.
    main->CreateGeneratePercent();
    auto play = [&](uint64_t seed) {
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) main->ForcedBreakBlock(main->BlockAt(x, y));
        // Seeded after the old blocks are gone and before the new board is laid, so that each
        // random draw of the run starts from the same point.
        eng::GameRng().Seed(seed);
        main->score = 0;
        ThreeInARow();
        Swipe(2, 1, 0, -1);
        Settle();
        return main->DumpBoard().dump();
    };
    std::string first = play(77);
    EXPECT_EQ(play(77), first);
    EXPECT_NE(play(78), first);
}

}  // namespace
