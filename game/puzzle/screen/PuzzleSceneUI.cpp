/*
 * Turns the numbers the board reports into what the HUD draws. Calls from outside set a text or a
 * target at once, while the moving parts (gauge, star pops, board shake, turn warning) run as
 * separate routines over the following frames and the score catches up in Update. SetStarGaugeData
 * has to run before UpdateStarGauge, since it resets the count of stars already shown. Routines
 * look their handles up again after a wait, so an object destroyed meanwhile is skipped.
 */
#include "puzzle/screen/PuzzleSceneUI.h"

#include <algorithm>
#include <string>

#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"

namespace {

constexpr const char* kStarSE = "pz_gauge_starget";
constexpr const char* kTurnWarningSE = "pz_turn_aori";
// A new star grows from this scale back to 1 over kStarPopFrames frames.
constexpr float kStarPopScale = 1.8f;
constexpr int kStarPopFrames = 12;
// The score text closes this share of the gap each frame (at least 1 point).
constexpr int kScoreCountDivisor = 6;

void SetShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.Get()) obj->SetActive(shown);
}

}  // namespace

void PuzzleSceneUI::SetTurnText(int turn, bool aori) {
    if (eng::Text* t = turnText.Get()) t->text = std::to_string(turn);
    // The test is for equality, so a count that jumps from 11 to 9 starts no warning, and each
    // call with 10 and `aori` set starts a fresh one.
    if (turn == kTurnWarning && aori) StartRoutine(TurnStirUp());
}

void PuzzleSceneUI::SetStarGaugeData(int stageId) {
    const StageData* row = Stage::GetData(stageId);
    // A missing row is logged and treated as border 0, which still empties the gauge and hides the
    // stars.
    if (!row) Loggeer::ErrorLog("PuzzleSceneUI: no stage row " + std::to_string(stageId) + " for the star gauge");
    SetStarBorder(row ? row->starBorder : 0, stageId);
}

void PuzzleSceneUI::SetStarGaugeData(const StageData& row) { SetStarBorder(row.starBorder, row.stageID); }

void PuzzleSceneUI::SetStarBorder(int border, int /*stageId*/) {
    // The board's gauge logs a border it cannot fill.
    starBorder = border;
    star_ = 0;
    if (eng::Image* gauge = starGauge.Get()) gauge->fillAmount = 0;
    for (auto& s : starImageObj) SetShown(s, false);
}

void PuzzleSceneUI::UpdateStarGauge(const StarGauge& gauge) {
    // Without a positive border there is nothing to fill, so neither stars nor gauge change.
    if (gauge.starBorder <= 0) return;
    // The board earns at most one star per update.
    while (star_ < std::min(gauge.star, kStarCount)) {
        // star_ is the number of stars already shown and so also the index of the next one; the
        // cap at kStarCount keeps it inside starImageObj.
        ShowStar(star_);
        ++star_;
        PuzzleEffectController::PlaySE(kStarSE);
    }
    StartRoutine(starGaugeAnim(gauge.fill));
}

void PuzzleSceneUI::ShowStar(int index) {
    const eng::Handle<eng::Object>& s = starImageObj[static_cast<size_t>(index)];
    SetShown(s, true);
    if (s) StartRoutine(StarPop(s));
}

eng::Routine PuzzleSceneUI::StarPop(eng::Handle<eng::Object> starObject) {
    for (int i = 1; i <= kStarPopFrames; ++i) {
        float k = static_cast<float>(i) / kStarPopFrames;
        // Linear from 1.8 down to 1: frame 1 gives about 1.73, frame 6 gives 1.4 and frame 12
        // exactly 1.
        float scale = kStarPopScale + (1 - kStarPopScale) * k;
        if (eng::Object* o = starObject.Get()) o->transform.scale = {scale, scale};
        co_await eng::NextFrame();
    }
}

eng::Routine PuzzleSceneUI::starGaugeAnim(float target) {
    eng::Image* gauge = starGauge.Get();
    if (!gauge) co_return;
    float start = gauge->fillAmount;
    // The gauge never moves down.
    if (start > target) co_return;
    for (int i = 1; i <= kGaugeFrames; ++i) {
        // Counted in whole frames so the last step lands exactly on the target.
        float t = i == kGaugeFrames ? 1.f : kGaugeStep * static_cast<float>(i);
        // From 0.2 to 0.6, frame 25 has t = 0.5 and shows 0.4.
        if (eng::Image* g = starGauge.Get()) g->fillAmount = std::clamp(start + (target - start) * t, 0.f, 1.f);
        co_await eng::NextFrame();
    }
}

void PuzzleSceneUI::ShakeBoard(BoardShakeForce force) { StartRoutine(ShakeBoardCoroutine(force)); }

eng::Routine PuzzleSceneUI::ShakeBoardCoroutine(BoardShakeForce force) {
    // A force of value 1 gives 20 units, so the board's y runs from 150 to 130, then 170, then
    // back to 150.
    float amplitude = kShakeAmplitude * static_cast<float>(force);
    // Up first: the canvas y points down.
    const std::array<eng::Vec2, 3> waypoints{kBoardRest - eng::Vec2{0, amplitude}, kBoardRest + eng::Vec2{0, amplitude},
                                             kBoardRest};
    eng::Vec2 base = kBoardRest;
    for (eng::Vec2 target : waypoints) {
        for (int step = 1;; ++step) {
            // t takes 0.35, 0.70 and 1.05; the last is capped at 1, so each leg ends exactly on
            // its waypoint before the next starts from there.
            float t = kShakeStep * static_cast<float>(step);
            if (eng::Object* board = boardImageRect.Get())
                board->transform.position = base + (target - base) * std::min(t, 1.f);
            co_await eng::NextFrame();
            if (t > 1) break;
        }
        base = target;
    }
}

eng::Routine PuzzleSceneUI::TurnStirUp() {
    co_await eng::WaitSeconds(kStirUpDelay);
    // A warning from the clearing move itself stays quiet.
    if (PuzzleMain* main = PuzzleMain::Instance(); main && main->CheckPuzzleState(PuzzleState::CLEAR)) co_return;
    PuzzleEffectController::PlaySE(kTurnWarningSE);
    SetShown(turnStirUpScreenObj, true);
    SetShown(turnStirUpObj, true);
    co_await eng::WaitSeconds(kStirUpBannerSeconds);
    // The tint stays until the clear or game-over sequence hides it.
    SetShown(turnStirUpObj, false);
}

void PuzzleSceneUI::SetScore(int score) { scoreTarget_ = score; }

void PuzzleSceneUI::SetStageText(int stageID) {
    if (eng::Text* t = stageText.Get()) t->text = Localize::Format("LEVEL_NUMBER", std::to_string(stageID));
}

void PuzzleSceneUI::ShowClearBonusHint(bool shown) { SetShown(clearBonusHint, shown); }

void PuzzleSceneUI::Update() {
    if (scoreShown_ == scoreTarget_) return;
    int gap = scoreTarget_ - scoreShown_;
    int step = gap / kScoreCountDivisor;
    // The division truncates to 0 for gaps under 6, which would stall the count short of its
    // target. A gap of 100 moves 16, the next gap of 84 moves 14, and the last few points go one
    // by one, in either direction.
    if (step == 0) step = gap > 0 ? 1 : -1;
    scoreShown_ += step;
    if (eng::Text* t = scoreText.Get()) t->text = std::to_string(scoreShown_);
}
