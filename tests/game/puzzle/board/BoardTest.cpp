#include "PuzzleFixture.h"
#include "foundation/save/UserData.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "puzzle/board/PuzzleLayout.h"

namespace {

class Puzzle_Board : public PuzzleFixture {
protected:
    // The states seen at the end of each frame, repeats dropped.
    std::vector<PuzzleState> Walk(const std::function<void()>& act, int maxFrames = 2000) {
        std::vector<PuzzleState> seen{main->puzzleState};
        auto note = [&] {
            if (seen.back() != main->puzzleState) seen.push_back(main->puzzleState);
        };
        act();
        note();
        for (int i = 0; i < maxFrames; ++i) {
            Step();
            note();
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
    EXPECT_EQ(walked, (std::vector<PuzzleState>{S::READY, S::SWAP, S::DELETE, S::NONE, S::FALL, S::DELETE,
                                                S::TURN_EFFECT, S::NONE, S::TURN_END, S::READY}));
    EXPECT_EQ(main->turnLimit, 19);
    EXPECT_EQ(main->score, 100 + 110 + 120);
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
    int turnEffects = 0;
    main->hooks.checkTurnEndEffect = [&] { ++turnEffects; };
    BlockBase* red = main->BlockAt(2, 1);
    BlockBase* blue = main->BlockAt(2, 0);
    Swipe(2, 1, 0, -1);
    ASSERT_EQ(main->puzzleState, S::SWAP);
    // The release frame and 13 more move the pair; the frame after tests the cells.
    EXPECT_EQ(StepUntil([&] { return main->puzzleState != S::SWAP; }), 14);
    EXPECT_EQ(main->puzzleState, S::READY);
    // The links are back at once; the pictures take 14 frames more.
    EXPECT_EQ(main->BlockAt(2, 1), red);
    EXPECT_EQ(main->BlockAt(2, 0), blue);
    EXPECT_EQ(1 + StepUntil([&] { return !main->IsBlockMoving(); }), 14);
    EXPECT_EQ(red->GetPos(), PuzzleLayout::CellLocal(2, 1));
    EXPECT_EQ(main->turnLimit, 20);
    EXPECT_EQ(turnEffects, 0);
    EXPECT_TRUE(main->breakList.empty());
}

TEST_F(Puzzle_Board, GoalsAreTestedBeforeTurns) {
    for (bool goalMet : {true, false}) {
        SCOPED_TRACE(goalMet ? "goal met" : "goal missed");
        ThreeInARow();
        main->turnLimit = 1;
        main->score = 0;
        triggers.clear();
        main->victoryChecker.checkVictory = [&] { return goalMet && main->score >= 330; };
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

TEST_F(Puzzle_Board, TheDeadlockTestRunsOncePerEntryIntoReady) {
    struct Case {
        int result;
        PuzzleState after;
        const char* logLine;
    };
    const Case cases[] = {
        {0, S::READY, nullptr},
        {1, S::FALL, "詰んでます！！！！！！"},
        {2, S::FAILED_FATAL, "致命的な詰み"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Board({});
        int calls = 0;
        main->hooks.checkTsumi = [&] {
            ++calls;
            return c.result;
        };
        Step();
        EXPECT_EQ(main->puzzleState, c.after);
        if (c.logLine) {
            EXPECT_EQ(LogsWith(c.logLine), 1);
        }
        Step(10);
        EXPECT_EQ(calls, 1);
        main->hooks.checkTsumi = nullptr;
        main->ChangePuzzleState(S::READY);
        Settle();
    }
}

TEST_F(Puzzle_Board, TheFrameTheDeadlockTestLeftReadyStartsNothingFromItsTouch) {
    for (int tsumi : {1, 0}) {
        SCOPED_TRACE(tsumi);
        Board({"~~~~|~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"});
        main->hooks.checkTsumi = [tsumi] { return tsumi; };
        // A tap on the rocket, pressed and released within the frame of the test.
        eng::Vec2 at = PuzzleLayout::CellCanvas(4, 4);
        eng::Input::PointerDown(at);
        eng::Input::PointerUp(at);
        Step();
        if (tsumi == 1) {
            EXPECT_EQ(main->puzzleState, S::FALL);
            EXPECT_EQ(IdAt(4, 4), 12);
        } else {
            EXPECT_EQ(main->puzzleState, S::DELETE) << "without a deadlock the same tap fires the rocket";
        }
        main->hooks.checkTsumi = nullptr;
        Settle();
    }
}

TEST_F(Puzzle_Board, HellIsFinalPendingTimersIncluded) {
    Board({"~~~~H", "~~~~~", "~~~~~", "~~~~~", "~~~~~"});
    Tap(4, 4);
    Step();
    EXPECT_EQ(main->puzzleState, S::HELL);
    Step(60);
    EXPECT_EQ(main->puzzleState, S::HELL);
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
    EXPECT_NE(IdAt(4, 4), 666);
    EXPECT_EQ(main->turnLimit, 19);
}

TEST_F(Puzzle_Board, ACascadeWaitsForBlocksStillMovingElsewhere) {
    Board({"~~~~|", "~~~~~", "~~~~~", "~~~~~", "~~~~~"});
    BlockBase* far = main->BlockAt(0, 0);
    far->SetPos(PuzzleLayout::CellLocal(0, 3));
    far->AddOrderFall(PuzzleLayout::CellLocal(0, 0));
    Tap(4, 4);
    int deleting = StepUntil([&] { return main->puzzleState != S::DELETE; });
    EXPECT_GT(deleting, 10);
    EXPECT_FALSE(far->IsLeftOrder());
    EXPECT_EQ(main->puzzleState, S::NONE);
    Step(2);
    EXPECT_EQ(main->puzzleState, S::FALL);
}

TEST_F(Puzzle_Board, AnItemTurnSpendsNoTurnButStillUpdatesTheGauge) {
    ThreeInARow();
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
    main->SetPuzzleStateAfterTheTime(S::TURN_END, 0.4);
    main->ChangePuzzleState(S::NONE);
    Step(23);
    EXPECT_EQ(main->puzzleState, S::NONE);
    Step();
    EXPECT_EQ(main->puzzleState, S::TURN_END);
}

TEST_F(Puzzle_Board, LoadingPlacesHelpItemsThroughItsHookOrGoesStraightToReady) {
    Board({});
    main->ChangePuzzleState(S::LOADING);
    EXPECT_EQ(main->puzzleState, S::READY);
    EXPECT_EQ(triggers, (std::vector<int>{0}));
    int helpers = 0;
    main->hooks.createHelpItem = [&] { ++helpers; };
    main->ChangePuzzleState(S::LOADING);
    EXPECT_EQ(main->puzzleState, S::LOADING);
    EXPECT_EQ(helpers, 1);
}

TEST_F(Puzzle_Board, TheDumpListsEveryCellWithItsCentreOnTheCanvas) {
    Board({".", "~"}, {"", "i"});
    main->stageID = 7;
    auto dump = main->DumpBoard();
    EXPECT_EQ(dump["puzzleState"], "READY");
    EXPECT_EQ(dump["turnLimit"], 20);
    EXPECT_EQ(dump["stageID"], 7);
    ASSERT_EQ(dump["board"].size(), 81u);
    auto& bottomLeft = dump["board"][0];
    EXPECT_EQ(bottomLeft.dump(), R"({"x":0,"y":0,"block":5,"slot":1,"cx":100.0,"cy":1550.0})");
    auto& hole = dump["board"][1];
    EXPECT_EQ(hole["y"], 1);
    EXPECT_EQ(hole["block"], -1);
    EXPECT_EQ(hole["slot"], -1);
    EXPECT_EQ(dump["board"][80]["cx"], 980.0);
    EXPECT_EQ(dump["board"][80]["cy"], 670.0);
}

TEST_F(Puzzle_Board, TheSameSeedAndTheSameInputGiveTheSameBoard) {
    main->generateData = *StageGenerate::GetBlockData("gen_4colors");
    main->CreateGeneratePercent();
    auto play = [&](uint64_t seed) {
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y) main->ForcedBreakBlock(main->BlockAt(x, y));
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
