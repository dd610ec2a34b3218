// The moves the board takes now, as values: what the touch handling would accept in READY.
#include "puzzle/board/BoardScan.h"
#include "puzzle/board/ItemUse.h"
#include "puzzle/board/PuzzleMain.h"

namespace {

using Scan = BoardScan;

constexpr Direction kSwipes[4] = {Direction::RIGHT, Direction::LEFT, Direction::UP, Direction::DOWN};

// What a swipe may move where it stands (InputSwap's own test, at a still board).
bool Swappable(const Scan::Cell& c) {
    return (c.blockFlags & Scan::kSwap) && !(c.blockFlags & Scan::kMoving) && (c.cellFlags & Scan::kSlotSwap);
}

// The swap's own test on the scan: the two change places, and a match forms at either cell
// (UpdateSwap), or the pair combines.
bool TakesSwap(const Scan& scan, int x, int y, Direction d) {
    const int tx = x + StepX(d), ty = y + StepY(d);
    if (!Scan::OnBoard(x, y) || !Scan::OnBoard(tx, ty)) return false;
    const int a = Scan::Index(x, y), b = Scan::Index(tx, ty);
    if (!Swappable(scan.at(a)) || !Swappable(scan.at(b))) return false;
    const auto ea = static_cast<BlockEffect>(scan.at(a).effect), eb = static_cast<BlockEffect>(scan.at(b).effect);
    if (PuzzleMain::CombineResult(ea, eb).first != 0) return true;
    return scan.SwapMatches(a, b);
}

}  // namespace

bool PuzzleMain::IsSwapMove(int x, int y, Direction d) { return TakesSwap(TakeScan(), x, y, d); }

void PuzzleMain::ListMoves(std::vector<Move>& out) {
    out.clear();
    if (puzzleState != PuzzleState::READY || IsInputHeld() || queuedMove_) return;
    Scan& scan = TakeScan();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const Scan::Cell& c = scan.at(Scan::Index(x, y));
            if (!(c.blockFlags & Scan::kExists)) continue;
            // The tap path's own test: a live tap block on a cell that allows swapping.
            if ((c.blockFlags & Scan::kTap) && (c.cellFlags & Scan::kSlotSwap)) out.push_back(Move::Tap(x, y));
            for (Direction d : kSwipes)
                if (TakesSwap(scan, x, y, d)) out.push_back(Move::Swap(x, y, d));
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
