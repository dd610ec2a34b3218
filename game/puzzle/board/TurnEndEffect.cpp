/*
 * Runs the turn-end effects and keeps the groups of spreading blocks in step with the board.
 * CheckTurnEndEffect first collects the blocks that will act, including one random source per
 * group, and only then applies their effects. Whenever a spreading block is added, the groups are
 * rebuilt from the board, so main.increaseChunkList is a derived view and the board is what
 * counts.
 */
#include "puzzle/board/TurnEndEffect.h"

#include <algorithm>

#include "platform/Random.h"
#include "puzzle/board/BlockSlot.h"
#include "puzzle/board/BossBoard.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"

namespace {

constexpr const char* kIncreaseSE = "pz_jerry_increase";
constexpr Direction kNeighbours[4] = {Direction::RIGHT, Direction::LEFT, Direction::UP, Direction::DOWN};

// Accepts null and blocks without a cell. HasOpenNeighbour does not, so this test has to come
// before it.
bool CanAct(const BlockBase* b) {
    const BlockSlot* cell = b ? b->GetSlot() : nullptr;
    return cell && cell->IsSlotEffect();
}

bool HasOpenNeighbour(const PuzzleMain& main, const BlockBase* b) {
    const BlockSlot* cell = b->GetSlot();
    for (Direction d : kNeighbours)
        if (TurnEndEffect::IsOpenToSpreading(main, cell->fieldX + StepX(d), cell->fieldY + StepY(d))) return true;
    return false;
}

bool InAnyGroup(const PuzzleMain& main, const BlockBase* b) {
    for (auto& group : main.increaseChunkList)
        for (const BlockRef& r : group)
            if (r == b) return true;
    return false;
}

}  // namespace

bool TurnEndEffect::IsOpenToSpreading(const PuzzleMain& main, int x, int y) {
    BlockSlot* cell = main.SlotAt(x, y);
    if (!cell) return false;
    BlockBase* b = cell->GetBlock();
    return !b || b->IsIncreaseTarget();
}

void TurnEndEffect::CheckTurnEndEffect(PuzzleMain& main) {
    // Handles: an effect earlier in the list may take a later block off the board.
    std::vector<BlockRef> fire;
    // The scan order is also the firing order: column by column, with the spreading sources after
    // all of these.
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            BlockBase* b = main.BlockAt(x, y);
            // Spreading blocks are left out here because the group loop below picks one source for
            // each group.
            if (!b || !b->CheckEffectTiming(EffectTiming::Turn) || !CanAct(b) || b->IsIncrease()) continue;
            if (b->IsBossBlock()) {
                // A boss fires once, from its anchor, however many of its cells are turn-timed.
                BlockBase* anchor = BossBoard::AnchorOf(main, b);
                // Several cells of one boss lead to the same anchor, so an anchor already in the
                // list is passed over.
                if (!anchor ||
                    std::any_of(fire.begin(), fire.end(), [anchor](const BlockRef& r) { return r == anchor; }))
                    continue;
                fire.emplace_back(anchor);
                continue;
            }
            fire.emplace_back(b);
        }
    // Every source is chosen before any group grows, so each group grows at most once.
    for (auto& group : main.increaseChunkList) {
        std::vector<BlockBase*> candidates;
        // A block walled in on all four sides cannot be the source, but another block of its group
        // still can.
        for (const BlockRef& r : group)
            if (BlockBase* b = r.Get(); b && b->IsIncrease() && CanAct(b) && HasOpenNeighbour(main, b))
                candidates.push_back(b);
        if (candidates.empty()) continue;
        // Taking the front after a shuffle picks one candidate at random.
        eng::GameRng().ShuffleByKeys(candidates);
        BlockBase* source = candidates.front();
        main.StartRoutine(source->SlotInAnim());
        fire.emplace_back(source);
    }
    // Checked again at the moment of firing, since an earlier effect may have removed the block or
    // taken it out of its cell.
    for (const BlockRef& r : fire)
        if (BlockBase* b = r.Get(); b && b->GetSlot()) main.ApplyBlockEffect(b);
}

// Resets the colour of the blocks in the old groups, then finds the groups anew. The colours must
// come first, because clearing the list loses track of which blocks were in it.
void TurnEndEffect::UpdateIncreaseChunk(PuzzleMain& main) {
    for (auto& group : main.increaseChunkList)
        for (const BlockRef& r : group)
            if (BlockBase* b = r.Get()) b->SetColor(eng::Color::White());
    main.increaseChunkList.clear();
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y) {
            BlockBase* b = main.BlockAt(x, y);
            // A block that an earlier search reached already has its group, so each block ends up
            // in exactly one.
            if (!b || !b->IsIncrease() || InAnyGroup(main, b)) continue;
            // The chunk starts with the block itself, as SearchChunk appends only the neighbours
            // it finds.
            std::vector<BlockBase*> chunk{b};
            SearchChunk(main, b, chunk);
            main.increaseChunkList.emplace_back(chunk.begin(), chunk.end());
        }
}

// Each call appends only blocks the chunk lacks, which is what ends the recursion. For three equal
// blocks in a row, starting at the left one, it adds the middle, then the right, and turns back
// there because the middle is already held.
void TurnEndEffect::SearchChunk(const PuzzleMain& main, BlockBase* block, std::vector<BlockBase*>& chunk) {
    const BlockSlot* cell = block ? block->GetSlot() : nullptr;
    if (!cell) return;
    for (Direction d : kNeighbours) {
        BlockBase* n = main.BlockAt(cell->fieldX + StepX(d), cell->fieldY + StepY(d));
        if (!n || !n->CheckSameBlock(block->GetBlockID())) continue;
        if (std::find(chunk.begin(), chunk.end(), n) != chunk.end()) continue;
        chunk.push_back(n);
        SearchChunk(main, n, chunk);
    }
}

// The append puts the child among the blocks whose colour the rebuild resets. The final groups
// come from the board, so the child must already stand in its cell; if it touches two groups of
// its id, they become one.
void TurnEndEffect::AddIncreaseChunk(PuzzleMain& main, BlockBase* parent, BlockBase* child) {
    for (auto& group : main.increaseChunkList)
        if (std::any_of(group.begin(), group.end(), [parent](const BlockRef& r) { return r == parent; })) {
            group.emplace_back(child);
            break;
        }
    UpdateIncreaseChunk(main);
}

// Takes out one entry without a rebuild. A group that this empties or splits keeps its place in
// the list until the next UpdateIncreaseChunk; an empty one yields no candidates at the turn end.
void TurnEndEffect::DeleteIncrease(PuzzleMain& main, BlockBase* block) {
    for (auto& group : main.increaseChunkList) {
        auto it = std::find_if(group.begin(), group.end(), [block](const BlockRef& r) { return r == block; });
        if (it != group.end()) {
            group.erase(it);
            return;
        }
    }
}

bool TurnEndEffect::CheckNewIncreaseChunk(PuzzleMain& main, BlockBase* block) {
    const BlockSlot* cell = block ? block->GetSlot() : nullptr;
    if (!cell || !block->IsIncrease()) return false;
    // The first neighbour of the same id is enough, since the rebuild joins any others to the same
    // group.
    for (Direction d : kNeighbours) {
        BlockBase* n = main.BlockAt(cell->fieldX + StepX(d), cell->fieldY + StepY(d));
        if (n && n->CheckSameBlock(block->GetBlockID())) {
            AddIncreaseChunk(main, n, block);
            return false;
        }
    }
    // No equal neighbour: the block starts a group of its own.
    main.increaseChunkList.push_back({BlockRef(block)});
    UpdateIncreaseChunk(main);
    return false;
}

// Tries the four neighbours in random order and fills the first open one, so one call grows at
// most one block. If all four are closed, nothing happens.
void TurnEndEffect::BlockIncrease(PuzzleMain& main, BlockBase* block) {
    if (!CanAct(block)) return;
    const BlockSlot* cell = block->GetSlot();
    std::vector<Direction> directions(std::begin(kNeighbours), std::end(kNeighbours));
    eng::GameRng().ShuffleByKeys(directions);
    for (Direction d : directions) {
        int x = cell->fieldX + StepX(d), y = cell->fieldY + StepY(d);
        if (!IsOpenToSpreading(main, x, y)) continue;
        // What stood there leaves at once: no effect, score or goal count.
        BlockBase* grown = main.CreateBlockInSlot(block->GetBlockID(), x, y);
        // A failed creation ends the attempt; the remaining directions are not tried.
        if (!grown) return;
        AddIncreaseChunk(main, block, grown);
        main.StartRoutine(grown->IncreaseAnim(d));
        main.PlaySE(kIncreaseSE);
        return;
    }
}
