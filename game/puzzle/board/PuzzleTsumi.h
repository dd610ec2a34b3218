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
// tried UP, DOWN, LEFT, RIGHT. The pattern and space tests read the board as CheckTsumi last took
// it (the board's BoardScan), cell by cell.
class PuzzleTsumi {
public:
    // Shuffles of one TsumiProcess before the board counts as hopeless.
    static constexpr int kMaxShuffles = 100;

    explicit PuzzleTsumi(PuzzleMain& main) : main_(main) {}

    // The shuffle's limit for this run (tests lower it).
    int maxShuffles = kMaxShuffles;

    int CheckTsumi();
    // "●●○": two of a colour in a line, a swappable block after them, and a third of the colour
    // beside that block. Called for A's cell with last and search false and no base; it calls
    // itself for C (last) and for each neighbour D of C (last and search, base B's cell).
    bool FindConnectBlock1(int x, int y, Direction direction, bool last, bool search, int baseX, int baseY);
    // "●○●": two of a colour with a gap, and a third beside the gap.
    bool FindConnectBlock2(int x, int y, Direction direction);
    // "■": three corners of a 2x2 square and a fourth that can be moved into the missing one.
    bool FindConnectBlock3(int x, int y, Direction direction);
    // Cells a shuffle could fill with plain blocks: a free line of three from (x, y), up or right.
    bool CheckConnectSpace3Match(int x, int y);
    // ... or a free 2x2 with (x, y) in its lower left.
    bool CheckConnectSpaceSquare(int x, int y);

    // Shuffles until a move exists, at most maxShuffles times, then FALL or FAILED_FATAL.
    void TsumiProcess();
    // One random rearrangement of the plain blocks over the cells that take part.
    void BlockShuffle();

    // Two neighbouring special blocks that combine when one is swiped onto the other.
    bool FindCombinablePair();
    // A cell the shuffle may use: empty where a block can stand, or holding a plain block.
    bool TakesPart(int x, int y) const;

    static const char* DirectionName(Direction direction);

private:
    PuzzleMain& main_;
};
