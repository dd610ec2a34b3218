/*
 * Carries out boss actions on the board, by two routes that end in the same three effect routines.
 * ApplyBossEffect takes the damaged bosses one after another and waits for the shake and the
 * effect of each, while FireFromEffect starts an effect at once and does not wait. The effects
 * choose a direction or cell with the game generator, so their draws are part of the reproducible
 * play. IsBossMoveBlock decides for all of them which cells may be taken. Routines hold handles
 * rather than pointers, because the board or a boss can disappear during a wait.
 */
#include "puzzle/board/BossActions.h"

#include <algorithm>
#include <utility>

#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Block.h"
#include "platform/Random.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/BossBlock.h"
#include "puzzle/board/BossBoard.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"

namespace {

// Waited twice per boss in ApplyBossEffect, once after the shake and once after the effect.
constexpr double kActionPause = 0.1;

// Tests x0 up to x0 + count - 1. One missing slot or unsuitable block fails the whole row, which
// also keeps a boss from leaving the field.
bool RowPassable(const PuzzleMain& main, int x0, int y, int count) {
    for (int x = x0; x < x0 + count; ++x)
        if (!BossActions::IsBossMoveBlock(main, x, y)) return false;
    return true;
}

bool ColumnPassable(const PuzzleMain& main, int x, int y0, int count) {
    for (int y = y0; y < y0 + count; ++y)
        if (!BossActions::IsBossMoveBlock(main, x, y)) return false;
    return true;
}

// Expects (x, y) to be the bottom-left cell and tests only the strip being entered. A 2 x 2 boss
// at (3, 4) needs (3, 6) and (4, 6) to go UP, and (5, 4) and (5, 5) to go RIGHT.
bool CanMove(const PuzzleMain& main, Direction d, int x, int y, int w, int h) {
    switch (d) {
        case Direction::UP: return RowPassable(main, x, y + h, w);
        case Direction::DOWN: return RowPassable(main, x, y - 1, w);
        case Direction::RIGHT: return ColumnPassable(main, x + w, y, h);
        case Direction::LEFT: return ColumnPassable(main, x - 1, y, h);
        default: return false;
    }
}

// Moves every cell one step, leading edge first, so no cell lands on one of its own boss.
void MoveBoss(PuzzleMain& main, BossBlock* part, Direction d) {
    struct Cell {
        BlockBase* block;
        int x, y;
    };
    // Positions are noted before anything moves, so each target is worked out from where the cell
    // started.
    std::vector<Cell> cells;
    for (BlockBase* b : part->GetBossBlockList())
        if (BlockSlot* s = b->GetSlot()) cells.push_back({b, s->fieldX, s->fieldY});
    // For UP, cells at y 4 and 5 are handled as 5 to 6 first, then 4 to the vacated 5. The reverse
    // order would put the lower cell onto the upper one.
    std::stable_sort(cells.begin(), cells.end(), [d](const Cell& a, const Cell& b) {
        switch (d) {
            case Direction::UP: return a.y > b.y;
            case Direction::DOWN: return a.y < b.y;
            case Direction::RIGHT: return a.x > b.x;
            default: return a.x < b.x;
        }
    });
    for (const Cell& c : cells) main.SetBlockPosition(c.block, c.x + StepX(d), c.y + StepY(d), true);
}

}  // namespace

// Any cell of a boss may be passed in, as the work is done on its anchor. A boss without hit
// points, or one being deleted, does nothing.
void BossActions::FireFromEffect(PuzzleMain& main, Fired& fired, BlockBase* cell) {
    BlockBase* anchor = BossBoard::AnchorOf(main, cell);
    if (!anchor || anchor->blockHitPoint <= 0 || anchor->IsDeleting()) return;
    uint64_t frame = main.world().frameCount();
    // The list is valid for one frame only. If three cells of a boss fire in frame 120, the first
    // call records the anchor and the other two find it and return; a call in frame 121 starts
    // with an empty list.
    if (fired.frame != frame) fired = {frame, {}};
    if (std::any_of(fired.anchors.begin(), fired.anchors.end(), [anchor](const BlockRef& r) { return r == anchor; }))
        return;
    fired.anchors.emplace_back(anchor);
    eng::Handle<PuzzleMain> h = main.HandleAs<PuzzleMain>();
    switch (anchor->GetBlockEffect()) {
        case BlockEffect::BossMoveH:
        case BlockEffect::BossMoveHV: main.StartRoutine(EffectBossMove(h, BlockRef(anchor))); break;
        case BlockEffect::BossWarp: main.StartRoutine(EffectBossWarp(h, BlockRef(anchor))); break;
        case BlockEffect::BossCreateBlock: main.StartRoutine(EffectBossCreateBlock(h)); break;
        default: break;
    }
}

// An empty cell passes whatever state its slot has. An occupied one needs both a suitable block
// and a normal slot.
bool BossActions::IsBossMoveBlock(const PuzzleMain& main, int x, int y) {
    BlockSlot* cell = main.SlotAt(x, y);
    if (!cell) return false;
    BlockBase* b = cell->GetBlock();
    return !b || (b->IsIncreaseTarget() && cell->IsSlotNormal());
}

eng::Routine BossActions::ApplyBossEffect(eng::Handle<PuzzleMain> h) {
    PuzzleMain* main = h.Get();
    if (!main) co_return;
    // Works on a copy, since the board's list may change while this routine is suspended.
    std::vector<BlockRef> bosses = main->bossList;
    for (const BlockRef& ref : bosses) {
        BlockBase* b = ref.Get();
        BossBlock* part = BossBlock::Of(b);
        // Checked when the boss's turn comes, not up front, because an earlier boss's action or a
        // wait may have changed it.
        if (!b || !part || !b->gameObject().activeInHierarchy() || b->IsDeleting() || !part->IsDamaged ||
            b->blockHitPoint == 0 || b->CheckBlockEffect(BlockEffect::None))
            continue;
        // Read before the waits, after which b may no longer be valid. From here on only the
        // handles h and ref are used to reach the board and the boss.
        BlockEffect effect = b->GetBlockEffect();
        co_await part->BossActionAnim(true);
        co_await BoardWait{kActionPause, h && h->instant};
        switch (effect) {
            case BlockEffect::BossMoveH:
            case BlockEffect::BossMoveHV: co_await EffectBossMove(h, ref); break;
            case BlockEffect::BossWarp: co_await EffectBossWarp(h, ref); break;
            case BlockEffect::BossCreateBlock: co_await EffectBossCreateBlock(h); break;
            default: break;
        }
        co_await BoardWait{kActionPause, h && h->instant};
    }
    // The board is looked up again because the pointer from the start may be stale by now.
    if (PuzzleMain* m = h.Get()) m->needBossEffect = false;
}

eng::Routine BossActions::EffectBossMove(eng::Handle<PuzzleMain> h, BlockRef anchor) {
    PuzzleMain* main = h.Get();
    BlockBase* b = anchor.Get();
    BossBlock* part = BossBlock::Of(b);
    // A non-null part implies a non-null b, since Of returns null for null. All board work is done
    // before the first wait, so these pointers cannot go stale in between.
    if (main && part && b->GetSlot()) {
        int x = b->GetSlot()->fieldX, y = b->GetSlot()->fieldY;
        bool vertical = b->CheckBlockEffect(BlockEffect::BossMoveHV);
        std::vector<Direction> directions{Direction::UP, Direction::DOWN, Direction::RIGHT, Direction::LEFT};
        // All four directions are shuffled even for a boss that moves only sideways, and the
        // unusable ones are skipped afterwards. The first passable direction wins; with none, the
        // boss stays put.
        eng::GameRng().ShuffleByKeys(directions);
        for (Direction d : directions) {
            if (!vertical && (d == Direction::UP || d == Direction::DOWN)) continue;
            if (!CanMove(*main, d, x, y, part->chunkWidth, part->chunkHeight)) continue;
            MoveBoss(*main, part, d);
            break;
        }
    }
    co_await eng::NextFrame();
}

eng::Routine BossActions::EffectBossWarp(eng::Handle<PuzzleMain> h, BlockRef anchor) {
    PuzzleMain* main = h.Get();
    BlockBase* b = anchor.Get();
    BossBlock* part = BossBlock::Of(b);
    if (main && part && b->GetSlot()) {
        int w = part->chunkWidth, ht = part->chunkHeight;
        // Row by row from the bottom.
        std::vector<std::pair<int, int>> candidates;
        // The bounds keep the whole rectangle on the field: the last column tried is W - w and the
        // last row H - ht.
        for (int y = 0; y + ht <= PuzzleMain::H; ++y)
            for (int x = 0; x + w <= PuzzleMain::W; ++x) {
                bool free = true;
                // Stops at the first blocked row, leaving free false.
                for (int i = 0; i < ht && free; ++i) free = RowPassable(*main, x, y + i, w);
                if (free) candidates.emplace_back(x, y);
            }
        if (!candidates.empty()) {
            eng::GameRng().ShuffleByKeys(candidates);
            // The target is the new bottom-left cell. With (4, 3), piece (2, 1) goes to (4 + 2 -
            // 1, 3 + 1 - 1), which is (5, 3).
            auto [tx, ty] = candidates.front();
            std::vector<BlockBase*> cells = part->GetBossBlockList();
            std::stable_sort(cells.begin(), cells.end(), [](BlockBase* a, BlockBase* c) {
                BossBlock *pa = BossBlock::Of(a), *pc = BossBlock::Of(c);
                return pa->chunkY != pc->chunkY ? pa->chunkY < pc->chunkY : pa->chunkX < pc->chunkX;
            });
            // Every cell keeps its place in the picture.
            for (BlockBase* c : cells)
                if (BossBlock* p = BossBlock::Of(c); p && p->IsFormed())
                    main->SetBlockPosition(c, tx + p->chunkX - 1, ty + p->chunkY - 1, true);
        }
    }
    co_await eng::NextFrame();
}

eng::Routine BossActions::EffectBossCreateBlock(eng::Handle<PuzzleMain> h) {
    PuzzleMain* main = h.Get();
    if (main && main->generateData.list.empty()) {
        Loggeer::DebugLog("BossCreateBlock: the stage has no generation list; nothing is dropped");
    } else if (main) {
        // The last entry of the generation list is the block dropped, so only the place is random.
        int id = main->generateData.list.back();
        std::vector<std::pair<int, int>> candidates;
        for (int y = 0; y < PuzzleMain::H; ++y)
            for (int x = 0; x < PuzzleMain::W; ++x)
                if (IsBossMoveBlock(*main, x, y)) candidates.emplace_back(x, y);
        // Tested before the shuffle, so an id without a row uses no random draw.
        if (!Block::GetBlockData(id)) {
            Loggeer::ErrorLog("BossCreateBlock: block " + std::to_string(id) + " has no row; nothing is dropped");
        } else if (!candidates.empty()) {
            eng::GameRng().ShuffleByKeys(candidates);
            auto [x, y] = candidates.front();
            // Creation can yield null, in which case there is no block to run the effect on.
            if (BlockBase* nb = main->CreateBlockInSlot(id, x, y))
                nb->StartRoutine(nb->CreateEffect(main->FindBreakEffect(PuzzleEffectController::kCombineEffectName),
                                                  eng::Color::White()));
        }
    }
    co_await eng::NextFrame();
}
