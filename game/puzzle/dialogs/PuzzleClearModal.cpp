/*
 * Records a won stage and plays its result screen. Open prepares the widgets and starts
 * ClearProcess, which waits for the backend, decides whether the clear counted, fills in the
 * rewards and hands them over for granting. DisplayResault then reveals the panel, star, score and
 * rewards in turn, and shows the OK button last. OnOkButton leaves the stage, using the isEnding
 * flag that ClearProcess set.
 */
#include "puzzle/dialogs/PuzzleClearModal.h"

#include <algorithm>

#include "backend/GS2Client.h"
#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_MainStage.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "puzzle/screen/PuzzleScene.h"

namespace {

void SetShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.Get()) obj->SetActive(shown);
}

void SetShown(eng::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void Standby(bool on) {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetstandbyScreen(on);
}

// One after the other on the backend client, which outlives this screen, so going home
// cannot cut a grant off between its exchange and its stamp sheet.
eng::Routine GrantOneByOne(std::vector<ClearRewardRow> rows) {
    // The rows are held by value, so they outlive the routine that started this one. A grant that
    // fails is logged and the next row still gets its turn.
    for (const ClearRewardRow& row : rows) {
        const std::string name = row.rewardNamespaceName;
        // Built outside the co_await: g++ 12 destroys a capturing temporary there twice.
        eng::Routine grant = GS2Client::AddReward(
            [name](bool ok) {
                if (!ok) Loggeer::ErrorLog("PuzzleClearModal: the clear reward " + name + " was not granted");
            },
            name, 1);
        co_await grant;
    }
}

}  // namespace

// This and the two getters below give 0 when the scene or its board is gone.
int PuzzleClearModal::Score() const {
    PuzzleScene* s = scene.Get();
    PuzzleMain* main = s ? s->puzzleMain.Get() : nullptr;
    return main ? main->score : 0;
}

int PuzzleClearModal::Star() const {
    PuzzleScene* s = scene.Get();
    PuzzleMain* main = s ? s->puzzleMain.Get() : nullptr;
    return main ? main->starGauge.star : 0;
}

int PuzzleClearModal::PlayedStage() const {
    PuzzleScene* s = scene.Get();
    PuzzleMain* main = s ? s->puzzleMain.Get() : nullptr;
    return main ? main->stageID : 0;
}

void PuzzleClearModal::Open() {
    // One clear, one bookkeeping.
    if (opened_) {
        Loggeer::ErrorLog("PuzzleClearModal: opened a second time; the clear was already recorded");
        return;
    }
    opened_ = true;
    ModalBase::Open();
    if (!isInit) {
        // The listener holds a handle instead of `this`, so a click after the modal is gone does
        // nothing. isInit keeps it from being added twice.
        eng::Handle<PuzzleClearModal> self = HandleAs<PuzzleClearModal>();
        if (eng::Button* b = okButton.Get())
            b->onClick.AddListener([self] {
                if (PuzzleClearModal* m = self.Get()) m->OnOkButton();
            });
        isInit = true;
    }
    // Hidden until DisplayResault ends, so the player cannot leave through it while the clear is
    // still being recorded.
    SetShown(okButton.Get(), false);
    // Read before the bookkeeping clears it: a won hell stage wears the hell dressing.
    SetShown(uiNormal, !UserData::hellStageFlag);
    SetShown(uiHell, UserData::hellStageFlag);
    // Keeps the results invisible during the wait for the backend; DisplayResault fades them in.
    if (eng::CanvasGroup* group = resaultCanvas.Get()) group->alpha = 0;
    // The play is over: quitting from here on costs no life.
    GS2Data_Life::SetStagePlaying(false);
    StartRoutine(ClearProcess());
}

eng::Routine PuzzleClearModal::ClearProcess() {
    if (AddCanvasLayer* layer = addCanvasLayer.Get()) layer->AddLayer();
    if (eng::Text* t = nextStageText.Get()) {
        t->text = "";
        t->gameObject().SetActive(false);
    }
    if (eng::Text* t = scoreText.Get()) {
        t->text = "0";
        if (eng::Object* row = t->gameObject().parent()) row->SetActive(false);
    }

    const int played = PlayedStage();
    // Has to be read before StageClear, as the comparison below needs the old count. Going from 12
    // to 13 means the clear counted; 12 again means it did not.
    const int before = GS2Data_MainStage::GetClearStage();
    // The standby screen covers the wait and comes off before any result is shown.
    Standby(true);
    co_await UserData::StageClear(Star());
    Standby(false);

    const int id = GS2Data_MainStage::GetClearStage();
    // A count-up that did not take effect leaves the old count: nothing of this clear is given.
    const bool counted = id > before;
    // True only when this very clear brings the count to the last released stage. If the count was
    // already there and did not rise, it is not the ending.
    isEnding = counted && id == Config::STAGE_RELEASE;
    if (eng::Animator* a = animtor.Get(); a && isEnding) a->gameObject().SetActive(false);
    Loggeer::DebugLog("PuzzleClearModal: stage " + std::to_string(played) + " recorded, backend clear count " +
                      std::to_string(id) + (counted ? "" : " (not counted)"));

    // Stays empty unless the clear counted and the played stage has a row. A set rewardRows takes
    // precedence over the reward service.
    std::vector<ClearRewardRow> rows;
    const StageData* row = Stage::GetData(played);
    if (!counted)
        Loggeer::ErrorLog("PuzzleClearModal: the backend did not count the clear; no clear reward is granted");
    else if (!row)
        Loggeer::ErrorLog("PuzzleClearModal: stage " + std::to_string(played) + " has no row; no clear reward");
    else if (rewardRows)
        rows = rewardRows(row->clearRewardKey);
    else if (rewardService.rows)
        rows = rewardService.rows(row->clearRewardKey);
    // Only as many rewards as there are widgets are kept, for showing and for granting alike: five
    // rows with three widgets leave three.
    const size_t shown = std::min(rows.size(), rewardItems.size());
    rows.resize(shown);
    for (size_t i = 0; i < shown; ++i) {
        ItemUI* item = rewardItems[i].Get();
        // An empty handle skips only the display; the row itself is still granted below.
        if (!item) continue;
        item->Set(rows[i].itemID, rows[i].value);
        SetShown(item->backImage.Get(), false);
        item->gameObject().SetActive(true);
    }
    // The service grants only rows it supplied itself. Rows from rewardRows, or a service without
    // a grant function, go through the backend client.
    if (!rows.empty() && rewardService.grant && !rewardRows) {
        rewardService.grant(played, rows);
    } else if (!rows.empty()) {
        if (GS2Client* client = GS2Client::Instance())
            client->StartRoutine(GrantOneByOne(rows));
        else
            Loggeer::ErrorLog("PuzzleClearModal: no backend client; the clear rewards are not granted");
    }
    cleared_ = true;

    // Started rather than awaited, so the pose and the sound below begin without waiting for the
    // results.
    StartRoutine(DisplayResault());
    if (eng::Animator* a = animtor.Get()) a->SetInteger(paramKey, kClearPose);
    PuzzleEffectController::PlaySE("levelclear_clear");
}

eng::Routine PuzzleClearModal::DisplayResault() {
    if (eng::CanvasGroup* group = resaultCanvas.Get()) group->alpha = 0;
    co_await eng::WaitSeconds(kResultDelay);
    for (;;) {
        // Fetched again on each frame because the canvas may disappear during the wait. In that
        // case the fade stops and the remaining steps still run.
        eng::CanvasGroup* group = resaultCanvas.Get();
        if (!group) break;
        // The cap makes alpha land on exactly 1, which ends the loop.
        group->alpha = std::min(group->alpha + kFadeStep, 1.f);
        if (group->alpha >= 1.f) break;
        co_await eng::NextFrame();
    }

    const int stars = UserData::DataBank ? UserData::DataBank->clearStar : 0;
    if (stars > 0) {
        // Shows a single object for the total: 2 stars pick index 1, and anything above 3 picks
        // index 2. The test for more than 0 keeps the index from going below zero.
        SetShown(starGaugeObj[static_cast<size_t>(std::min(stars, 3) - 1)], true);
        PuzzleEffectController::PlaySE("levelclear_starget");
        co_await eng::WaitSeconds(kStepSeconds);
    }
    // Awaited, so the rewards appear only after the score has finished counting.
    co_await AddScore();
    co_await eng::WaitSeconds(kStepSeconds);

    SetShown(rewardUI, true);
    if (eng::Text* t = nextStageText.Get())
        t->text = Localize::Format("NEXT_LEVEL_NUMBER", std::to_string(UserData::GetNextStageID()));
    co_await eng::WaitSeconds(kStepSeconds);
    // At the ending the text is set but stays hidden, as no next stage is announced.
    if (!isEnding) SetShown(nextStageText.Get(), true);
    SetShown(okButton.Get(), true);
}

// Counts the shown score up from near 0 to the target, one step per frame. The steps are shares of
// the target, so a large score takes as many frames as a small one.
eng::Routine PuzzleClearModal::AddScore() {
    eng::Text* text = scoreText.Get();
    if (text)
        if (eng::Object* row = text->gameObject().parent()) row->SetActive(true);
    const int target = Score();
    // Single precision on purpose: the sum passes 1 at the 51st step.
    for (float t = kScoreStep;; t += kScoreStep) {
        // The fraction is cut off: at half way a score of 1235 shows 617. Capping t at 1 keeps the
        // last step from going over the target. Without the text the steps and sounds still run.
        if ((text = scoreText.Get()))
            text->text = std::to_string(static_cast<int>(static_cast<float>(target) * std::min(t, 1.f)));
        PuzzleEffectController::PlaySE("levelclear_scoreplus");
        if (t >= 1.f) {
            PuzzleEffectController::PlaySE("levelclear_scoreend");
            co_return;
        }
        co_await eng::NextFrame();
    }
}

// After the ending clear it goes to ADV, passing HOME as the second scene; otherwise it goes
// straight to HOME. Without a scene manager it logs and the modal stays as it is.
void PuzzleClearModal::OnOkButton() {
    SceneManager* manager = SceneManager::Instance();
    if (!manager) {
        Loggeer::ErrorLog("PuzzleClearModal: no scene manager to leave the stage");
        return;
    }
    if (isEnding)
        manager->SetScene(SceneName::ADV, SceneName::HOME);
    else
        manager->SetScene(SceneName::HOME, SceneName::NONE);
}
