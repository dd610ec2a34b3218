// The moves the board takes now, as values: what the touch handling would accept in READY.
#include "puzzle/board/ItemUse.h"
#include "puzzle/board/PuzzleMain.h"

namespace {

constexpr Direction kSwipes[4] = {Direction::RIGHT, Direction::LEFT, Direction::UP, Direction::DOWN};

// What a swipe may move (InputSwap's own test, at a still board).
bool Swappable(const BlockBase* b) { return b && !b->IsLeftOrder() && b->IsSwap() && b->IsPlayable(); }

}  // namespace

bool PuzzleMain::SwapMatches(BlockSlot* a, BlockSlot* b) {
    BlockBase* first = a->GetBlock();
    BlockBase* second = b->GetBlock();
    // The swap's own test (UpdateSwap): a match at either cell once the two have changed places.
    LinkBlock(b, first);
    LinkBlock(a, second);
    auto matches = [this](const BlockSlot* c) {
        return !FindMatchHorizontal(c->fieldX, c->fieldY).empty() || !FindMatchVertical(c->fieldX, c->fieldY).empty() ||
               !FindMatchSquare(c->fieldX, c->fieldY, true).empty();
    };
    bool matched = matches(b) || matches(a);
    LinkBlock(a, first);
    LinkBlock(b, second);
    return matched;
}

bool PuzzleMain::IsSwapMove(int x, int y, Direction d) {
    BlockSlot* cell = SlotAt(x, y);
    BlockSlot* target = SlotAt(x + StepX(d), y + StepY(d));
    if (!cell || !target || !cell->IsSlotSwap() || !target->IsSlotSwap()) return false;
    BlockBase* a = cell->GetBlock();
    BlockBase* b = target->GetBlock();
    if (!Swappable(a) || !Swappable(b)) return false;
    if (CombineResult(a->GetBlockEffect(), b->GetBlockEffect()).first != 0) return true;
    return SwapMatches(cell, target);
}

void PuzzleMain::ListMoves(std::vector<Move>& out) {
    out.clear();
    if (puzzleState != PuzzleState::READY || IsInputHeld() || queuedMove_) return;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            BlockSlot* cell = SlotAt(x, y);
            BlockBase* b = cell ? cell->GetBlock() : nullptr;
            if (!b) continue;
            if (b->CheckBreakType(BreakType::Tap) && b->IsPlayable() && cell->IsSlotSwap())
                out.push_back(Move::Tap(x, y));
            for (Direction d : kSwipes)
                if (IsSwapMove(x, y, d)) out.push_back(Move::Swap(x, y, d));
        }
    ItemProvider* provider = itemProvider();
    if (!provider || provider->IsItemUsing()) return;
    for (ItemState item : {ItemState::Item1, ItemState::Item2, ItemState::Item3, ItemState::Item4}) {
        if (!provider->CanUse(item)) continue;
        if (item == ItemState::Item4) {
            // One shuffle, wherever it is aimed.
            out.push_back(Move::UseItem(item, 0, 0));
            continue;
        }
        for (int x = 0; x < W; ++x)
            for (int y = 0; y < H; ++y) {
                BlockSlot* cell = SlotAt(x, y);
                // The hammer needs a block or a cell state to hit.
                if (item == ItemState::Item1 && !cell->GetBlock() && cell->IsSlotNormal()) continue;
                out.push_back(Move::UseItem(item, x, y));
            }
    }
}
