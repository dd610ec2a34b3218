#pragma once
#include "puzzle/board/PuzzleEnums.h"

class BlockBase;
class BlockSlot;
class PuzzleMain;

// The ready state's question "is there still a move?", and the shuffle of the plain blocks when
// there is none. It holds no state of its own: it reads and rearranges the board of `main`.
//
// CheckTsumi answers 0 (a move exists), 1 (no move, but shuffling the plain blocks could make
// one) or 2 (hopeless). Scans go row by row from the bottom (y outer, x inner); directions are
// tried UP, DOWN, LEFT, RIGHT.
class PuzzleTsumi {
public:
    // Shuffles of one TsumiProcess before the board counts as hopeless.
    static constexpr int kMaxShuffles = 100;

    explicit PuzzleTsumi(PuzzleMain& main) : main_(main) {}

    // The shuffle's limit for this run (tests lower it).
    int maxShuffles = kMaxShuffles;

    int CheckTsumi();
    // "●●○": two of a colour in a line, a swappable block after them, and a third of the colour
    // beside that block. Called for A with last and search false and no base; it calls itself
    // for C (last) and for each neighbour D of C (last and search, base B).
    bool FindConnectBlock1(BlockBase* target, Direction direction, bool last, bool search, BlockBase* base);
    // "●○●": two of a colour with a gap, and a third beside the gap.
    bool FindConnectBlock2(BlockBase* target, Direction direction);
    // "■": three corners of a 2x2 square and a fourth that can be moved into the missing one.
    bool FindConnectBlock3(BlockBase* target, Direction direction);
    // Cells a shuffle could fill with plain blocks: a free line of three from `slot`, up or right.
    bool CheckConnectSpace3Match(BlockSlot* slot);
    // ... or a free 2x2 with `slot` in its lower left.
    bool CheckConnectSpaceSquare(BlockSlot* slot);

    // Shuffles until a move exists, at most maxShuffles times, then FALL or FAILED_FATAL.
    void TsumiProcess();
    // One random rearrangement of the plain blocks over the cells that take part.
    void BlockShuffle();

    // Two neighbouring special blocks that combine when one is swiped onto the other.
    bool FindCombinablePair();
    // A cell the shuffle may use: empty where a block can stand, or holding a plain block.
    bool TakesPart(BlockSlot* slot) const;

    static const char* DirectionName(Direction direction);

private:
    BlockBase* At(int x, int y) const;
    BlockSlot* CellAt(int x, int y) const;

    PuzzleMain& main_;
};
