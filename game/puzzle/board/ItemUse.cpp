#include "puzzle/board/ItemUse.h"

#include "core/Routine.h"
#include "foundation/support/Loggeer.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/board/PuzzleTsumi.h"
#include "puzzle/screen/ItemController.h"

namespace {

// The engine puts itself in NONE right after the tap; a tap that started nothing must not
// leave it waiting there.
eng::Routine BackToReady(eng::Handle<PuzzleMain> main) {
    co_await eng::NextFrame();
    if (PuzzleMain* m = main.Get(); m && m->CheckPuzzleState(PuzzleState::NONE))
        m->ChangePuzzleState(PuzzleState::READY);
}

void Decline(PuzzleMain& main, ItemController& ctrl, const char* why) {
    Loggeer::DebugLog(std::string("item tap ignored: ") + why);
    if (!ctrl.IsItemUsing()) ctrl.StartRoutine(BackToReady(main.HandleAs<PuzzleMain>()));
}

}  // namespace

void ItemUse::Begin(PuzzleMain& main, ItemController& ctrl, BlockBase* tappedBlock, BlockSlot* tappedCell) {
    if (!main.CheckPuzzleState(PuzzleState::ITEM) || ctrl.IsItemUsing()) return;
    BlockSlot* target = tappedBlock ? tappedBlock->GetSlot() : tappedCell;
    if (ctrl.itemState == ItemState::None || !target) {
        Decline(main, ctrl, ctrl.itemState == ItemState::None ? "no item selected" : "no cell");
        return;
    }
    ItemUse use;
    use.item = ctrl.itemState;
    use.blockTapped = tappedBlock != nullptr;
    use.block = BlockRef(tappedBlock);
    use.cell = eng::HandleOf(target);
    eng::Handle<PuzzleMain> m = main.HandleAs<PuzzleMain>();
    eng::Handle<ItemController> c = ctrl.HandleAs<ItemController>();
    ctrl.exitItemEffect = [m, c, use] {
        PuzzleMain* pm = m.Get();
        ItemController* pc = c.Get();
        if (pm && pc) use.Exit(*pm, *pc);
    };
    ctrl.StartRoutine(ctrl.ApplyItemEffect(target));
}

void ItemUse::Exit(PuzzleMain& main, ItemController& ctrl) const {
    PuzzleState next = nextState;
    BlockSlot* target = cell.Get();
    switch (item) {
        case ItemState::Item1:
            if (blockTapped) {
                BlockBase* b = block.Get();
                BlockSlot* at = b ? b->GetSlot() : nullptr;
                if (!b || !at || !b->IsPlayable()) {
                    // The block left the board while the effect played: the item stays spent.
                    ctrl.ItemCancel();
                    main.ChangePuzzleState(PuzzleState::READY);
                    return;
                }
                if (b->CheckBreakType(BreakType::Unbreakable)) {
                    if (b->CheckEffectTiming(EffectTiming::Chain)) {
                        b->Launch();
                        main.victoryChecker.CheckBlock(b);
                    }
                } else {
                    main.BlockEffectTarget(at);
                }
            } else if (target && !target->IsSlotNormal()) {
                main.victoryChecker.CheckSlot(target);
                target->SetSlotData(-1);
            }
            break;
        // Given the cell alone, the line effects are exactly one column or row wide.
        case ItemState::Item2: main.BreakVertical(nullptr, target); break;
        case ItemState::Item3: main.BreakHorizontal(nullptr, target); break;
        case ItemState::Item4:
            PuzzleTsumi(main).BlockShuffle();
            next = PuzzleState::FALL;
            break;
        default: break;
    }
    main.ResetInputBlock();
    // An item costs no turn.
    main.turnStop = true;
    main.ChangePuzzleState(next);
}

void InstallItemController(PuzzleMain& main, ItemController& ctrl) {
    ctrl.puzzleMain = main.HandleAs<PuzzleMain>();
    eng::Handle<PuzzleMain> m = main.HandleAs<PuzzleMain>();
    eng::Handle<ItemController> c = ctrl.HandleAs<ItemController>();
    main.hooks.applyItemEffect = [m, c](BlockBase* block, BlockSlot* slot) {
        PuzzleMain* pm = m.Get();
        ItemController* pc = c.Get();
        if (pm && pc) ItemUse::Begin(*pm, *pc, block, slot);
    };
}
