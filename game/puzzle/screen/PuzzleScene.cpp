/*
 * Runs a stage from loading to its result. SceneStart loads the effects, the gimmicks and the
 * puzzle and notes whether a board came up; Initialize relies on that note, so it has to run
 * afterwards, and moves on to READY or leaves for home. Update turns READY into PLAY and steps the
 * puzzle until its state calls for an ending, which starts one routine that waits and then opens a
 * dialog or reloads the screen. The routines get their objects from handles again after a wait,
 * since these may be gone by then.
 */
#include "puzzle/screen/PuzzleScene.h"

#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/ui/ModalBase.h"
#include "puzzle/board/PuzzleBonusBlocks.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/dialogs/PuzzleClearModal.h"
#include "puzzle/dialogs/PuzzleGameOverModal.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "puzzle/screen/PuzzleSceneUI.h"

namespace {

// Made by a function: g++ 12 destroys a closure that captures by value twice when it is a
// temporary of a co_await expression (the handle's count would drop twice).
eng::WaitWhile WhileChanging(eng::Handle<SceneManager> manager) {
    // A manager that is gone ends the wait too, so callers must check the handle again afterwards.
    return eng::WaitWhile([manager] { return manager && manager->isSceneLoading; });
}

// An empty or expired handle is skipped, so screens built without some of the effects still work.
void SetShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.Get()) obj->SetActive(shown);
}

}  // namespace

eng::Routine PuzzleScene::SceneStart() {
    // The buttons are wired by the template; they act only while playing (see OnSettingButton).
    gameState = GameState::LOADING;
    // Done before the loading waits below, so the hell look is already there while the stage
    // loads.
    if (UserData::hellStageFlag)
        if (PuzzleSceneUI* u = ui.Get()) SetShown(u->hellEffectObj, true);

    // A hell switch rebuilds this screen for the stage it was playing.
    if (hellReloadStageID_ > 0) {
        StageDataID = hellReloadStageID_;
        // Cleared as it is used, so a later start without a hell switch keeps its own StageDataID.
        hellReloadStageID_ = 0;
        SetBackGround();
    }
    // Handed over before PuzzleStart runs; a negative id is passed on as 0.
    if (PuzzleMain* main = puzzleMain.Get()) main->playStageID = StageDataID > 0 ? StageDataID : 0;

    // Effects and gimmicks come before the puzzle because they are looked up by name, and a name
    // not yet registered shows nothing.
    if (PuzzleEffectController* effects = PuzzleEffectController::Instance()) co_await effects->LoadPuzzleEffect();
    if (hooks.loadGimmickObject) co_await hooks.loadGimmickObject();
    if (PuzzleMain* main = puzzleMain.Get()) co_await main->PuzzleStart();

    stageSetUp_ = StageWasSetUp();
    // Looked up again, as PuzzleStart may have taken many frames. The stage number and score are
    // written only for a stage that was set up.
    PuzzleMain* main = puzzleMain.Get();
    if (PuzzleSceneUI* u = ui.Get(); u && main && stageSetUp_) {
        u->SetStageText(main->stageID);
        u->SetScore(main->score);
    }
}

eng::Routine PuzzleScene::SceneEnd() { co_await eng::NextFrame(); }

void PuzzleScene::Initialize() {
    isInit = true;
    // A stage that could not be set up never starts play; waiting in LOADING would lock the game.
    if (!stageSetUp_) {
        Loggeer::ErrorLog("PuzzleScene: the stage was not set up; play does not start, back home");
        // gameState stays LOADING here, so Update neither steps the puzzle nor enables the buttons
        // while the routine goes home.
        StartRoutine(LeaveUnplayableStage());
        return;
    }
    gameState = GameState::READY;
}

eng::Routine PuzzleScene::LeaveUnplayableStage() {
    eng::Handle<SceneManager> manager = eng::HandleOf(SceneManager::Instance());
    if (!manager) {
        Loggeer::ErrorLog("PuzzleScene: no scene manager to go home with");
        co_return;
    }
    // The change that brought this screen in may still be running, so the message and the way home
    // wait for it to end.
    co_await WhileChanging(manager);
    if (SceneManager* m = manager.Get()) {
        m->PopupCoroutine(Localize::GetText(kStageNotLoadedKey));
        m->SetScene(SceneName::HOME, SceneName::NONE);
    }
}

// Being initialized is not enough: a board without a single block counts as not set up. The first
// block found settles it.
bool PuzzleScene::StageWasSetUp() const {
    PuzzleMain* main = puzzleMain.Get();
    if (!main || !main->isInitialized) return false;
    for (int x = 0; x < PuzzleMain::W; ++x)
        for (int y = 0; y < PuzzleMain::H; ++y)
            if (main->BlockAt(x, y)) return true;
    return false;
}

void PuzzleScene::Update() {
    switch (gameState) {
        case GameState::READY:
            // READY lasts for one Update. The effect is set either way, so an ordinary stage hides
            // it explicitly, and the puzzle takes its first step in the next Update.
            if (PuzzleSceneUI* u = ui.Get()) SetShown(u->hellStartEffectObj, UserData::hellStageFlag);
            gameState = GameState::PLAY;
            break;
        case GameState::PLAY: StepPuzzle(); break;
        default: break;
    }
    // The dialog buttons are out of reach outside play, so closing a dialog never restarts an
    // ending sequence.
    SetButtonsInteractable(gameState == GameState::PLAY);
    // Done in every state, so a score that changes after play has ended still reaches the HUD.
    if (PuzzleSceneUI* u = ui.Get())
        if (PuzzleMain* main = puzzleMain.Get()) u->SetScore(main->score);
}

void PuzzleScene::StepPuzzle() {
    PuzzleMain* main = puzzleMain.Get();
    if (!main) return;
    main->PuzzleUpdate();
    if (main->CheckPuzzleState(PuzzleState::CLEAR)) {
        // The state leaves PLAY before the routine starts, so the next Update does not come back
        // here and start it again. The other two endings follow the same order.
        gameState = GameState::CLEAR;
        StartRoutine(ClearProcess());
    } else if (main->CheckPuzzleState(PuzzleState::FAILED) || main->CheckPuzzleState(PuzzleState::FAILED_FATAL)) {
        gameState = GameState::GAMEOVER;
        StartRoutine(GameOverProcess());
    } else if (main->CheckPuzzleState(PuzzleState::HELL)) {
        // Stops the stepping while the switch waits. No dialog resumes this pause; the reload of
        // the screen ends it.
        gameState = GameState::POUSE;
        StartRoutine(ChangeHellStage(kHellStageWait));
    }
}

void PuzzleScene::SetButtonsInteractable(bool on) {
    PuzzleSceneUI* u = ui.Get();
    if (!u) return;
    if (eng::Button* b = u->settingButton.Get()) b->interactable = on;
    if (eng::Button* b = u->debugButton.Get()) b->interactable = on;
}

// Called after the delay and just before either end dialog, so these effects stay up through the
// wait and are gone when the dialog opens.
void PuzzleScene::HideEndOfPlayEffects() {
    if (PuzzleSceneUI* u = ui.Get()) {
        SetShown(u->hellEffectObj, false);
        SetShown(u->turnStirUpScreenObj, false);
    }
}

eng::Routine PuzzleScene::ClearProcess() {
    // Turns left become rockets one by one; holding speeds that up, which the hint tells.
    if (PuzzleSceneUI* hint = ui.Get(); hint && puzzleMain && puzzleMain->turnLimit > 0) hint->ShowClearBonusHint(true);
    co_await PuzzleBonusBlocks::ClearTurnBonus(puzzleMain);
    if (PuzzleSceneUI* hint = ui.Get()) hint->ShowClearBonusHint(false);
    co_await eng::WaitSeconds(kClearDialogDelay);
    HideEndOfPlayEffects();
    // Read only now, so the logged score and stars include whatever the bonus changed. The dialog
    // is given the scene, not these numbers.
    PuzzleMain* main = puzzleMain.Get();
    PuzzleSceneUI* u = ui.Get();
    int score = main ? main->score : 0;
    int star = main ? main->starGauge.star : 0;
    int stage = main ? main->stageID : 0;
    Loggeer::DebugLog("PuzzleClearModal: stage " + std::to_string(stage) + " cleared, score " + std::to_string(score) +
                      ", stars " + std::to_string(star));
    eng::Object* clear = u ? u->puzzleClearModal.Get() : nullptr;
    if (PuzzleClearModal* modal = clear ? clear->GetComponent<PuzzleClearModal>() : nullptr) {
        // Set before Open, so the dialog can already reach the scene while it opens.
        modal->scene = HandleAs<PuzzleScene>();
        modal->Open();
    } else {
        Loggeer::ErrorLog("PuzzleScene: no clear dialog on the screen to record the clear");
    }
}

eng::Routine PuzzleScene::GameOverProcess() {
    co_await eng::WaitSeconds(kGameOverDialogDelay);
    HideEndOfPlayEffects();
    PuzzleMain* main = puzzleMain.Get();
    PuzzleSceneUI* u = ui.Get();
    int score = main ? main->score : 0;
    // Both kinds of failure open the same dialog; the difference only shows in the log.
    bool stuck = main && main->CheckPuzzleState(PuzzleState::FAILED_FATAL);
    Loggeer::DebugLog("PuzzleGameOverModal: stage " + std::to_string(main ? main->stageID : 0) + " failed (" +
                      (stuck ? "no move left" : "no turns left") + "), score " + std::to_string(score));
    eng::Object* over = u ? u->puzzleGameOverModal.Get() : nullptr;
    if (PuzzleGameOverModal* modal = over ? over->GetComponent<PuzzleGameOverModal>() : nullptr) {
        modal->scene = HandleAs<PuzzleScene>();
        modal->Open();
    } else {
        Loggeer::ErrorLog("PuzzleScene: no game-over dialog on the screen");
    }
}

eng::Routine PuzzleScene::ChangeHellStage(float waitTime) {
    // The flag lives in UserData, outside this screen, so the rebuilt one finds it in SceneStart
    // and again in READY.
    UserData::hellStageFlag = true;
    if (hooks.applyGimmick)
        hooks.applyGimmick(kHellGimmick);
    else
        Loggeer::DebugLog(std::string("PuzzleScene: gimmick ") + kHellGimmick + " (no gimmick registry)");
    // Gives the gimmick time to play before the screen under it is replaced.
    co_await eng::WaitSeconds(waitTime);
    SceneManager* manager = SceneManager::Instance();
    if (!manager) {
        Loggeer::ErrorLog("PuzzleScene: no scene manager to reload the stage as its hell variant");
        co_return;
    }
    // Stored before the change is asked for, because SceneStart reads it. Leaving stage 12 stores
    // 12; the next start sets StageDataID to 12 and puts this back to 0.
    if (PuzzleMain* main = puzzleMain.Get()) hellReloadStageID_ = main->stageID;
    manager->SetScene(SceneName::PUZZLE, SceneName::NONE);
}

// Without a UI an empty handle is passed, which OpenPauseDialog logs as a missing dialog.
void PuzzleScene::OnDebugButton() { OpenPauseDialog(ui ? ui->debugModal : eng::Handle<eng::Object>(), "debug window"); }

void PuzzleScene::OnSettingButton() {
    OpenPauseDialog(ui ? ui->settingModal : eng::Handle<eng::Object>(), "settings dialog");
}

void PuzzleScene::OpenPauseDialog(eng::Handle<eng::Object> modal, const char* what) {
    // A second press while a dialog is open, or a press during an ending, does nothing, so it
    // cannot overwrite the state of that sequence.
    if (gameState != GameState::PLAY) return;
    eng::Object* o = modal.Get();
    ModalBase* dialog = o ? o->GetComponent<ModalBase>() : nullptr;
    if (!dialog) {
        // Pausing with nothing to close would hold the stage for good.
        Loggeer::ErrorLog(std::string("PuzzleScene: no ") + what + " on the screen; play goes on");
        return;
    }
    // The dialog resumes the play itself when it closes.
    gameState = GameState::POUSE;
    // Opened after the state is set: a dialog that resumed play within Open would otherwise be
    // overruled by the pause.
    dialog->Open();
}

// Gives a null value when the world has no PuzzleScene. With a scene but no puzzle all keys are
// still there, holding "NONE", zeros and an empty board, so a reader needs no check per key. The
// ordered JSON type keeps the keys in the order written here.
nlohmann::ordered_json PuzzleScene::DumpPuzzle(eng::World& world) {
    PuzzleScene* scene = world.FindFirst<PuzzleScene>();
    if (!scene) return nullptr;
    PuzzleMain* main = scene->puzzleMain.Get();
    nlohmann::ordered_json dump;
    dump["puzzleState"] = main ? ToString(main->puzzleState) : "NONE";
    dump["gameState"] = ToString(scene->gameState);
    dump["turnLimit"] = main ? main->turnLimit : 0;
    dump["score"] = main ? main->score : 0;
    dump["stageID"] = main ? main->stageID : 0;
    dump["star"] = main ? main->starGauge.star : 0;
    dump["board"] = main ? main->DumpBoard()["board"] : nlohmann::ordered_json::array();
    return dump;
}
