#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "foundation/tables/StageVictory.h"
#include "foundation/tables/TableEnums.h"

class BlockBase;
class BlockSlot;

// The kind of win rule; only TargetBreak is ever set, and nothing reads it.
enum class StageVictoryType : int { TargetBreak = 0, Survival = 1 };

// One goal of a stage: a kind of block (or cell state) and how many are still to clear. The
// count is a number; a cleared goal takes no more decrements.
struct VictoryGoal {
    VictoryTarget target = VictoryTarget::None;
    int targetID = 0;
    int count = 0;
    bool cleared = false;

    // True when `id` is this goal's and the goal still counts; it then takes one off.
    bool IsTarget(int id);
    bool IsClear() const { return cleared; }
};

// The stage's goals, counted down as the board reports broken blocks and cleared cell states.
// The stage is won when every goal is cleared; a stage without goals is never won by them. The
// goal bar of the screen only shows this model (through `shown`).
class VictoryChecker {
public:
    // What the goal bar is told; empty slots show nothing.
    struct Shown {
        // The goals were set (or set again): the widgets are built anew.
        std::function<void()> goalsSet;
        // A block or cell state was counted; the goal of that kind and id (if any) may have changed.
        std::function<void(VictoryTarget target, int id)> counted;
        // The board measured `count` spreading blocks of that id; its goal (if any) now shows it.
        std::function<void(int blockID, int count)> measured;
    };

    int stageID = 0;
    std::optional<VictoryData> victoryData;
    StageVictoryType victoryType = StageVictoryType::TargetBreak;
    // In the goal row's order, positions without a goal left out.
    std::vector<VictoryGoal> goals;
    Shown shown;

    // The goals of the stage's goal row; none (logged) when the row is missing.
    void SetVictoryData(int stageID);
    // The form in which the block leaves the board.
    void CheckBlock(const BlockBase* block);
    // Before the state is removed: the cell still tells which state it was.
    void CheckSlot(const BlockSlot* slot);
    bool CheckVictory() const;
    // A spreading block's goal shows how many such blocks stand on the board now; it never
    // clears the goal (Block goals only).
    void VictoryInfoUpdate(int blockID, int count);

private:
    void CountDown(VictoryTarget target, int id);
};
