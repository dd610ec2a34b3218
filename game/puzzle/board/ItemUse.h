#pragma once
#include "core/Handle.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/PuzzleEnums.h"

class ItemController;
class PuzzleMain;

// One use of an in-puzzle item, kept from the tap on the board until its board change: the
// item, what was tapped, and the state the puzzle goes on from.
struct ItemUse {
    ItemState item = ItemState::None;
    bool blockTapped = false;
    BlockRef block;
    eng::Handle<BlockSlot> cell;
    PuzzleState nextState = PuzzleState::DELETE;

    // The tap while an item is selected: notes the use and starts it on the controller. A tap
    // it cannot take (no item selected, a use already running) changes nothing.
    static void Begin(PuzzleMain& main, ItemController& ctrl, BlockBase* tappedBlock, BlockSlot* tappedCell);
    // The board change, once the item was paid for and its effect has played.
    void Exit(PuzzleMain& main, ItemController& ctrl) const;
};

// Wires the engine's item tap to the controller, and the controller to the engine.
void InstallItemController(PuzzleMain& main, ItemController& ctrl);
