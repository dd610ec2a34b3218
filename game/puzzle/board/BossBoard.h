#pragma once
#include <vector>

#include "puzzle/board/BlockBase.h"

class PuzzleMain;

// The bosses on the board: formed from the start board, hit together, falling row by row.
class BossBoard {
public:
    // Groups the boss cells of the start board into bosses and fills bossList with each boss's
    // first cell (x outer, y inner: the bottom-left of a rectangle).
    static void SetBigBlockChunk(PuzzleMain& main);
    static void CreateChunkFormation(BlockBase* block);
    // A block took a boss row: its boss part is made, or refreshed (badge, piece).
    static void SetBossBlockData(BlockBase* block);
    // One hit on a boss cell, after the cell's own hit: result 0 alive, 1 down-graded, -1 destroyed.
    static void BossHit(BlockBase* block, int result, bool callChunk);
    static std::vector<BlockBase*> GetBossBody(BlockBase* block);
    static bool IsBossDamaged(BlockBase* block);
    // The boss row of `block` moves down into row y, when nothing stands in its way.
    static void BossFall(PuzzleMain& main, BlockBase* block, int y);
    // The bossList entry of the boss `block` belongs to, or null (a destroyed or unknown boss).
    static BlockBase* AnchorOf(const PuzzleMain& main, BlockBase* block);
};
