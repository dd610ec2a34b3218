#pragma once
#include <vector>

#include "puzzle/board/BlockBase.h"

class PuzzleMain;

// The close of a turn: blocks timed on the turn fire, and every group of spreading blocks takes
// one neighbouring cell. The groups (PuzzleMain::increaseChunkList) are the 4-connected
// components of same-id spreading blocks, in the order a scan x outer, y inner meets them.
class TurnEndEffect {
public:
    static void CheckTurnEndEffect(PuzzleMain& main);
    static void UpdateIncreaseChunk(PuzzleMain& main);
    // Depth first, neighbours right, left, up, down: appends every same-id block connected to
    // `block` that `chunk` does not hold yet.
    static void SearchChunk(const PuzzleMain& main, BlockBase* block, std::vector<BlockBase*>& chunk);
    static void AddIncreaseChunk(PuzzleMain& main, BlockBase* parent, BlockBase* child);
    static void DeleteIncrease(PuzzleMain& main, BlockBase* block);
    static bool CheckNewIncreaseChunk(PuzzleMain& main, BlockBase* block);
    static void BlockIncrease(PuzzleMain& main, BlockBase* block);
    // On the board, and empty or holding a block below id 10 (whatever the cell's state).
    static bool IsOpenToSpreading(const PuzzleMain& main, int x, int y);
};
