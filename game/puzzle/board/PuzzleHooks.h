#pragma once
#include <functional>
#include <vector>

#include "puzzle/board/PuzzleEnums.h"

class BlockBase;
class BlockSlot;
struct StageData;

// The calls the puzzle engine makes into the parts of the screen that other systems build:
// the goals, the stage events, the HUD, and the later rules (deadlock, turn-end effects,
// spreading blocks, bosses, flying blocks, items, help items). Each is a plain function slot;
// an empty slot does what the engine needs when the part is not there yet (nothing, as a rule).
// Those parts fill the slots when the screen is built, so the engine keeps its calls in place.

// The stage goals.
struct VictoryCheckerHooks {
    std::function<void(int stageID)> setVictoryData;
    std::function<bool()> checkVictory;
    std::function<void(BlockBase*)> checkBlock;
    // Called before the state is removed, so the cell still tells which state it was.
    std::function<void(BlockSlot*)> checkSlot;
    std::function<void(int blockID, int count)> victoryInfoUpdate;

    void SetVictoryData(int stageID) const {
        if (setVictoryData) setVictoryData(stageID);
    }
    bool CheckVictory() const { return checkVictory && checkVictory(); }
    void CheckBlock(BlockBase* b) const {
        if (checkBlock) checkBlock(b);
    }
    void CheckSlot(BlockSlot* s) const {
        if (checkSlot) checkSlot(s);
    }
    void VictoryInfoUpdate(int id, int count) const {
        if (victoryInfoUpdate) victoryInfoUpdate(id, count);
    }
};

// Scripted talk lines by turn.
struct StageEventHooks {
    std::function<void(int stageID)> setData;
    std::function<void(int turnsLeft)> checkTrigger;

    void SetData(int stageID) const {
        if (setData) setData(stageID);
    }
    void CheckTrigger(int turnsLeft) const {
        if (checkTrigger) checkTrigger(turnsLeft);
    }
};

// The HUD: turns, star gauge, board shake.
struct PuzzleUiHooks {
    std::function<void(int turn, bool aori)> setTurnText;
    std::function<void(const StageData&)> setStarGaugeData;
    std::function<void(int score)> updateStarGauge;
    std::function<void(BoardShakeForce)> shakeBoard;

    void SetTurnText(int turn, bool aori) const {
        if (setTurnText) setTurnText(turn, aori);
    }
    void SetStarGaugeData(const StageData& row) const {
        if (setStarGaugeData) setStarGaugeData(row);
    }
    void UpdateStarGauge(int score) const {
        if (updateStarGauge) updateStarGauge(score);
    }
    void ShakeBoard(BoardShakeForce force) const {
        if (shakeBoard) shakeBoard(force);
    }
};

// The rules that later parts add. PuzzleMain's methods of the same names call these.
struct PuzzleHooks {
    // Deadlock: 0 a move exists, 1 shuffle, 2 nothing can help; the shuffle ends in FALL or
    // FAILED_FATAL within the call (empty: it ends in FALL).
    std::function<int()> checkTsumi;
    std::function<void()> tsumiProcess;

    // Turn-end effects and spreading blocks.
    std::function<void()> checkTurnEndEffect;
    std::function<void()> updateIncreaseChunk;
    std::function<void(BlockBase*)> checkNewIncreaseChunk;
    std::function<void(BlockBase*)> deleteIncrease;
    std::function<void(BlockBase*)> blockIncrease;

    // Bosses. bossHit sees every hit of a boss cell (result 0 alive, 1 down-graded,
    // -1 destroyed); getBossBody gives the other cells of a boss; isBossDamaged tells whether a
    // boss was hit this turn; applyBossEffect must clear needBossEffect when its actions end
    // (empty: at once); bossFall moves a boss row down into row y (step 5 of the fall).
    std::function<void()> setBigBlockChunk;
    std::function<void(BlockBase*)> createChunkFormation;
    std::function<void(BlockBase*)> setBossBlockData;
    std::function<void(BlockBase*, int result, bool callChunk)> bossHit;
    std::function<std::vector<BlockBase*>(BlockBase*)> getBossBody;
    std::function<bool(BlockBase*)> isBossDamaged;
    std::function<void()> applyBossEffect;
    std::function<void(BlockBase*, int x, int y)> bossFall;
    std::function<void(BlockBase*)> effectBossMove;
    std::function<void(BlockBase*)> effectBossWarp;
    std::function<void(BlockBase*)> effectBossCreateBlock;

    // Flying copies to the goal display.
    std::function<void(BlockBase*)> launch;
    std::function<void(BlockBase*)> launchDarma;

    // In-puzzle items: the tap while an item is selected (a block, or an empty cell).
    std::function<void(BlockBase*, BlockSlot*)> applyItemEffect;

    // Help items at the start; must end with READY and the events of turn 0 (empty: at once).
    std::function<void()> createHelpItem;

    void SetBossBlockData(BlockBase* b) const {
        if (setBossBlockData) setBossBlockData(b);
    }
    void BossHit(BlockBase* b, int result, bool callChunk) const {
        if (bossHit) bossHit(b, result, callChunk);
    }
    void Launch(BlockBase* b) const {
        if (launch) launch(b);
    }
    void LaunchDarma(BlockBase* b) const {
        if (launchDarma) launchDarma(b);
    }
};
