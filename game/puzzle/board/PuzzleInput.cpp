// Touch input: gestures, the swap and its return, tap blocks, and the special-block
// combinations with their spiral.
#include <cmath>

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "input/Input.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "render/Particles.h"

namespace {

bool IsRocket(BlockEffect e) { return e == BlockEffect::Vertical || e == BlockEffect::Horizontal; }

// Waits until no particle system under the effect plays, then half a second more, and destroys it.
// Handles are held because the object may vanish between frames; an effect without particle
// systems goes after the half second alone.
eng::Routine PlayEffect(eng::Handle<eng::Object> fx) {
    std::vector<eng::Handle<eng::ParticleSystem>> systems;
    if (eng::Object* o = fx.Get())
        for (eng::ParticleSystem* ps : o->GetComponentsInChildren<eng::ParticleSystem>(true))
            systems.push_back(eng::HandleOf(ps));
    for (;;) {
        bool playing = false;
        for (auto& h : systems) playing = playing || (h && h->isPlaying());
        if (!fx || !playing) break;
        co_await eng::NextFrame();
    }
    co_await eng::WaitSeconds(0.5);
    if (eng::Object* o = fx.Get()) o->world().Destroy(o);
}

}  // namespace

// The last event decides: a press after a release in the same frame discards that gesture.
// firstPressPos outlives the call, so a drag may span many frames. With a blockSize of 100, a drag
// of (30, -45) is about 54 long, over the limit of 50, and mostly vertical, so it gives UP.
Direction PuzzleMain::GetInput() {
    // The presses and releases the board's pointer target was given this frame, in canvas units
    // (y down); a press and its release may share a frame.
    Direction result = Direction::NONE;
    for (const eng::Input::PointerEvent& e : pointerEvents_) {
        if (e.kind == eng::Input::PointerEvent::Kind::Down) {
            firstPressPos = e.position;
            result = Direction::NONE;
        } else if (e.kind == eng::Input::PointerEvent::Kind::Up) {
            eng::Vec2 d = e.position - firstPressPos;
            if (d.Length() < blockSize * 0.5f)
                result = Direction::STATIONARY;
            else if (std::fabs(d.y) > std::fabs(d.x))
                result = d.y < 0 ? Direction::UP : Direction::DOWN;
            else
                // A drag at exactly 45 degrees counts as horizontal.
                result = d.x > 0 ? Direction::RIGHT : Direction::LEFT;
        }
    }
    return result;
}

// There is room for one move; a second one queued before the first is taken replaces it.
void PuzzleMain::QueueMove(const Move& move) { queuedMove_ = move; }

// A queued move goes ahead of the pointer, whose events are then not read in this call. Its
// coordinates are passed on unchecked, so the caller must test the cell it gets.
bool PuzzleMain::TakeInput(int& x, int& y, Direction& g) {
    if (queuedMove_) {
        Move m = *queuedMove_;
        queuedMove_.reset();
        x = m.x;
        y = m.y;
        g = m.kind == Move::Kind::Swap ? m.direction : Direction::STATIONARY;
        return true;
    }
    g = GetInput();
    // The cell under the touch's start.
    return PuzzleLayout::CanvasToCell(firstPressPos, x, y);
}

// Returns true only when two blocks have begun to trade places, and then firstBlock and
// secondBlock stay set for UpdateSwap. Items, tap blocks and combinations return false, as they
// change the puzzle state themselves.
bool PuzzleMain::InputSwap() {
    if (IsInputHeld()) {
        // A press or queued move that arrives while input is held is dropped, not kept for later.
        firstPressPos = kFarAway;
        queuedMove_.reset();
        return false;
    }
    int x = -1, y = -1;
    Direction g = Direction::NONE;
    bool onBoard = TakeInput(x, y, g);
    if (g == Direction::NONE || firstBlock || secondBlock) {
        ResetInputBlock();
        return false;
    }
    // Its block only when the cell and the block are linked.
    BlockSlot* cell = onBoard ? SlotAt(x, y) : nullptr;
    BlockBase* block = cell ? cell->GetBlock() : nullptr;
    if (block) {
        // Only READY lets a drag swap. In other states it counts as a tap on the cell where it
        // began, so an item can also be used on a block with a swipe.
        if (g == Direction::STATIONARY || puzzleState != PuzzleState::READY) {
            selectBlock = block;
            if (puzzleState == PuzzleState::ITEM) {
                ApplyItemEffect(block, nullptr);
                ResetInputBlock();
                firstPressPos = kFarAway;
                ChangePuzzleState(PuzzleState::NONE);
                return false;
            }
            if (cell->IsSlotSwap() && block->CheckBreakType(BreakType::Tap) && block->IsPlayable()) {
                // The block is only queued here; its score and effect come when BreakListUpdate
                // works through the queue.
                BreakBlock(block);
                ChangePuzzleState(PuzzleState::DELETE);
                ResetInputBlock();
                firstPressPos = kFarAway;
                return false;
            }
            ResetInputBlock();
            return false;
        }
        int tx = x + StepX(g), ty = y + StepY(g);
        BlockSlot* targetCell = SlotAt(tx, ty);
        BlockBase* target = targetCell ? targetCell->GetBlock() : nullptr;
        // A block with a movement order left may not start another swap, or its drawn position and
        // its cell would drift apart.
        auto swappable = [](BlockBase* b) { return b && !b->IsLeftOrder() && b->IsSwap() && b->IsPlayable(); };
        if (!swappable(block) || !swappable(target)) {
            ResetInputBlock();
            return false;
        }
        firstBlock = block;
        secondBlock = target;
        if (!cell->IsSlotSwap() || !targetCell->IsSlotSwap()) {
            ResetInputBlock();
            return false;
        }
        // Tested before any relinking, so both blocks still stand in their own cells while the
        // spiral runs. The state stays NONE until CombineCompleted sets DELETE.
        if (CheckCombineBlock(block, target, g)) {
            ChangePuzzleState(PuzzleState::NONE);
            ResetInputBlock();
            firstPressPos = kFarAway;
            return false;
        }
        // The cells change hands at once and the orders only move the blocks on screen, so
        // UpdateSwap can test matches on the new layout.
        LinkBlock(targetCell, block);
        LinkBlock(cell, target);
        block->AddOrderSwap(PuzzleLayout::CellLocal(tx, ty));
        target->AddOrderSwap(PuzzleLayout::CellLocal(x, y));
        firstPressPos = kFarAway;
        return true;
    }
    // A cell without a block takes an item only from a real tap; a swipe starting there does
    // nothing.
    if (cell && g == Direction::STATIONARY && puzzleState == PuzzleState::ITEM) {
        Loggeer::DebugLog("これはスロット");
        ApplyItemEffect(nullptr, cell);
        ResetInputBlock();
        firstPressPos = kFarAway;
        ChangePuzzleState(PuzzleState::NONE);
        return false;
    }
    ResetInputBlock();
    return false;
}

// Meant to be called repeatedly: NOW while either block is still moving, COMPLETED when at least
// one end of the swap matched, FAILED when the pair was sent back or a block lost its cell.
Process PuzzleMain::UpdateSwap() {
    BlockBase* first = firstBlock.Get();
    BlockBase* second = secondBlock.Get();
    if ((first && first->IsLeftOrder()) || (second && second->IsLeftOrder())) return Process::NOW;
    BlockSlot* firstCell = first ? first->GetSlot() : nullptr;
    BlockSlot* secondCell = second ? second->GetSlot() : nullptr;
    if (!firstCell || !secondCell) {
        ResetInputBlock();
        return Process::FAILED;
    }
    // Both cells are tested, whatever the first found.
    bool matchedFirst = DoMatchPoint(firstCell->fieldX, firstCell->fieldY);
    bool matchedSecond = DoMatchPoint(secondCell->fieldX, secondCell->fieldY);
    if (!matchedFirst && !matchedSecond) {
        // firstCell is where the first block stands after the swap, so each block goes to the
        // other's cell to return. A block swiped RIGHT from (2, 3) now stands at (3, 3) and is
        // sent back to (2, 3).
        LinkBlock(secondCell, first);
        LinkBlock(firstCell, second);
        first->AddOrderSwap(PuzzleLayout::CellLocal(secondCell->fieldX, secondCell->fieldY));
        second->AddOrderSwap(PuzzleLayout::CellLocal(firstCell->fieldX, firstCell->fieldY));
        // The way back is not waited for here: the pair is forgotten while both blocks still carry
        // their return orders.
        ResetInputBlock();
        return Process::FAILED;
    }
    ResetInputBlock();
    return Process::COMPLETED;
}

// An id of 0 means the pair does not combine and is swapped as usual. The order of the arguments
// can matter, and pairs not listed, such as a cross with a rocket or a mirror with a bomb, give 0.
std::pair<int, const char*> PuzzleMain::CombineResult(BlockEffect first, BlockEffect second) {
    static constexpr const char* kBombAdd = "pz_bomb_add";
    static constexpr const char* kRocketAdd = "pz_rocket_add";
    if (IsRocket(first) && second == BlockEffect::Bomb) return {BlockInfo::CROSSBOMB_BLOCK_ID, kBombAdd};
    if (IsRocket(first) && IsRocket(second)) return {BlockInfo::CROSS_BLOCK_ID, kRocketAdd};
    if (first == BlockEffect::Cross && second == BlockEffect::Bomb) return {BlockInfo::CROSSBOMB_BLOCK_ID, kBombAdd};
    if (first == BlockEffect::Bomb && IsRocket(second)) return {BlockInfo::CROSSBOMB_BLOCK_ID, kBombAdd};
    if (first == BlockEffect::Bomb && second == BlockEffect::Bomb) return {BlockInfo::BIGBOMB_BLOCK_ID, kBombAdd};
    if (first == BlockEffect::Bomb && second == BlockEffect::Cross) return {BlockInfo::CROSSBOMB_BLOCK_ID, kBombAdd};
    if (first == BlockEffect::Mirror && second == BlockEffect::Mirror) return {BlockInfo::DESTROYER_BLOCK_ID, kBombAdd};
    return {0, nullptr};
}

// True means only that the spiral has started; the combined block is made later, in
// CombineCompleted.
bool PuzzleMain::CheckCombineBlock(BlockBase* first, BlockBase* second, Direction direction) {
    if (!first || !second) return false;
    auto [combinedID, sound] = CombineResult(first->GetBlockEffect(), second->GetBlockEffect());
    if (combinedID == 0) return false;
    PlaySE(sound);
    BlockRef f(first), s(second);
    // The callback runs later, when the board or either block may be gone, so it holds references
    // that can be tested instead of raw pointers.
    eng::Handle<PuzzleMain> self = HandleAs<PuzzleMain>();
    first->WaitCombine = [self, f, s, id = combinedID] {
        if (PuzzleMain* m = self.Get()) m->CombineCompleted(f, s, id);
    };
    StartRoutine(first->DeleteSpiral(second, direction));
    return true;
}

// The first block is removed outright, without score or effect, and the combined block takes the
// second one's cell.
void PuzzleMain::CombineCompleted(BlockRef first, BlockRef second, int combinedID) {
    BlockBase* target = second.Get();
    BlockSlot* cell = target ? target->GetSlot() : nullptr;
    ForcedBreakBlock(first.Get());
    if (!cell) {
        Loggeer::ErrorLog("PuzzleMain: the combination lost its second block; nothing combined");
        // The state must still leave NONE, where InputSwap put it, or the board would stay waiting
        // for a combination that never comes.
        ChangePuzzleState(PuzzleState::DELETE);
        return;
    }
    int x = cell->fieldX, y = cell->fieldY;
    // The combined block is queued as soon as it exists, so its effect spreads from the second
    // cell once the queue is worked through.
    if (BlockBase* combined = CreateBlockInSlot(combinedID, x, y)) BreakBlock(combined);
    ChangePuzzleState(PuzzleState::DELETE);
    ui.ShakeBoard(BoardShakeForce::THREE);
    // At the second cell: the second block itself has just gone back to the pool.
    CreateCombineEffect(x, y);
}

// Purely visual: without the template or the layer nothing is shown and the combination goes on.
// PlayEffect takes over the object and destroys it.
void PuzzleMain::CreateCombineEffect(int x, int y) {
    TemplateRef effect = FindBreakEffect(PuzzleEffectController::kCombineEffectName);
    eng::Object* layer = slotStateParent.Get();
    if (!effect.IsSet() || !layer) return;
    eng::Object* fx = effect.Build(world(), layer);
    if (!fx) return;
    fx->transform.position = PuzzleLayout::ToTransform(PuzzleLayout::CellLocal(x, y));
    StartRoutine(PlayEffect(fx->handle()));
}
