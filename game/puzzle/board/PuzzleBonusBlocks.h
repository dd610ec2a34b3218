#pragma once
#include <utility>
#include <vector>

#include "core/Handle.h"
#include "core/Routine.h"

class BlockBase;
class PuzzleMain;

// The bonus blocks put on the board at fixed moments of a stage: the help items chosen before
// it, the clear bonus (every turn left becomes a row rocket worth 300), and the blocks of a paid
// continue. Routines on the puzzle engine of one stage.
class PuzzleBonusBlocks {
public:
    static constexpr double kHelpItemWait = 0.7;
    static constexpr int kClearBonusScore = 300;
    static constexpr double kClearBonusWait = 0.4;
    static constexpr double kClearBonusSkipWait = 0.06;
    static constexpr double kClearBonusFireDelay = 1.0;
    static constexpr double kClearBonusBreakWait = 0.3;
    static constexpr double kReturnGameFirstWait = 0.5;
    static constexpr double kReturnGameLastWait = 1.0;
    // Frames the mirror's colour may take before a plain colour is drawn instead.
    static constexpr int kMirrorDraws = 300;
    // Wallets of the help items, in the order of UserData::useHelpItem.
    static constexpr const char* kHelpItemWallets[3] = {"kongousyo", "bomb", "magicStone"};

    // Spends each chosen help item from its wallet and places it only once the withdrawal
    // succeeded; then READY and the stage events of turn 0.
    static eng::Routine CreateHelpItem(eng::Handle<PuzzleMain> main);
    // The turns left become row rockets, then they fire; no block falls meanwhile. Then the blocks
    // over the holes fall and the board refills, without matching.
    static eng::Routine ClearTurnBonus(eng::Handle<PuzzleMain> main);
    // Five more turns and, from the second continue on, bonus blocks; READY 1.5 s later.
    static eng::Routine ReturnGame(eng::Handle<PuzzleMain> main, int returnCount);
    // Starts ReturnGame on the engine.
    static void SetReturnGame(PuzzleMain& main, int returnCount);

    // The bonus blocks of a continue, in placing order: BOMB_BLOCK_ID, or ROW_BLOCK_ID_A for a row
    // rocket (its direction is drawn when it is placed).
    static std::vector<int> ReturnGameBlocks(int returnCount);
    // Cells without a state that are empty or hold a plain block, x outer, y inner.
    static std::vector<std::pair<int, int>> BonusCells(const PuzzleMain& main);
    // The new block plays the combine effect and its slot-in animation; null when none was made.
    static BlockBase* PlaceBlock(PuzzleMain& main, int id, int x, int y);
};
