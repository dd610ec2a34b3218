// A board's state as plain data: emptied for a new set-up, copied while still, and put back.
#include "puzzle/board/BoardSnapshot.h"

#include <algorithm>

#include "foundation/support/Loggeer.h"
#include "foundation/tables/Block.h"
#include "puzzle/board/BlockInfo.h"
#include "puzzle/board/BossBlock.h"
#include "puzzle/board/BossBoard.h"
#include "puzzle/board/PuzzleMain.h"

// Drops what belongs to the play in progress and leaves blocks, score and goals in place.
// ClearBoard and RestoreSnapshot both call it before they touch a cell.
void PuzzleMain::ResetPlay() {
    // Timed changes and routines of the old play must not reach the new one.
    ++playEpoch_;
    StopAllRoutines();
    queuedMove_.reset();
    breakList.clear();
    increaseChunkList.clear();
    bossList.clear();
    helpItemTarget.clear();
    ResetInputBlock();
    firstPressPos = kFarAway;
    pendingFall_ = false;
    needBossEffect = false;
    turnStop = false;
    bossFired_ = {};
}

void PuzzleMain::ClearBoard() {
    ResetPlay();
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            BlockSlot* cell = SlotAt(x, y);
            // Not every position needs a slot, so a missing one is passed over here and in both
            // snapshot loops.
            if (!cell) continue;
            ForcedBreakBlock(cell->GetBlock());
            cell->SetSlotData(-1);
            cell->isBlockCreate = false;
            cell->makedBlockNum = 0;
        }
    // At NONE the board is refused by TakeSnapshot until something sets READY again.
    puzzleState = PuzzleState::NONE;
    checkTsumi = false;
    shuffleCount = 0;
    turnLimit = 0;
    score = 0;
    victoryChecker.goals.clear();
    starGauge = StarGauge{};
}

// On false, out is left untouched. On success each field is overwritten except items, which keeps
// what the caller had in it.
bool PuzzleMain::TakeSnapshot(BoardSnapshot& out) const {
    if (puzzleState != PuzzleState::READY || IsBlockMoving() || queuedMove_ || pendingFall_) {
        Loggeer::ErrorLog("PuzzleMain: a snapshot needs a still board in READY (now " +
                          std::string(ToString(puzzleState)) + ")");
        return false;
    }
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            // Each cell is written, even one without a slot, so a reused out keeps nothing from an
            // earlier copy.
            BoardSnapshot::Cell& c = out.cells[static_cast<size_t>(BoardSnapshot::CellIndex(x, y))];
            const BlockSlot* cell = SlotAt(x, y);
            const BlockBase* b = cell ? cell->GetBlock() : nullptr;
            c.blockID = static_cast<int16_t>(b ? b->GetBlockID() : -1);
            c.hitPoint = static_cast<int16_t>(b ? b->blockHitPoint : 0);
            c.slotID = static_cast<int16_t>(cell ? cell->SlotID() : -1);
            // Of accepts a null block, so an empty cell simply reads as not damaged.
            const BossBlock* part = BossBlock::Of(b);
            c.bossDamaged = part && part->IsDamaged;
        }
    out.stageID = stageID;
    out.turnLimit = turnLimit;
    out.score = score;
    out.checkTsumi = checkTsumi;
    out.starGauge = starGauge;
    out.goals = victoryChecker.goals;
    // Blocks are stored as cell indexes, not handles, so the copy stays usable after they are
    // gone. An entry whose block has died or left its slot is dropped. One byte per index limits
    // the field to 256 cells.
    out.breakList.clear();
    for (const BlockRef& r : breakList)
        if (const BlockBase* b = r.Get(); b && b->GetSlot())
            out.breakList.push_back(static_cast<uint8_t>(BoardSnapshot::CellIndex(b->lastX(), b->lastY())));
    out.bossList.clear();
    for (const BlockRef& r : bossList)
        if (const BlockBase* b = r.Get(); b && b->GetSlot())
            out.bossList.push_back(static_cast<uint8_t>(BoardSnapshot::CellIndex(b->lastX(), b->lastY())));
    // Copying the generator makes the random draws after a restore repeat those that followed the
    // copy.
    out.rng = eng::GameRng();
    return true;
}

// A refused snapshot changes nothing. Otherwise the order matters: cells first, then boss
// formation, then the lists and marks that refer to formed bosses, and the generator after all
// rebuilding.
bool PuzzleMain::RestoreSnapshot(const BoardSnapshot& s) {
    if (!isInitialized || s.stageID != stageID) {
        Loggeer::ErrorLog("PuzzleMain: the snapshot of stage " + std::to_string(s.stageID) +
                          " does not fit this board (stage " + std::to_string(stageID) + ")");
        return false;
    }
    ResetPlay();
    std::vector<BlockBase*> bossCells;
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const BoardSnapshot::Cell& c = s.cells[static_cast<size_t>(BoardSnapshot::CellIndex(x, y))];
            BlockSlot* cell = SlotAt(x, y);
            if (!cell) continue;
            if (cell->SlotID() != c.slotID) cell->SetSlotData(c.slotID);
            BlockBase* b = cell->GetBlock();
            const bool boss = c.blockID >= BlockInfo::BOSS_BLOCK_ID_MIN && c.blockID <= BlockInfo::BOSS_BLOCK_ID_MAX;
            // Bosses are formed anew from where their cells stand, so their cells are made anew.
            if (b && (c.blockID < 0 || b->GetBlockID() != c.blockID || boss || b->IsBossBlock())) {
                // A matching ordinary block is kept and only gets its hit points back. If the cell
                // holds 3 and the copy says 7, the 3 is broken and b becomes null, so the next
                // step creates the 7.
                ForcedBreakBlock(b);
                b = nullptr;
            }
            if (!b && c.blockID > 0) b = CreateBlockInSlot(c.blockID, x, y);
            if (!b) continue;
            // Written after creation, so the copied value replaces whatever a new block started
            // with.
            b->blockHitPoint = c.hitPoint;
            if (boss) bossCells.push_back(b);
        }
    if (!bossCells.empty()) {
        // Forming waits until the whole field is filled, because a boss spans several cells and
        // needs them all present.
        SetBigBlockChunk();
        for (BlockBase* b : bossCells) CreateChunkFormation(b);
        // The order the bosses act in is the copy's.
        std::vector<BlockRef> ordered;
        // Undoes CellIndex: if H were 9, index 20 would give x 2 and y 2, and 2 * 9 + 2 is 20
        // again.
        for (uint8_t i : s.bossList)
            if (BlockBase* b = BlockAt(i / H, i % H)) ordered.emplace_back(b);
        bossList = std::move(ordered);
        for (BlockBase* b : bossCells)
            if (BossBlock* part = BossBlock::Of(b)) {
                // The mark lives on the boss part, so it can only be set once forming has attached
                // one.
                part->IsDamaged =
                    s.cells[static_cast<size_t>(BoardSnapshot::CellIndex(b->lastX(), b->lastY()))].bossDamaged;
                part->UpdateUI();
            }
    }
    UpdateIncreaseChunk();
    for (uint8_t i : s.breakList)
        if (BlockBase* b = BlockAt(i / H, i % H)) breakList.emplace_back(b);
    turnLimit = s.turnLimit;
    score = s.score;
    starGauge = s.starGauge;
    victoryChecker.goals = s.goals;
    // Called after the goals are assigned, so the listener reads the restored ones.
    if (victoryChecker.shown.goalsSet) victoryChecker.shown.goalsSet();
    // Set after the blocks are rebuilt, so a draw made on the way cannot shift the restored
    // sequence.
    eng::GameRng() = s.rng;
    puzzleState = PuzzleState::READY;
    checkTsumi = s.checkTsumi;
    return true;
}
