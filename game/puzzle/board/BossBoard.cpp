#include "puzzle/board/BossBoard.h"

#include <algorithm>

#include "foundation/support/Loggeer.h"
#include "foundation/tables/Block.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/BossActions.h"
#include "puzzle/board/BossBlock.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/board/TurnEndEffect.h"
#include "puzzle/screen/PuzzleEffectController.h"

namespace {

void PlayDamage(BlockBase* b) {
    b->StartRoutine(b->CreateEffect(b->FindBreakEffect(b->blockData.damageEffectName),
                                    BlockBase::ElementColor(b->GetElementType())));
}

// The cells of a boss that are still on the board (not leaving).
std::vector<BlockBase*> LiveBody(BossBlock* part) {
    std::vector<BlockBase*> body;
    for (const BlockRef& r : part->bodyBlockList)
        if (BlockBase* b = r.Get(); b && !b->IsDeleting()) body.push_back(b);
    return body;
}

void UpdateAllUI(BlockBase* block) {
    if (BossBlock* part = BossBlock::Of(block)) {
        part->UpdateUI();
        for (BlockBase* b : LiveBody(part))
            if (BossBlock* p = BossBlock::Of(b)) p->UpdateUI();
    }
}

}  // namespace

void BossBoard::SetBigBlockChunk(PuzzleMain& main) {
    main.bossList.clear();
    std::vector<std::vector<BlockBase*>> groups;
    auto grouped = [&groups](BlockBase* b) {
        return std::any_of(groups.begin(), groups.end(),
                           [b](auto& g) { return std::find(g.begin(), g.end(), b) != g.end(); });
    };
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            BlockBase* b = main.BlockAt(x, y);
            if (!b || !b->IsBossBlock() || grouped(b)) continue;
            std::vector<BlockBase*> group{b};
            TurnEndEffect::SearchChunk(main, b, group);
            groups.push_back(std::move(group));
            main.bossList.emplace_back(b);
        }
    for (auto& group : groups)
        for (BlockBase* cell : group)
            if (BossBlock* part = BossBlock::Ensure(cell))
                for (BlockBase* other : group) part->AddChunkBlock(other);
}

void BossBoard::CreateChunkFormation(BlockBase* block) {
    if (BossBlock* part = BossBlock::Ensure(block)) part->CreateChunkFormation();
}

void BossBoard::SetBossBlockData(BlockBase* block) {
    BossBlock* part = BossBlock::Of(block);
    if (!part) {
        BossBlock::Ensure(block);
        return;
    }
    // A new row on a formed boss (a down-grade): its piece of the new picture, its badge.
    if (part->IsFormed()) part->SetBigBlockImage(true);
    part->UpdateUI();
}

void BossBoard::BossHit(BlockBase* block, int result, bool callChunk) {
    BossBlock* part = BossBlock::Ensure(block);
    if (!part) return;
    if (callChunk) {
        // A body cell hit by its own boss: the boss's hit is handled once, from the hit cell.
        part->UpdateUI();
        return;
    }
    std::vector<BlockBase*> body = LiveBody(part);
    if (result == 0) {
        part->IsDamaged = true;
        for (BlockBase* b : body) {
            // Every cell holds the hit cell's hit points.
            b->blockHitPoint = block->blockHitPoint;
            PlayDamage(b);
            b->StartRoutine(b->BossDamageAction());
            if (BossBlock* p = BossBlock::Of(b)) p->IsDamaged = true;
        }
    } else if (result == 1) {
        // Every cell takes the new row; every cell is marked, so the boss acts from its anchor
        // whichever cell was hit.
        part->IsDamaged = true;
        for (BlockBase* b : body) {
            if (!b->CheckSameBlock(block->GetBlockID())) b->SetBlockData(block->GetBlockID(), true);
            b->blockHitPoint = block->blockHitPoint;
            PlayDamage(b);
            if (BossBlock* p = BossBlock::Of(b)) p->IsDamaged = true;
        }
    } else {
        for (BlockBase* b : body) {
            if (b->blockHitPoint <= 0) continue;
            // The last hit point, whatever the cell counted: the whole boss breaks together.
            b->blockHitPoint = 1;
            b->AddOrderDelete(true);
        }
    }
    UpdateAllUI(block);
}

std::vector<BlockBase*> BossBoard::GetBossBody(BlockBase* block) {
    std::vector<BlockBase*> body;
    if (BossBlock* part = BossBlock::Of(block))
        for (const BlockRef& r : part->bodyBlockList)
            if (BlockBase* b = r.Get()) body.push_back(b);
    return body;
}

bool BossBoard::IsBossDamaged(BlockBase* block) {
    BossBlock* part = BossBlock::Of(block);
    return part && part->IsDamaged;
}

BlockBase* BossBoard::AnchorOf(const PuzzleMain& main, BlockBase* block) {
    if (!block || !block->IsBossBlock()) return nullptr;
    BossBlock* part = BossBlock::Of(block);
    for (const BlockRef& r : main.bossList) {
        BlockBase* anchor = r.Get();
        if (!anchor) continue;
        if (anchor == block) return anchor;
        if (part && std::any_of(part->bodyBlockList.begin(), part->bodyBlockList.end(),
                                [anchor](const BlockRef& b) { return b == anchor; }))
            return anchor;
    }
    return nullptr;
}

void BossBoard::BossFall(PuzzleMain& main, BlockBase* block, int y) {
    BossBlock* part = BossBlock::Of(block);
    BlockSlot* cell = block ? block->GetSlot() : nullptr;
    if (!part || !cell) return;
    int row = cell->fieldY;
    // The boss's row at this height moves, all of it or none of it.
    std::vector<BlockBase*> group{block};
    for (BlockBase* b : LiveBody(part))
        if (b->GetSlot() && b->GetSlot()->fieldY == row) group.push_back(b);
    int passFrom = part->chunkHeight + 1 - part->chunkY;
    for (BlockBase* b : group) {
        BlockSlot* s = b->GetSlot();
        if (!s->IsSlotFall()) return;
        for (int r = y; r < row; ++r) {
            BlockSlot* below = main.SlotAt(s->fieldX, r);
            if (!below) return;
            BlockBase* standing = below->GetBlock();
            // Like a single block, a boss does not fall through a free cell that forbids it.
            if (r > y && (!standing || standing->IsIgnoreBlock()) && !below->IsSlotFall()) return;
            if (!standing) continue;
            if (standing->IsIgnoreBlock() && r - y >= passFrom) continue;
            return;
        }
    }
    for (BlockBase* b : group) {
        int cx = b->GetSlot()->fieldX;
        if (!main.BlockAt(cx, y)) main.SetBlockPosition(b, cx, y, false);
    }
}
