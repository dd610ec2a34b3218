/*
 * Carries an item use from the tap to the change it makes on the board. Begin accepts a tap only
 * in ITEM, notes the item and its target, and hands the provider a callback; once the provider
 * calls it, Exit breaks, launches or shuffles blocks and sets the state the puzzle goes on from.
 * Block, cell and board are held through handles, since each may be gone by the time the callback
 * runs.
 */
#include "puzzle/board/ItemUse.h"

#include "core/Routine.h"
#include "foundation/support/Loggeer.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/board/PuzzleTsumi.h"

namespace {

// The engine puts itself in NONE right after the tap; a tap that started nothing must not
// leave it waiting there.
eng::Routine BackToReady(eng::Handle<PuzzleMain> main) {
    co_await eng::NextFrame();
    // Only NONE is turned into READY, so a state set by something else during that frame is kept.
    if (PuzzleMain* m = main.Get(); m && m->CheckPuzzleState(PuzzleState::NONE))
        m->ChangePuzzleState(PuzzleState::READY);
}

void Decline(PuzzleMain& main, const ItemProvider* provider, const char* why) {
    Loggeer::DebugLog(std::string("item tap ignored: ") + why);
    // With a use under way the state is left to that use, whose Exit sets it. A null provider
    // counts as nothing under way.
    if (!provider || !provider->IsItemUsing()) main.StartRoutine(BackToReady(main.HandleAs<PuzzleMain>()));
}

}  // namespace

const char* ItemUse::GetItemNamespaceName(ItemState state) {
    switch (state) {
        case ItemState::Item1: return "hammer";
        case ItemState::Item2: return "magatama";
        case ItemState::Item3: return "jyuzu";
        case ItemState::Item4: return "omamori";
        default: return "";
    }
}

double ItemUse::GetItemWait(ItemState state) {
    switch (state) {
        case ItemState::Item1: return kHammerWait;
        case ItemState::Item2: return kMagatamaWait;
        case ItemState::Item3: return kJyuzuWait;
        case ItemState::Item4: return kOmamoriWait;
        default: return kDefaultWait;
    }
}

void ItemUse::Begin(PuzzleMain& main, ItemProvider* provider, BlockBase* tappedBlock, BlockSlot* tappedCell) {
    if (!main.CheckPuzzleState(PuzzleState::ITEM)) return;
    if (!provider) {
        Decline(main, nullptr, "no items on this board");
        return;
    }
    if (provider->IsItemUsing()) return;
    // A tapped block wins over the tapped cell; a block without a slot leaves no target, and the
    // tap is declined.
    BlockSlot* target = tappedBlock ? tappedBlock->GetSlot() : tappedCell;
    ItemState item = provider->SelectedItem();
    if (item == ItemState::None || !target) {
        Decline(main, provider, item == ItemState::None ? "no item selected" : "no cell");
        return;
    }
    ItemUse use;
    use.item = item;
    use.blockTapped = tappedBlock != nullptr;
    use.block = BlockRef(tappedBlock);
    use.cell = eng::HandleOf(target);
    eng::Handle<PuzzleMain> m = main.HandleAs<PuzzleMain>();
    // The callback outlives this call, so it owns a copy of the use and looks up the board and its
    // provider again; if either is gone, nothing changes.
    provider->StartUse(use, target, [m, use] {
        PuzzleMain* pm = m.Get();
        ItemProvider* p = pm ? pm->itemProvider() : nullptr;
        if (pm && p) use.Exit(*pm, *p);
    });
}

void ItemUse::Exit(PuzzleMain& main, ItemProvider& provider) const {
    PuzzleState next = nextState;
    BlockSlot* target = cell.Get();
    switch (item) {
        case ItemState::Item1:
            if (blockTapped) {
                BlockBase* b = block.Get();
                // The block's present slot is used, not the cell noted at the tap, as the block
                // may have moved during the wait.
                BlockSlot* at = b ? b->GetSlot() : nullptr;
                if (!b || !at || !b->IsPlayable()) {
                    // The block left the board while the effect played: the item stays spent.
                    provider.ItemCancel();
                    main.ChangePuzzleState(PuzzleState::READY);
                    return;
                }
                // An unbreakable block is launched if its timing is Chain and otherwise left
                // alone; both ways the use goes on to the state change below.
                if (b->CheckBreakType(BreakType::Unbreakable)) {
                    if (b->CheckEffectTiming(EffectTiming::Chain)) {
                        b->Launch();
                        main.victoryChecker.CheckBlock(b);
                    }
                } else {
                    main.BlockEffectTarget(at);
                }
            } else if (target && !target->IsSlotNormal()) {
                // The goal check comes first, so that it sees the cell as it was before
                // SetSlotData changes it.
                main.victoryChecker.CheckSlot(target);
                target->SetSlotData(-1);
            }
            break;
        // Given the cell alone, the line effects are exactly one column or row wide.
        case ItemState::Item2: main.BreakVertical(nullptr, target); break;
        case ItemState::Item3: main.BreakHorizontal(nullptr, target); break;
        case ItemState::Item4:
            main.tsumi.BlockShuffle();
            // A shuffle goes on from FALL in place of the default DELETE.
            next = PuzzleState::FALL;
            break;
        default: break;
    }
    main.ResetInputBlock();
    // An item costs no turn.
    main.turnStop = true;
    main.ChangePuzzleState(next);
}
