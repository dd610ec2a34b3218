/*
 * Offers a lost stage two ways on: paying coins to return to the board, or giving up, which spends
 * a life and leads to the start dialog. Open() decides from the puzzle state and the hell flag
 * whether a continue exists, and without one starts the give-up itself. Both ways run as routines
 * that wait for the backend under the standby overlay; continuing_ and givenUp_ keep them from
 * overlapping. givenUp_ is never reset, while continueCount survives closing and sets the price of
 * the next offer.
 */
#include "puzzle/dialogs/PuzzleGameOverModal.h"

#include <algorithm>
#include <string>

#include "backend/GS2Client.h"
#include "backend/GS2Data_Coin.h"
#include "backend/GS2Data_Life.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "puzzle/board/PuzzleBonusBlocks.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleEffectController.h"
#include "puzzle/screen/PuzzleScene.h"

namespace {

// A handle that is unset or whose object is gone is skipped, here and in SetLabel, so a layout may
// leave out parts.
void SetShown(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.Get()) obj->SetActive(shown);
}

void SetLabel(const eng::Handle<eng::Text>& t, const char* key) {
    if (eng::Text* text = t.Get()) text->text = Localize::GetText(key);
}

// Every routine that switches the overlay on must switch it off again on each way out, or the
// screen stays covered.
void Standby(bool on) {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetstandbyScreen(on);
}

}  // namespace

// The price grows by one unit per continue bought and stops at CONTINUE_MAX units: a count of 0
// costs 1 unit, 4 costs 5, and 7 still costs 5.
int PuzzleGameOverModal::GetContinueCoin() const {
    return Config::LIFE_RECOVERY_PRICE * std::min(continueCount + 1, CONTINUE_MAX);
}

void PuzzleGameOverModal::Open() {
    ModalBase::Open();
    const int price = GetContinueCoin();
    const bool affordable = GS2Data_Coin::CheckHaveCoin(price);
    Loggeer::DebugLog("コンテニュー費用 " + std::to_string(price));
    // The dialog can be opened again after a paid continue; adding the listeners a second time
    // would run each tap twice.
    if (!isInit) {
        eng::Handle<PuzzleGameOverModal> self = HandleAs<PuzzleGameOverModal>();
        if (eng::Button* b = continueButton.Get())
            b->onClick.AddListener([self] {
                if (PuzzleGameOverModal* m = self.Get()) m->OnContinueButton();
            });
        if (eng::Button* b = cancelButton.Get())
            b->onClick.AddListener([self] {
                if (PuzzleGameOverModal* m = self.Get()) m->SelectNotContinue();
            });
        if (eng::Button* b = checkBoardButton.Get())
            b->onClick.AddListener([self] {
                if (PuzzleGameOverModal* m = self.Get()) m->OnCheckBoardButton();
            });
        isInit = true;
    }

    PuzzleScene* s = scene.Get();
    PuzzleMain* main = s ? s->puzzleMain.Get() : nullptr;
    if (!main) Loggeer::ErrorLog("PuzzleGameOverModal: opened without a puzzle screen");
    const bool fatal = main && main->CheckPuzzleState(PuzzleState::FAILED_FATAL);
    isReturnGame = !fatal && !UserData::hellStageFlag;
    // No continue to offer: the dialog gives up by itself.
    if (!isReturnGame) SelectNotContinue();

    if (fatal)
        SetLabel(reasonText, "GAMEOVER_NO_MOVES");
    else
        SetLabel(reasonText, "GAMEOVER_NO_TURNS");
    SetShown(uiNormal, !UserData::hellStageFlag);
    SetShown(uiHell, UserData::hellStageFlag);
    if (eng::Button* b = continueButton.Get()) b->gameObject().SetActive(isReturnGame);
    SetShown(notReturnGameTextObj, !isReturnGame);
    SetShown(offerObj, isReturnGame);
    // Picks the price picture with the same cap as GetContinueCoin(), shifted to an index: count 2
    // shows element 2, the third price, and count 7 shows element 4, the last. Without a continue,
    // none is shown.
    const int k = std::min(continueCount, CONTINUE_MAX - 1);
    for (int i = 0; i < CONTINUE_MAX; ++i) SetShown(continueTextObj[static_cast<size_t>(i)], isReturnGame && i == k);
    if (affordable)
        SetLabel(continueLabel, "GAMEOVER_CONTINUE");
    else
        SetLabel(continueLabel, "GAMEOVER_SHOP");
    SetCoinUI();
    // Needed on a reopening, because a successful continue closes the dialog with its buttons
    // still disabled. After the automatic give-up above, givenUp_ is already set and they stay
    // off.
    if (!givenUp_) SetButtonActive(true);
    PuzzleEffectController::PlaySE("levelclear_failed");
}

// Reads the balance afresh, so it is called again whenever coins may have changed: after the shop
// and after a failed withdrawal.
void PuzzleGameOverModal::SetCoinUI() {
    if (eng::Text* t = coinHaveText.Get()) t->text = std::to_string(GS2Data_Coin::GetCoinValue());
    if (GS2Data_Coin::CheckHaveCoin(GetContinueCoin()))
        SetLabel(continueLabel, "GAMEOVER_CONTINUE");
    else
        SetLabel(continueLabel, "GAMEOVER_SHOP");
}

void PuzzleGameOverModal::SetButtonActive(bool active) {
    // A give-up holds them off for as long as the dialog lives: one lost life per game over.
    if (givenUp_) active = false;
    if (eng::Button* b = continueButton.Get()) b->interactable = active;
    if (eng::Button* b = cancelButton.Get()) b->interactable = active;
}

// A missing window counts as not being in board view.
bool PuzzleGameOverModal::IsBoardView() const {
    const eng::Object* w = windowObj.Get();
    return w && !w->activeSelf();
}

void PuzzleGameOverModal::OnContinueButton() {
    if (givenUp_ || continuing_) return;
    if (GS2Data_Coin::CheckHaveCoin(GetContinueCoin())) {
        StartRoutine(ContinueProcess());
        return;
    }
    if (ModalBase* shop = shopModal.Get()) {
        // Opened before the routine starts: the routine waits for the shop to be inactive and
        // would otherwise finish at once.
        shop->Open();
        StartRoutine(RefreshAfterShop());
        return;
    }
    Loggeer::DebugLog("PuzzleGameOverModal: not enough coins, and the screen has no shop dialog yet");
    if (SceneManager* manager = SceneManager::Instance())
        manager->PopupCoroutine(Localize::GetText("GAMEOVER_NOT_ENOUGH_COINS"));
}

eng::Routine PuzzleGameOverModal::RefreshAfterShop() {
    // Built on its own line: g++ 12 destroys a by-value closure twice when it is a temporary of a
    // co_await expression, and the handle's count would drop twice.
    eng::Handle<ModalBase> shop = shopModal;
    // Built on its own line: g++ 12 destroys a by-value closure in a co_await expression twice.
    eng::WaitUntil closed([shop] { return !shop || !shop->gameObject().activeSelf(); });
    co_await closed;
    SetCoinUI();
}

eng::Routine PuzzleGameOverModal::ContinueProcess() {
    // Set before the wait, so neither a second tap nor a give-up can start while the withdrawal is
    // under way.
    continuing_ = true;
    Standby(true);
    SetButtonActive(false);
    bool withdrawn = false;
    // Fixed before continueCount changes, so the amount charged and the amount logged are the
    // same.
    const int price = GetContinueCoin();
    // The callback writes into a local of this coroutine, which lives on across the wait. It
    // starts false, so an answer that never comes counts as a refusal.
    co_await GS2Client::ConsumeWallet([&withdrawn](bool ok) { withdrawn = ok; }, GS2Data_Coin::kNamespace, price);
    // Looked up after the wait, since the screen may have gone in the meantime.
    PuzzleScene* s = scene.Get();
    PuzzleMain* main = s ? s->puzzleMain.Get() : nullptr;
    if (withdrawn && s && main) {
        s->ChangeGameState(GameState::PLAY);
        // Raised before SetReturnGame, which thus gets the number of the continue just bought, 1
        // for the first. A refused payment leaves the count and the price as they were.
        continueCount += 1;
        PuzzleBonusBlocks::SetReturnGame(*main, continueCount);
        Close();
    } else {
        if (withdrawn)
            Loggeer::ErrorLog("PuzzleGameOverModal: coins spent, but the puzzle screen is gone");
        else
            Loggeer::ErrorLog("PuzzleGameOverModal: the continue's " + std::to_string(price) +
                              " coins were not withdrawn");
        SetButtonActive(true);
        SetCoinUI();
    }
    Standby(false);
    continuing_ = false;
}

void PuzzleGameOverModal::SelectNotContinue() {
    if (givenUp_ || continuing_) return;
    SetButtonActive(false);
    // From here on SetButtonActive(true) has no effect, so no later refresh can bring the continue
    // back.
    givenUp_ = true;
    if (eng::Button* b = checkBoardButton.Get()) b->interactable = false;
    // The window comes back, so the start dialog opens over the whole dialog.
    if (IsBoardView()) OnCheckBoardButton();
    StartRoutine(GiveUpProcess());
}

eng::Routine PuzzleGameOverModal::GiveUpProcess() {
    // The lost life is on the service before the replay asks whether one is left.
    Standby(true);
    GS2Data_Life::SetStagePlaying(false);
    co_await GS2Client::LifeConsume();
    Standby(false);
    if (ModalBase* start = puzzleStartModal.Get()) {
        // This dialog stays open beneath the start dialog.
        start->Open();
        co_return;
    }
    Loggeer::ErrorLog("PuzzleGameOverModal: the screen has no start dialog; back home");
    if (SceneManager* manager = SceneManager::Instance()) manager->SetScene(SceneName::HOME, SceneName::NONE);
}

void PuzzleGameOverModal::OnCheckBoardButton() {
    eng::Object* w = windowObj.Get();
    if (!w) return;
    // A toggle: show is the state being entered. The label then names the way back out of it, and
    // the dim turns transparent in board view so that the board is seen undarkened.
    const bool show = !w->activeSelf();
    w->SetActive(show);
    if (eng::Image* dim = windowImage.Get()) dim->color.a = show ? kBoardViewDim : 0.f;
    if (show)
        SetLabel(checkBoardLabel, "GAMEOVER_CHECK_BOARD");
    else
        SetLabel(checkBoardLabel, "GAMEOVER_BACK");
}
