// Falling and refill: blocks fall straight down into holes, and the top row spawns new ones.
#include "foundation/support/Loggeer.h"
#include "puzzle/board/BossBoard.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"

// Columns are scanned from the bottom up, so a cell emptied by one fall is visited later in the
// same pass and filled from above in turn. With a hole at y = 0 and blocks at 1 and 2, both move
// down one cell in a single call.
bool PuzzleMain::FallBlock() {
    const uint64_t before = linkChanges_;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) FindFallBlock(x, y);
    return linkChanges_ != before;
}

// Returns the cell only when a new block was spawned for it; pulling down an existing block also
// returns null, which is why FallBlock compares linkChanges_ instead of this result.
BlockSlot* PuzzleMain::FindFallBlock(int x, int y) {
    BlockSlot* cell = SlotAt(x, y);
    if (!cell || cell->GetBlock()) return nullptr;
    BlockSlot* source = cell->isBlockCreate ? cell : nullptr;
    for (int i = y + 1; !source && i < H; ++i) {
        BlockSlot* above = SlotAt(x, i);
        if (!above) return nullptr;
        BlockBase* b = above->GetBlock();
        // Stones never move, and what falls passes through them.
        if (!b || b->IsIgnoreBlock()) {
            if (above->isBlockCreate) {
                source = above;
                break;
            }
            if (above->IsSlotFall()) continue;
            // A cell whose state stops falling seals the column: the hole below it stays open.
            return nullptr;
        }
        if (b->IsFall() && !b->IsBindBlock() && above->IsSlotFall()) {
            if (b->IsBossBlock()) {
                BossBoard::BossFall(*this, b, y);
            } else {
                SetBlockPosition(b, x, y, false);
            }
        }
        // The first movable block met ends the search even if it is held in place, so nothing
        // higher up can overtake it.
        return nullptr;
    }
    if (!source) return nullptr;
    // New blocks of one pass stack above the spawner: one cell above the top, then two, ...
    source->makedBlockNum += 1;
    eng::Vec2 start = PuzzleLayout::CellLocal(source->fieldX, source->fieldY) +
                      eng::Vec2{0, blockSize * static_cast<float>(source->makedBlockNum)};
    BlockBase* b = CreateBlock(GenerateBlock(), start);
    if (!b) return nullptr;
    // Linking comes first so that SetBlockPosition finds the block already standing in its target
    // and neither swaps nor removes anything.
    LinkBlock(cell, b);
    b->AddOrderFall(PuzzleLayout::CellLocal(x, y));
    SetBlockPosition(b, x, y, false);
    return cell;
}

// Without force an occupant trades places with the block; with force it is removed. In a plain
// fall the target is empty, so the trade just leaves the former cell without a block.
void PuzzleMain::SetBlockPosition(BlockBase* block, int x, int y, bool force) {
    BlockSlot* target = SlotAt(x, y);
    if (!block || !target) return;
    BlockSlot* former = block->GetSlot();
    BlockBase* standing = target->GetBlock();
    if (force) {
        if (standing && standing != block) ForcedBreakBlock(standing);
        // Cleared only while it still points at this block, so another block linked there
        // meanwhile is kept.
        if (former && former != target && former->GetBlock() == block) former->block.Reset();
    } else if (former && former != target) {
        // The two change places.
        LinkBlock(former, standing);
        if (standing) standing->AddOrderFall(PuzzleLayout::CellLocal(former->fieldX, former->fieldY));
    } else if (!former && standing && standing != block) {
        Loggeer::ErrorLog("PuzzleMain: a block without a cell was moved onto another; that one is removed");
        ForcedBreakBlock(standing);
    }
    LinkBlock(target, block);
    block->AddOrderFall(PuzzleLayout::CellLocal(x, y));
}
