/*
 * Checks how blocks fall, how new ones enter from the top and how a block is moved between cells.
 * A cell is linked to its block as soon as the fall is planned, while the picture is still on its
 * way, so some tests read the links right after FallBlock and the positions only once nothing
 * moves.
 */
#include "PuzzleFixture.h"
#include "puzzle/board/PuzzleLayout.h"

namespace {

class Puzzle_Fall : public PuzzleFixture {};

TEST_F(Puzzle_Fall, BlocksFallPastStonesAndHolesStayUnderWhatCannotFall) {
    // The last row is y 0. In column 7 the box at y 8 lets nothing in, so the seven blocks below
    // it drop one cell to y 0 to 6 and the hole ends up at y 7.
    Board({"~~~~~~~X~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~R~~~~~", "~~~#~X.~~",
           "~~~.~...~"},
          {"", "", "", "", "", "", "", "~~~~~~f~~", ""});
    main->ChangePuzzleState(PuzzleState::FALL);
    Settle();
    EXPECT_EQ(IdAt(3, 0), 1) << "the red fell past the stone";
    EXPECT_EQ(IdAt(3, 1), 504);
    EXPECT_NE(IdAt(3, 8), -1) << "the column above the stone is refilled";
    EXPECT_EQ(IdAt(5, 0), -1) << "under a box";
    EXPECT_EQ(IdAt(5, 1), 501);
    EXPECT_NE(IdAt(6, 1), -1) << "blocks may fall into a cell that forbids falling out";
    EXPECT_EQ(IdAt(6, 0), -1) << "and no further";
    EXPECT_NE(IdAt(7, 0), -1);
    EXPECT_EQ(IdAt(7, 7), -1) << "under a box in the spawn row";
    EXPECT_EQ(IdAt(7, 8), 501);
    ExpectLinksHold();
}

TEST_F(Puzzle_Fall, NewBlocksStackAboveTheSpawnCellOneCellApart) {
    Board({"~~~~~~~.~", "~~~~~~~.~", "~~~~~~~.~"});
    main->FallBlock();
    // Three holes at the bottom leave y 6 to 8 for new blocks, the lowest first: 550 + 110 * i.
    const float expected[] = {550, 660, 770};
    for (int i = 0; i < 3; ++i) {
        BlockBase* b = main->BlockAt(7, 6 + i);
        ASSERT_NE(b, nullptr) << "the cell is linked at once";
        EXPECT_NEAR(b->GetPos().y, expected[i], 5) << "new block " << i;
        EXPECT_EQ(b->blockImage->color, eng::Color::Clear());
        EXPECT_EQ(b->GetBlockID(), kInertID);
    }
    EXPECT_EQ(main->SlotAt(7, 8)->makedBlockNum, 3);
    main->MakedNumClear();
    EXPECT_EQ(main->SlotAt(7, 8)->makedBlockNum, 0);
    StepUntil([&] { return !main->IsBlockMoving(); });
    for (int y = 6; y < 9; ++y) EXPECT_EQ(main->BlockAt(7, y)->GetPos(), PuzzleLayout::CellLocal(7, y));
}

TEST_F(Puzzle_Fall, MovingABlockIntoAnOccupiedCellExchangesOrCrushes) {
    Board({});
    BlockBase* a = main->BlockAt(0, 0);
    BlockBase* b = main->BlockAt(0, 1);
    // The last argument decides the fate of the block already there: false exchanges the two, true
    // sends it to the pool without scoring and leaves the old cell empty.
    main->SetBlockPosition(a, 0, 1, false);
    EXPECT_EQ(main->BlockAt(0, 1), a);
    EXPECT_EQ(main->BlockAt(0, 0), b);
    EXPECT_TRUE(a->IsLeftOrder());
    EXPECT_TRUE(b->IsLeftOrder());
    ExpectLinksHold();

    BlockBase* crushed = main->BlockAt(2, 2);
    main->SetBlockPosition(a, 2, 2, true);
    EXPECT_EQ(main->BlockAt(2, 2), a);
    EXPECT_EQ(main->BlockAt(0, 1), nullptr);
    EXPECT_TRUE(crushed->IsInPool());
    EXPECT_EQ(main->score, 0);
}

TEST_F(Puzzle_Fall, AColumnEmptiedByARocketRefillsAndTheBoardComesToRest) {
    Board({"~~~~|~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~", "~~~~~~~~~"});
    Tap(4, 4);
    Settle();
    for (int y = 0; y < PuzzleMain::H; ++y) EXPECT_EQ(IdAt(4, y), kInertID) << y;
    EXPECT_FALSE(main->IsBlockMoving());
    ExpectLinksHold();
}

}  // namespace
