/*
 * Checks how presses and releases on the canvas turn into swaps, taps and combinations, and what
 * each costs in turns. A gesture is read as a direction from its drag; a swipe then moves two
 * blocks through the swap state, and a swap without a match is taken back free of charge. Tapped
 * specials go straight to the delete state, while two specials that combine pass through NONE
 * during their spiral. Canvas y grows downward but board y grows upward, so an upward swipe has a
 * negative drag and a positive dy.
 */
#include "PuzzleFixture.h"
#include "input/Input.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/screen/PuzzleEffectController.h"

namespace {

class Puzzle_Swap : public PuzzleFixture {
protected:
    // Holds only while no turn has been spent, as it compares with the full 20. A test that plays
    // a turn must set turnLimit back before using it again.
    bool NothingHappened() const {
        return main->puzzleState == PuzzleState::READY && main->turnLimit == 20 && main->breakList.empty() &&
               !main->firstBlock && !main->secondBlock;
    }
};

using S = PuzzleState;

TEST_F(Puzzle_Swap, GesturesFollowTheThresholds) {
    Board({});
    // Stops the fixture's driver, so that the frames run by hand below are the ones that read the
    // input.
    driver->playing = false;
    // One frame's input as the board reads it: through the event system to its pointer target.
    auto frame = [&] {
        eng::Input::BeginFrame();
        eng::EventSystem::Process(world);
        Direction d = main->GetInput();
        main->LateUpdate();
        return d;
    };
    struct Case {
        eng::Vec2 drag;  // canvas units, y down
        Direction expected;
    };
    // Length decides first: (38, 38) is about 53.7 long and counts as stationary, like 54 itself.
    // Past the threshold the longer axis gives the direction, and on a tie such as (60, -60) the
    // horizontal one wins.
    const Case cases[] = {
        {{54, 0}, Direction::STATIONARY}, {{0, -54}, Direction::STATIONARY}, {{38, 38}, Direction::STATIONARY},
        {{60, -60}, Direction::RIGHT},    {{-60, -60}, Direction::LEFT},     {{0, -80}, Direction::UP},
        {{10, 80}, Direction::DOWN},      {{80, 10}, Direction::RIGHT},      {{-80, 0}, Direction::LEFT},
    };
    eng::Vec2 start{500, 1000};
    for (const Case& c : cases) {
        eng::Input::PointerDown(start);
        EXPECT_EQ(frame(), Direction::NONE);
        // The press gives no direction yet but is kept as the origin the release is measured from.
        EXPECT_EQ(main->firstPressPos, start);
        eng::Input::PointerUp(start + c.drag);
        EXPECT_EQ(frame(), c.expected) << c.drag.x << "," << c.drag.y;
    }
    EXPECT_EQ(frame(), Direction::NONE) << "a frame without touches";
    // A release with no press of its own on the board (pressed elsewhere) is not the board's.
    eng::Input::PointerDown({540, 100});
    EXPECT_EQ(frame(), Direction::NONE);
    eng::Input::PointerUp(start);
    EXPECT_EQ(frame(), Direction::NONE);
}

TEST_F(Puzzle_Swap, SwipesThatCannotSwapDoNothingAndCostNoTurn) {
    Board({"~.~~~~~~~", "~~~~~~~~~"});
    BlockBase* moving = main->BlockAt(5, 0);
    // Keeps the block in cell (5, 0) but draws it two cells higher with a fall order, so it counts
    // as moving while the board is READY.
    moving->SetPos(PuzzleLayout::CellLocal(5, 2));
    moving->AddOrderFall(PuzzleLayout::CellLocal(5, 0));
    struct Case {
        const char* what;
        int x, y, dx, dy;
    };
    const Case cases[] = {
        {"from an empty cell", 1, 1, 1, 0},    {"toward the board's edge", 0, 0, -1, 0},
        {"toward an empty cell", 1, 0, 0, 1},  {"from a moving block", 5, 0, 1, 0},
        {"toward a moving block", 4, 0, 1, 0},
    };
    for (const Case& c : cases) {
        Swipe(c.x, c.y, c.dx, c.dy);
        EXPECT_TRUE(NothingHappened()) << c.what;
    }
    // Outside the board.
    Press({540, 300});
    // The drag is 160 units long, enough for a swipe, so only its place can rule it out.
    Release({700, 300});
    EXPECT_TRUE(NothingHappened());
    EXPECT_EQ(main->BlockAt(0, 0)->GetPos(), PuzzleLayout::CellLocal(0, 0));
}

TEST_F(Puzzle_Swap, AReleaseAfterAHandledGestureFindsNothing) {
    Board({"~~R~", "RRB~"});
    Swipe(2, 1, 0, -1);
    Settle();
    // Read after settling, when the first swipe has already been paid for.
    int turns = main->turnLimit;
    // Released again over the same block without pressing: the start is far away.
    Release(PuzzleLayout::CellCanvas(2, 1) + eng::Vec2{0, 110});
    EXPECT_EQ(main->puzzleState, S::READY);
    EXPECT_EQ(main->turnLimit, turns);
}

TEST_F(Puzzle_Swap, ASwipeOnATapBlockIsASwapAndATapOnALockedOneDoesNothing) {
    Board({"~~~~|~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"});
    Swipe(4, 4, 1, 0);
    EXPECT_EQ(main->puzzleState, S::SWAP);
    Settle();
    // The rocket is back on its cell and no turn is gone: swiping it neither sets it off nor
    // counts as a move.
    EXPECT_EQ(IdAt(4, 4), 12);
    EXPECT_EQ(main->turnLimit, 20);

    // A rope on the cell locks the block, so the tap must leave it whole.
    main->SlotAt(4, 4)->SetSlotData(kRopeID);
    Tap(4, 4);
    EXPECT_TRUE(NothingHappened());
    EXPECT_EQ(IdAt(4, 4), 12);
}

TEST_F(Puzzle_Swap, AMatchOnlyAtTheSecondCellCounts) {
    Board({"~~R~", "RRB~"});
    // The blue goes up; the red it passes completes the line below.
    Swipe(2, 0, 0, 1);
    EXPECT_EQ(main->puzzleState, S::SWAP);
    Settle();
    // Three reds at 100, 110 and 120.
    EXPECT_EQ(main->score, 330);
    EXPECT_EQ(main->turnLimit, 19);
}

TEST_F(Puzzle_Swap, TapBlocksBreakWhenTappedUnlessSpent) {
    Board({"~~~~|~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"});
    BlockBase* rocket = main->BlockAt(4, 4);
    rocket->blockHitPoint = 0;
    Tap(4, 4);
    EXPECT_TRUE(NothingHappened()) << "a block without hit points cannot be tapped";
    Swipe(4, 4, 1, 0);
    EXPECT_TRUE(NothingHappened()) << "nor swapped";
    rocket->blockHitPoint = 1;
    Tap(4, 4);
    EXPECT_EQ(main->puzzleState, S::DELETE);
    Settle();
    EXPECT_EQ(main->turnLimit, 19);
    // The rocket and the eight other blocks of its line.
    EXPECT_EQ(checkedBlocks.size(), 9u);
}

TEST_F(Puzzle_Swap, SpecialBlocksSwipedTogetherCombine) {
    // The effects must be loaded before the first swipe, because each combination is checked for
    // the effect it spawns.
    world.CreateObject("Effects")->AddComponent<PuzzleEffectController>()->LoadPuzzleEffectNow();
    struct Case {
        const char* row;
        int fromX, dx;
        int combined;  // 0: an ordinary swap
    };
    // The first two cases swipe the same pair from either end and expect the same result. It
    // appears on the cell swiped toward, and the starting cell is left empty.
    const Case cases[] = {
        {"~~~|*~~~~", 3, 1, 53}, {"~~~|*~~~~", 4, -1, 53}, {"~~~-*~~~~", 3, 1, 53}, {"~~~|-~~~~", 3, 1, 13},
        {"~~~+*~~~~", 3, 1, 53}, {"~~~*+~~~~", 3, 1, 53},  {"~~~**~~~~", 3, 1, 50}, {"~~~MM~~~~", 3, 1, 54},
        {"~~~+|~~~~", 3, 1, 0},  {"~~~|+~~~~", 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row + std::string(" from ") + std::to_string(c.fromX));
        Board({c.row, "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"});
        shakes.clear();
        int secondX = c.fromX + c.dx;
        Swipe(c.fromX, 4, c.dx, 0);
        if (c.combined == 0) {
            EXPECT_EQ(main->puzzleState, S::SWAP);
            Settle();
            continue;
        }
        EXPECT_EQ(main->puzzleState, S::NONE);
        // The spiral's first step is taken at once; the 29th completes the combination.
        EXPECT_EQ(StepUntil([&] { return main->puzzleState == S::DELETE; }), 28);
        EXPECT_EQ(IdAt(secondX, 4), c.combined);
        EXPECT_EQ(IdAt(c.fromX, 4), -1);
        ASSERT_FALSE(shakes.empty());
        // Checked before Settle, and only the first shake counts, as later ones may follow.
        EXPECT_EQ(shakes.front(), BoardShakeForce::THREE);
        eng::Object* effect = main->slotStateParent->children().back().get();
        EXPECT_EQ(effect->name(), PuzzleEffectController::kCombineEffectName);
        EXPECT_EQ(effect->transform.position, PuzzleLayout::ToTransform(PuzzleLayout::CellLocal(secondX, 4)));
        Settle();
        EXPECT_EQ(main->turnLimit, 20 - 1);
        ExpectLinksHold();
        // Boards drawn by the next case do not bring the turns back, so the full count is restored
        // here.
        main->turnLimit = 20;
    }
}

TEST_F(Puzzle_Swap, TappingATapBlockDuringItsSwapBackLeavesNoDeadBlockOnTheBoard) {
    Board({"~~~~|~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"});
    Swipe(4, 4, 1, 0);
    StepUntil([&] { return main->puzzleState == S::READY; });
    // The state is READY again while the two blocks are still sliding back, and the tap has to
    // fall into that gap.
    Step(3);
    ASSERT_TRUE(main->IsBlockMoving());
    Tap(4, 4);
    // READY alone does not mean rest, so movement is tested too. The links are checked after every
    // frame, since a broken one could be hidden by the time the board settles.
    for (int i = 0; i < 600 && !(main->puzzleState == S::READY && !main->IsBlockMoving()); ++i) {
        Step();
        ExpectLinksHold();
    }
    EXPECT_EQ(main->puzzleState, S::READY);
    EXPECT_FALSE(main->IsBlockMoving());
    EXPECT_EQ(main->turnLimit, 19);
}

}  // namespace
