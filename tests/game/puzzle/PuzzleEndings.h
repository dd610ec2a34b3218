#pragma once
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleMain.h"

// Ways to bring a stage to its end through the board's own rules.

// Every goal met: the next READY frame clears the stage.
inline void MeetAllGoals(PuzzleMain& main) {
    main.victoryChecker.goals = {VictoryGoal{VictoryTarget::Block, 1, 0, true}};
}

// Stones everywhere: no colour left to match, so the next READY frame's deadlock test is fatal.
inline void LeaveNoMove(PuzzleMain& main) {
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) main.CreateBlockInSlot(BlockInfo::STONE_BLOCK_ID, x, y);
    main.checkTsumi = false;
}
