/*
 * Holds the goals of a stage and counts them down as blocks and cell states are reported.
 * SetVictoryData builds the list, CheckBlock and CheckSlot feed CountDown, and CheckVictory reads
 * the cleared flags rather than the counts. After each change of the model the matching callback
 * in `shown` is called, if one is set.
 */
#include "puzzle/board/VictoryChecker.h"

#include <array>
#include <string>
#include <tuple>

#include "foundation/support/Loggeer.h"
#include "puzzle/board/BlockBase.h"
#include "puzzle/board/BlockSlot.h"

// With a count of 2, the first hit leaves 1, the second leaves 0 and sets cleared, and a third
// returns false.
bool VictoryGoal::IsTarget(int id) {
    if (id != targetID || cleared) return false;
    count -= 1;
    if (count <= 0) {
        count = 0;
        cleared = true;
    }
    return true;
}

void VictoryChecker::SetVictoryData(int id) {
    goals.clear();
    stageID = id;
    const VictoryData* row = StageVictory::GetData(id);
    victoryData = row ? std::optional<VictoryData>(*row) : std::nullopt;
    victoryType = StageVictoryType::TargetBreak;
    if (!row) {
        Loggeer::ErrorLog("VictoryChecker: stage " + std::to_string(id) + " has no goal row; it has no goals");
    } else {
        const std::array<std::tuple<VictoryTarget, int, int>, 4> rowGoals{{
            {row->target1, row->id_1, row->count_1},
            {row->target2, row->id_2, row->count_2},
            {row->target3, row->id_3, row->count_3},
            {row->target4, row->id_4, row->count_4},
        }};
        for (auto [target, goalID, count] : rowGoals) {
            if (target == VictoryTarget::None) continue;
            VictoryGoal goal{target, goalID, count, false};
            if (count <= 0) {
                // Nothing to clear: the goal is met from the start rather than never.
                Loggeer::ErrorLog("VictoryChecker: goal " + std::to_string(goalID) + " asks for " +
                                  std::to_string(count) + "; it counts as cleared");
                goal.count = 0;
                goal.cleared = true;
            }
            goals.push_back(goal);
        }
    }
    // Also called when the row is missing, so the display can drop the goals of the stage before.
    if (shown.goalsSet) shown.goalsSet();
}

void VictoryChecker::CountDown(VictoryTarget target, int id) {
    // The kind is compared first because IsTarget changes the count. Of two goals with the same
    // kind and id, the first takes the hits until it is cleared, then the second does.
    for (VictoryGoal& goal : goals)
        if (goal.target == target && goal.IsTarget(id)) break;
    if (shown.counted) shown.counted(target, id);
}

void VictoryChecker::CheckBlock(const BlockBase* block) {
    if (block) CountDown(VictoryTarget::Block, block->GetBlockID());
}

void VictoryChecker::CheckSlot(const BlockSlot* slot) {
    if (slot && !slot->IsSlotNormal()) CountDown(VictoryTarget::Slot, slot->SlotID());
}

bool VictoryChecker::CheckVictory() const {
    // Without this test the loop would find nothing uncleared and report a win.
    if (goals.empty()) return false;
    for (const VictoryGoal& goal : goals)
        if (!goal.IsClear()) return false;
    return true;
}

void VictoryChecker::VictoryInfoUpdate(int blockID, int count) {
    // Block goals only: a cell-state goal that shares the id counts something else.
    for (VictoryGoal& goal : goals) {
        if (goal.target != VictoryTarget::Block || goal.targetID != blockID || goal.IsClear()) continue;
        // Overwrites the count and leaves cleared alone, so even a measured 0 does not win the
        // goal.
        goal.count = count;
        break;
    }
    if (shown.measured) shown.measured(blockID, count);
}
