#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Handle.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/shell/SceneBase.h"
#include "puzzle/screen/GameState.h"

class PuzzleMain;
class PuzzleSceneUI;

// The screen's calls into the stage gimmicks (pictures and tutorials it shows). An empty slot
// is skipped.
struct PuzzleSceneHooks {
    std::function<eng::Routine()> loadGimmickObject;
    std::function<void(const std::string& gimmickName)> applyGimmick;
};

// The puzzle screen: sets up the stage under the loading cover, steps the puzzle engine once a
// frame while playing, pauses it while a dialog is open, and runs the clear, game-over and
// hell-stage sequences.
class PuzzleScene : public SceneBase {
public:
    static constexpr double kClearDialogDelay = 1.5;
    static constexpr double kGameOverDialogDelay = 0.5;
    static constexpr float kHellStageWait = 6.5f;
    static constexpr const char* kHellGimmick = "Gimmick_Kao2Hell";
    // What the player is told when a stage cannot be played (a missing row or file, a board
    // file that fills no cell).
    static constexpr const char* kStageNotLoadedKey = "PUZZLE_STAGE_NOT_LOADED";

    eng::Handle<PuzzleMain> puzzleMain;
    eng::Handle<PuzzleSceneUI> ui;
    GameState gameState = GameState::NONE;
    PuzzleSceneHooks hooks;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;
    void Initialize() override;
    void Update() override;

    void ChangeGameState(GameState state) { gameState = state; }
    eng::Routine ClearProcess();
    eng::Routine GameOverProcess();
    eng::Routine ChangeHellStage(float waitTime);

    // The button handlers: both pause the engine and open their dialog, only while playing.
    void OnDebugButton();
    void OnSettingButton();

    // The "puzzle" part of the dump, or null without a puzzle screen.
    static nlohmann::ordered_json DumpPuzzle(eng::World& world);

private:
    void StepPuzzle();
    bool StageWasSetUp() const;
    // The stage could not be set up: home, with a word to the player, once the change to this
    // screen has ended (a change drops new ones while it runs).
    eng::Routine LeaveUnplayableStage();
    void OpenPauseDialog(eng::Handle<eng::Object> modal, const char* what);
    void HideEndOfPlayEffects();
    void SetButtonsInteractable(bool on);

    bool stageSetUp_ = false;
    // The stage a hell switch reloads, kept across the rebuild of the screen.
    static inline int hellReloadStageID_ = 0;
};

// Registers "PuzzleScene", the puzzle screen's template (replacing the shell's placeholder).
void RegisterPuzzleScene();
