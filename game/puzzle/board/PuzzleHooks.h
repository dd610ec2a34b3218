#pragma once
#include <functional>

#include "puzzle/board/PuzzleEnums.h"

class BlockBase;
class StarGauge;
struct StageData;

// What the board tells the screen to show. No rule runs through these: the board keeps its own
// state (goals, stars, turns) and only reports it, so an empty slot shows nothing and a headless
// board leaves them all empty.

// The HUD: turns, star gauge, board shake, and the flying copies to the goal bar.
struct PuzzleUiHooks {
    std::function<void(int turn, bool aori)> setTurnText;
    std::function<void(const StageData&)> setStarGaugeData;
    // After the board's gauge took the score (it may have earned a star).
    std::function<void(const StarGauge&)> updateStarGauge;
    std::function<void(BoardShakeForce)> shakeBoard;
    // A continue: the turn warning's tint comes back over the screen.
    std::function<void()> showTurnWarningTint;
    // A block that counted for the goals without leaving the board: its wobble and its copy.
    std::function<void(BlockBase*)> launch;
    // A block leaving from the bottom row: its copy at once.
    std::function<void(BlockBase*)> launchDarma;

    void SetTurnText(int turn, bool aori) const {
        if (setTurnText) setTurnText(turn, aori);
    }
    void SetStarGaugeData(const StageData& row) const {
        if (setStarGaugeData) setStarGaugeData(row);
    }
    void UpdateStarGauge(const StarGauge& gauge) const {
        if (updateStarGauge) updateStarGauge(gauge);
    }
    void ShakeBoard(BoardShakeForce force) const {
        if (shakeBoard) shakeBoard(force);
    }
    void ShowTurnWarningTint() const {
        if (showTurnWarningTint) showTurnWarningTint();
    }
    void Launch(BlockBase* b) const {
        if (launch) launch(b);
    }
    void LaunchDarma(BlockBase* b) const {
        if (launchDarma) launchDarma(b);
    }
};

// The stage's talk lines by turn.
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
