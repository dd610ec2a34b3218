// Breaking: the break queue, score, cell states taking their share of a hit, and the block
// effects (rockets, cross, bombs, mirror, destroyer, spreading, hell and the boss actions).
#include <algorithm>
#include <map>

#include "foundation/save/UserData.h"
#include "foundation/support/Loggeer.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/BossBoard.h"
#include "puzzle/board/PuzzleLayout.h"
#include "puzzle/board/PuzzleMain.h"

void PuzzleMain::BreakBlock(BlockBase* b) {
    if (b) breakList.emplace_back(b);
}

BoardShakeForce PuzzleMain::ShakeStrength(BlockEffect effect) {
    switch (effect) {
        case BlockEffect::Vertical:
        case BlockEffect::Horizontal:
        case BlockEffect::Bomb: return BoardShakeForce::ONE;
        case BlockEffect::Cross: return BoardShakeForce::TWO;
        case BlockEffect::VerBomb:
        case BlockEffect::HorBomb:
        case BlockEffect::CrossBomb:
        case BlockEffect::BigBomb:
        case BlockEffect::Mirror: return BoardShakeForce::THREE;
        default: return BoardShakeForce::NONE;
    }
}

bool PuzzleMain::BreakListUpdate() {
    if (breakList.empty()) return false;
    BoardShakeForce force = BoardShakeForce::NONE;
    int n = 0;
    bool acted = false;
    // Effects append to the queue while it is worked through; those blocks break in this pass.
    while (!breakList.empty()) {
        BlockBase* b = breakList.front().Get();
        breakList.pop_front();
        // Gone or back in the pool (the reference reads null), spent, or already leaving.
        if (!b || b->blockHitPoint <= 0 || b->IsDeleting()) continue;
        BlockSlot* cell = b->GetSlot();
        if (cell && !cell->IsSlotNormal()) acted = true;
        if (!BreakSlot(b)) continue;
        acted = true;
        if (b->AddOrderDelete(false)) {
            force = std::max(force, ShakeStrength(b->GetBlockEffect()));
            if (b->IsIncrease()) DeleteIncrease(b);
            if (b->IsBossBlock()) {
                std::vector<BlockBase*> body = BossBoard::GetBossBody(b);
                std::erase_if(bossList, [&](const BlockRef& r) {
                    BlockBase* boss = r.Get();
                    return !boss || boss == b || std::find(body.begin(), body.end(), boss) != body.end();
                });
                // The boss scores once: its other cells leave the queue.
                for (BlockBase* part : body) {
                    if (part == b) continue;
                    auto it = std::find_if(breakList.begin(), breakList.end(),
                                           [part](const BlockRef& r) { return r == part; });
                    if (it != breakList.end()) breakList.erase(it);
                }
            }
            if (b->CheckEffectTiming(EffectTiming::Break)) ApplyBlockEffect(b);
            score += Config::BLOCK_SCORE + 10 * n;
            victoryChecker.CheckBlock(b);
            ++n;
        } else if (b->IsBossBlock() && BossBoard::IsBossDamaged(b)) {
            needBossEffect = true;
        }
    }
    ui.ShakeBoard(force);
    return acted;
}

bool PuzzleMain::BreakSlot(BlockBase* b) {
    BlockSlot* cell = b ? b->GetSlot() : nullptr;
    if (!cell || cell->IsSlotNormal()) return true;
    victoryChecker.CheckSlot(cell);
    bool chain = cell->CheckSlotBreakType(SlotBreakType::Chain);
    cell->SetSlotData(-1);
    // A chain state takes the hit instead of the block; an in-block state goes with it.
    return !chain;
}

void PuzzleMain::ApplyBlockEffect(BlockBase* b) {
    if (!b) return;
    BlockSlot* cell = CellOf(b);
    switch (b->GetBlockEffect()) {
        case BlockEffect::Vertical:
        case BlockEffect::VerBomb: BreakVertical(b, cell); break;
        case BlockEffect::Horizontal:
        case BlockEffect::HorBomb: BreakHorizontal(b, cell); break;
        case BlockEffect::Cross:
        case BlockEffect::CrossBomb: BreakCross(b); break;
        case BlockEffect::Bomb:
        case BlockEffect::BigBomb: BreakBomb(b); break;
        case BlockEffect::Mirror: BreakMirror(b); break;
        case BlockEffect::Destroyer: BreakDestroyer(b); break;
        case BlockEffect::Increase: {
            BlockIncrease(b);
            // The goals hear how many of each spreading block stand on the board now.
            std::vector<std::pair<int, int>> counts;
            for (int x = 0; x < W; ++x)
                for (int y = 0; y < H; ++y)
                    if (BlockBase* s = BlockAt(x, y); s && s->IsIncrease()) {
                        auto it = std::find_if(counts.begin(), counts.end(),
                                               [s](auto& c) { return c.first == s->GetBlockID(); });
                        if (it == counts.end())
                            counts.emplace_back(s->GetBlockID(), 1);
                        else
                            ++it->second;
                    }
            for (auto [id, count] : counts) victoryChecker.VictoryInfoUpdate(id, count);
            break;
        }
        case BlockEffect::Hell:
            // The hell variant reloads this board: breaking its Hell block again there would be a
            // free restart.
            if (!UserData::hellStageFlag) ChangePuzzleState(PuzzleState::HELL);
            break;
        case BlockEffect::BossMoveH:
        case BlockEffect::BossMoveHV:
        case BlockEffect::BossWarp:
        case BlockEffect::BossCreateBlock: FireBossEffect(b); break;
        default: break;
    }
}

void PuzzleMain::BlockEffectTarget(BlockSlot* cell) {
    if (!cell) return;
    if (!cell->IsSlotNormal()) {
        // The state takes the effect; the block on it is left alone.
        victoryChecker.CheckSlot(cell);
        cell->SetSlotData(-1);
        return;
    }
    if (BlockBase* b = cell->GetBlock(); b && IsEffectTargetBlock(b)) BreakBlock(b);
}

bool PuzzleMain::IsEffectTargetBlock(BlockBase* b) {
    if (!b) return false;
    if (!b->CheckBreakType(BreakType::Unbreakable) && !b->CheckBreakType(BreakType::Buttom)) return true;
    BreakSlot(b);
    if (b->CheckBreakType(BreakType::Unbreakable) && b->CheckEffectTiming(EffectTiming::Chain)) {
        b->Launch();
        victoryChecker.CheckBlock(b);
    }
    return false;
}

void PuzzleMain::BreakVertical(BlockBase* block, BlockSlot* cell) {
    if (!cell) return;
    int w = block && block->CheckBlockEffect(BlockEffect::VerBomb) ? BlockInfo::BLOCK_BOMB_LENGTH : 1;
    if (puzzleState == PuzzleState::ITEM) w = 1;
    int first = cell->fieldX - w / 2;
    for (int x = first; x < first + w; ++x) {
        if (x < 0 || x >= W) continue;
        for (int y = 0; y < H; ++y) BlockEffectTarget(SlotAt(x, y));
    }
}

void PuzzleMain::BreakHorizontal(BlockBase* block, BlockSlot* cell) {
    if (!cell) return;
    int w = block && block->CheckBlockEffect(BlockEffect::HorBomb) ? BlockInfo::BLOCK_BOMB_LENGTH : 1;
    if (puzzleState == PuzzleState::ITEM) w = 1;
    int first = cell->fieldY - w / 2;
    for (int y = first; y < first + w; ++y) {
        if (y < 0 || y >= H) continue;
        for (int x = 0; x < W; ++x) BlockEffectTarget(SlotAt(x, y));
    }
}

void PuzzleMain::BreakCross(BlockBase* b) {
    BlockSlot* cell = CellOf(b);
    if (!b || !cell) return;
    int w = b->CheckBlockEffect(BlockEffect::CrossBomb) ? BlockInfo::BLOCK_BOMB_LENGTH : 1;
    // Rows first, then columns: the centre is visited twice.
    for (int y = cell->fieldY - w / 2; y < cell->fieldY - w / 2 + w; ++y)
        if (y >= 0 && y < H)
            for (int x = 0; x < W; ++x) BlockEffectTarget(SlotAt(x, y));
    for (int x = cell->fieldX - w / 2; x < cell->fieldX - w / 2 + w; ++x)
        if (x >= 0 && x < W)
            for (int y = 0; y < H; ++y) BlockEffectTarget(SlotAt(x, y));
}

void PuzzleMain::BreakBomb(BlockBase* b) {
    BlockSlot* cell = CellOf(b);
    if (!b || !cell) return;
    int s = b->CheckBlockEffect(BlockEffect::Bomb) ? BlockInfo::BLOCK_BOMB_LENGTH : BlockInfo::BLOCK_BIGBOMB_LENGTH;
    for (int x = cell->fieldX - s / 2; x <= cell->fieldX + s / 2; ++x)
        for (int y = cell->fieldY - s / 2; y <= cell->fieldY + s / 2; ++y)
            if (PuzzleLayout::OnBoard(x, y)) BlockEffectTarget(SlotAt(x, y));
}

void PuzzleMain::BreakMirror(BlockBase* b) {
    if (!b) return;
    // Queued directly: cell states do not shield these; they are handled when the block is hit.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (BlockBase* t = BlockAt(x, y);
                t && !t->CheckBreakType(BreakType::Unbreakable) && t->CheckElementType(b->GetElementType()))
                BreakBlock(t);
}

void PuzzleMain::BreakDestroyer(BlockBase* b) {
    if (!b) return;
    // Row by row from the bottom.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (BlockBase* t = BlockAt(x, y); t && IsEffectTargetBlock(t)) BreakBlock(t);
}

void PuzzleMain::ForcedBreakBlock(BlockBase* b) {
    if (!b || b->IsInPool()) return;
    if (BlockSlot* cell = b->GetSlot(); cell && cell->GetBlock() == b) cell->block.Reset();
    b->SetSlot(nullptr);
    // A removed block also leaves the break queue.
    std::erase_if(breakList, [b](const BlockRef& r) { return r == b; });
    b->ReturnToPool();
}
