/*
 * Checks the blocks a player gets as a bonus: help items paid from the wallet when a stage opens,
 * rockets made from the turns left at a clear, and the blocks given with a continue. The fixture
 * opens a stage against a fake backend whose balances and failures the tests control. The tests
 * count rockets, bombs and mirrors on the board before and after, because a stage may already hold
 * some. Timing is checked in frames, 60 to a second.
 */
#include <gtest/gtest.h>

#include <set>

#include "PuzzleEndings.h"
#include "PuzzleScreenBackendFixture.h"
#include "gamebackend/Operation.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleBonusBlocks.h"

namespace {

using gamebackend::ErrorKind;
using gamebackend::Operation;

class Puzzle_BonusBlocks : public PuzzleScreenBackendFixture {
protected:
    static bool IsRocket(int id) { return id == BlockInfo::ROW_BLOCK_ID_A || id == BlockInfo::ROW_BLOCK_ID_B; }
    // Mirrors take six ids in a row, from the base to the base plus 5.
    static bool IsMirror(int id) {
        return id >= BlockInfo::MIRROR_BLOCK_ID_BASE && id < BlockInfo::MIRROR_BLOCK_ID_BASE + 6;
    }
    // Takes a plain function pointer, so a lambda passed to it must not capture anything. Cells
    // without a block are skipped.
    int Count(bool (*what)(int)) const {
        int n = 0;
        for (int x = 0; x < PuzzleMain::W; ++x)
            for (int y = 0; y < PuzzleMain::H; ++y)
                if (BlockBase* b = main->BlockAt(x, y); b && what(b->GetBlockID())) ++n;
        return n;
    }
    int Bombs() const {
        return Count([](int id) { return id == BlockInfo::BOMB_BLOCK_ID; });
    }
    int Rockets() const { return Count(IsRocket); }
    int Mirrors() const { return Count(IsMirror); }
};

TEST_F(Puzzle_BonusBlocks, HelpItemsArePlacedOnlyAfterTheirWithdrawalSucceeded) {
    backend->Grant("Reward_kongousyo1");
    backend->Grant("Reward_magicStone1");
    // The three flags are rocket, bomb and mirror, in that order. Rocket and mirror are chosen
    // here, each with exactly one item granted above.
    UserData::useHelpItem = {true, false, true};
    Open(1);
    const int rockets = Rockets();
    const int mirrors = Mirrors();
    ASSERT_EQ(main->puzzleState, PuzzleState::LOADING);
    const uint64_t start = world->frameCount();
    ASSERT_TRUE(StepUntil([&] { return Rockets() > rockets; }, 120));
    // 0.7 s is 42 frames, counted from the end of Open.
    EXPECT_GE(world->frameCount() - start, 42u) << "0.7 s after the board is ready";
    EXPECT_EQ(backend->Balance("kongousyo"), 0) << "spent before it was placed";
    // Items come one after another: the mirror is still missing when the rocket lands, and the
    // board stays in LOADING until both are placed.
    EXPECT_EQ(Mirrors(), mirrors);
    ASSERT_TRUE(StepUntil([&] { return Mirrors() > mirrors; }, 120));
    EXPECT_EQ(backend->Balance("magicStone"), 0);
    EXPECT_EQ(main->puzzleState, PuzzleState::LOADING);
    ASSERT_TRUE(StepUntil([&] { return main->CheckPuzzleState(PuzzleState::READY); }, 120));
    EXPECT_EQ(Rockets(), rockets + 1);
    EXPECT_EQ(Mirrors(), mirrors + 1);
    // The choices are used up, so the next stage does not place them again.
    EXPECT_EQ(UserData::useHelpItem, (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(main->helpItemTarget.empty());
}

TEST_F(Puzzle_BonusBlocks, AnEmptyWalletOrARefusedWithdrawalPlacesNothing) {
    struct Case {
        const char* name;
        bool granted;
        bool refuse;
        int64_t left;
    };
    for (Case c : {Case{"empty wallet", false, false, 0}, Case{"refused", true, true, 1}}) {
        SCOPED_TRACE(c.name);
        // Builds the fixture anew inside the loop, so that each case has its own world and its own
        // wallet.
        TearDown();
        world = std::make_unique<eng::World>();
        SetUp();
        if (c.granted) backend->Grant("Reward_bomb1");
        // Fails the first withdrawal only. The bomb granted above must then still be in the
        // wallet, which is the 1 in the case's last field.
        if (c.refuse) backend->service().FailNthCall(Operation::Withdraw, 1, ErrorKind::Internal);
        UserData::useHelpItem = {false, true, false};
        // Taken before Open, so that errors of the earlier case do not count towards this one.
        const int errors = log.ErrorsWith("no Bomb is placed");
        Open(1);
        const int bombs = Bombs();
        ASSERT_TRUE(StepUntil([&] { return main->CheckPuzzleState(PuzzleState::READY); }, 240)) << "play still starts";
        EXPECT_EQ(Bombs(), bombs);
        EXPECT_EQ(backend->Balance("bomb"), c.left);
        // The choice is dropped even though nothing was placed.
        EXPECT_FALSE(UserData::useHelpItem[1]);
        EXPECT_EQ(log.ErrorsWith("no Bomb is placed") - errors, 1);
    }
}

TEST_F(Puzzle_BonusBlocks, TheTurnsLeftAtAClearBecomeRocketsThatFireTogether) {
    Play();
    main->turnLimit = 4;
    const int score = main->score;
    const int rockets = Rockets();
    MeetAllGoals(*main);
    // The step that enters CLEAR also turns the first turn into a rocket: 4 turns become 3 and the
    // score gains 300.
    Step();
    ASSERT_EQ(main->puzzleState, PuzzleState::CLEAR);
    EXPECT_EQ(main->turnLimit, 3);
    EXPECT_EQ(main->score, score + 300);
    EXPECT_EQ(Rockets(), rockets + 1);
    Step(24);
    EXPECT_EQ(main->turnLimit, 2) << "one rocket every 0.4 s";
    // Two more intervals of 24 frames use the last two turns, and four rockets at 300 each make
    // 1200.
    Step(48);
    EXPECT_EQ(main->turnLimit, 0);
    EXPECT_EQ(main->score, score + 1200);
    EXPECT_EQ(ui->turnText->text, "0");
    EXPECT_EQ(Rockets(), rockets + 4) << "nothing fires for a second";
    ASSERT_TRUE(StepUntil([&] { return Rockets() < rockets + 4; }, 90));
    EXPECT_GT(main->score, score + 1200) << "the rockets break what they cross";
    ASSERT_TRUE(StepUntil([&] { return ui->puzzleClearModal->activeSelf(); }, 600));
    // Rockets that were on the board before the bonus have gone off too, not just the four new
    // ones.
    EXPECT_EQ(Rockets(), 0);
    // The board is at rest under the dialog: nothing floats over a hole, every cell is filled.
    EXPECT_FALSE(main->IsBlockMoving());
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) EXPECT_NE(main->BlockAt(x, y), nullptr) << x << "," << y;
    EXPECT_TRUE(main->CheckPuzzleState(PuzzleState::CLEAR));
}

TEST_F(Puzzle_BonusBlocks, AHeldTouchShortensTheBonusAndAFullBoardKeepsItsTurns) {
    Play();
    main->turnLimit = 4;
    MeetAllGoals(*main);
    // The pointer stays down over the next frames; it is the holding that shortens the bonus.
    eng::Input::PointerDown({540, 60});
    Step();
    ASSERT_EQ(main->puzzleState, PuzzleState::CLEAR);
    // Three rockets remain after the first. At 0.06 s each they need about 11 frames, where the
    // normal pace would take 72.
    Step(13);
    EXPECT_EQ(main->turnLimit, 0) << "0.06 s between rockets once skipping";
    EXPECT_EQ(LogsWith("TurnBonus Skip"), 1);
    eng::Input::PointerUp({540, 60});

    // The second half needs a board of its own, so the fixture is rebuilt before the next Play.
    TearDown();
    world = std::make_unique<eng::World>();
    scene = nullptr;
    SetUp();
    Play();
    // With stone in each cell there is no block a rocket could replace. The dialog must still
    // open, with the turns and the score as they were.
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) main->CreateBlockInSlot(BlockInfo::STONE_BLOCK_ID, x, y);
    main->turnLimit = 4;
    const int score = main->score;
    MeetAllGoals(*main);
    Step();
    ASSERT_TRUE(StepUntil([&] { return ui->puzzleClearModal->activeSelf(); }, 600));
    EXPECT_EQ(main->turnLimit, 4);
    EXPECT_EQ(main->score, score);
}

TEST_F(Puzzle_BonusBlocks, ContinueBonusBlocksGrowWithTheContinueCount) {
    const int R = BlockInfo::ROW_BLOCK_ID_A;
    const int B = BlockInfo::BOMB_BLOCK_ID;
    // The first continue gives nothing, and from the fifth on the list stays the same.
    const std::vector<std::pair<int, std::vector<int>>> table{{1, {}},        {2, {R}},          {3, {R, B}},
                                                              {4, {R, R, B}}, {5, {R, R, B, B}}, {6, {R, R, B, B}}};
    for (const auto& [count, blocks] : table) EXPECT_EQ(PuzzleBonusBlocks::ReturnGameBlocks(count), blocks) << count;

    // The third continue on a board: five turns, a rocket and a bomb, READY 1.5 s later.
    Play();
    // Running out of turns by hand brings the board to FAILED, the state a continue starts from.
    main->turnLimit = 0;
    Step();
    ASSERT_EQ(main->puzzleState, PuzzleState::FAILED);
    const int rockets = Rockets();
    const int bombs = Bombs();
    PuzzleBonusBlocks::SetReturnGame(*main, 3);
    EXPECT_EQ(main->turnLimit, 5);
    EXPECT_EQ(main->puzzleState, PuzzleState::NONE);
    EXPECT_TRUE(Shown(ui->turnStirUpScreenObj));
    // Both blocks are on the board within half a second, well before play resumes.
    Step(30);
    EXPECT_EQ(Rockets(), rockets + 1);
    EXPECT_EQ(Bombs(), bombs + 1);
    EXPECT_TRUE(main->helpItemTarget.empty());
    // 30 + 59 = 89 frames are still short of 1.5 s; the 90th brings READY.
    Step(59);
    EXPECT_EQ(main->puzzleState, PuzzleState::NONE);
    Step(1);
    EXPECT_EQ(main->puzzleState, PuzzleState::READY);
}

}  // namespace
