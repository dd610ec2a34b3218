#pragma once
#include <array>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "puzzle/board/PuzzleEnums.h"
#include "puzzle/board/StarGauge.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

struct StageData;

// The puzzle screen's HUD: turns left with the warning at 10, the star gauge and the stars the
// board's gauge has earned, the board shake, the score, and the screen objects other systems
// reach through it.
class PuzzleSceneUI : public SingletonMonoBehaviour<PuzzleSceneUI> {
public:
    static constexpr int kStarCount = StarGauge::kStarCount;
    static constexpr int kTurnWarning = 10;
    static constexpr double kStirUpDelay = 0.2;
    static constexpr double kStirUpBannerSeconds = 3.5;
    // The gauge runs to its target in 50 frames, the shake's legs in 3 frames each.
    static constexpr float kGaugeStep = 0.02f;
    static constexpr int kGaugeFrames = 50;
    static constexpr float kShakeStep = 0.35f;
    // Shake amplitude per unit of force, in canvas units.
    static constexpr float kShakeAmplitude = 20;
    // Where the board picture rests, from the canvas centre (y down): 150 below it.
    static constexpr eng::Vec2 kBoardRest{0, 150};

    eng::Handle<eng::Text> turnText;
    eng::Handle<eng::Object> boardImageRect;
    eng::Handle<eng::Image> starGauge;
    std::array<eng::Handle<eng::Object>, kStarCount> starImageObj;
    eng::Handle<eng::Object> charaObj;
    eng::Handle<eng::Object> CanvasFront;
    eng::Handle<eng::Object> victoryTransform;
    eng::Handle<eng::Object> turnStirUpObj;
    eng::Handle<eng::Object> turnStirUpScreenObj;
    eng::Handle<eng::Object> hellEffectObj;
    eng::Handle<eng::Object> hellStartEffectObj;
    // The dialogs; the settings and debug windows come from the home hub when it is registered.
    eng::Handle<eng::Object> debugModal;
    eng::Handle<eng::Button> debugButton;
    eng::Handle<eng::Object> settingModal;
    eng::Handle<eng::Button> settingButton;
    eng::Handle<eng::Object> puzzleClearModal;
    eng::Handle<eng::Object> puzzleGameOverModal;
    int starBorder = 0;

    // Beyond the HUD's fields: the score and stage number it shows.
    eng::Handle<eng::Text> scoreText;
    eng::Handle<eng::Text> stageText;
    // Shown while the clear bonus runs: holding the pointer speeds it up.
    eng::Handle<eng::Object> clearBonusHint;

    // The stars shown.
    int star() const { return star_; }

    // Shows the turns; exactly 10 with `aori` starts the warning.
    void SetTurnText(int turn, bool aori);
    // Takes the stage's starBorder and empties the gauge and the stars.
    void SetStarGaugeData(int stageId);
    void SetStarGaugeData(const StageData& row);
    // Shows the board's gauge: a star it has just earned, then the gauge moves toward its fill.
    void UpdateStarGauge(const StarGauge& gauge);
    void ShakeBoard(BoardShakeForce force);
    // The score the text counts up to.
    void SetScore(int score);
    void SetStageText(int stageID);
    void ShowClearBonusHint(bool shown);

    eng::Routine TurnStirUp();
    eng::Routine ShakeBoardCoroutine(BoardShakeForce force);
    eng::Routine starGaugeAnim(float target);

    void Update() override;

private:
    void SetStarBorder(int border, int stageId);
    void ShowStar(int index);
    eng::Routine StarPop(eng::Handle<eng::Object> starObject);

    int star_ = 0;
    // The score the text shows now, counting toward scoreTarget_.
    int scoreShown_ = 0;
    int scoreTarget_ = 0;
};
