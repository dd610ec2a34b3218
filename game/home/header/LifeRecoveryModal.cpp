/*
 * Runs the life refill dialog: it shows the lives and the time to the next one, sells a refill for
 * coins, and closes itself once the lives are full. Two routines work side by side, UpdateUI
 * refreshing the figures each frame and BuyProcess carrying out a purchase. They share buying_,
 * which keeps the first from closing the dialog while the second is still at work.
 */
#include "home/header/LifeRecoveryModal.h"

#include <memory>
#include <optional>

#include "backend/GS2Data_Coin.h"
#include "backend/GS2Data_Life.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "home/HomeUi.h"
#include "home/header/HomeHeader.h"

namespace {

int Lives() {
    const GS2Data_Life* cache = GS2Data_Life::Current();
    return cache && cache->lifeData ? static_cast<int>(cache->lifeData->value) : 0;
}

}  // namespace

void LifeRecoveryModal::Open() {
    ModalBase::Open();
    if (!isInit) {
        Init();
        isInit = true;
    }
    // Undoes what the last showing left behind: closing at full lives leaves the button disabled
    // and the notice visible.
    if (eng::Button* b = recoveryButton.Get()) b->interactable = true;
    HomeUi::SetShown(buyInfo, false);
    // Last: at full lives its first step already disables the button and shows the notice.
    StopRoutine(refresh_);
    refresh_ = StartRoutine(UpdateUI());
}

void LifeRecoveryModal::Init() {
    eng::Handle<LifeRecoveryModal> self = HandleAs<LifeRecoveryModal>();
    if (eng::Button* b = recoveryButton.Get())
        b->onClick.AddListener([self] {
            if (LifeRecoveryModal* m = self.Get()) m->Recovery();
        });
    if (eng::Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            if (LifeRecoveryModal* m = self.Get()) m->Close();
        });
}

eng::Routine LifeRecoveryModal::UpdateUI() {
    for (;;) {
        // Reading the timer comes first because it also applies a recovery that is due; the count
        // and the check for full lives below then see it.
        if (eng::Text* t = lifeTime.Get()) t->text = GS2Data_Life::GetNextRecoveryTime();
        if (eng::Text* t = life.Get()) t->text = std::to_string(Lives());
        // A refill under way closes the dialog itself once it has shown its result.
        if (GS2Data_Life::IsLifeMax() && !buying_) break;
        co_await eng::NextFrame();
    }
    if (eng::Button* b = recoveryButton.Get()) b->interactable = false;
    if (eng::Text* t = buyInfoText.Get()) t->text = HomeUi::Text("LIFE_FULL");
    HomeUi::SetShown(buyInfo, true);
    co_await eng::WaitSeconds(kCloseDelay);
    // Has to be the last step, since Close stops refresh_, which is this very routine.
    Close();
}

// Ends in one of three ways: a purchase when the coins suffice, the shop window over a running
// puzzle, or a change to the shop scene elsewhere. Taps during a purchase or at full lives are
// ignored.
void LifeRecoveryModal::Recovery() {
    if (buying_ || GS2Data_Life::IsLifeMax()) return;
    if (GS2Data_Coin::GetCoinValue() >= Config::LIFE_RECOVERY_PRICE) {
        StartRoutine(BuyProcess());
        return;
    }
    SceneManager* manager = SceneManager::Instance();
    if (manager && manager->currentSceneName == SceneName::PUZZLE) {
        if (ModalBase* shop = shopModal.Get())
            shop->Open();
        else
            Loggeer::DebugLog("LifeRecoveryModal: not enough coins, and the screen has no shop window yet");
        return;
    }
    if (manager) manager->SetScene(SceneName::SHOP, SceneName::NONE);
}

eng::Routine LifeRecoveryModal::BuyProcess() {
    // Set before the first wait, so that a second tap is turned away and UpdateUI does not take
    // the refilled lives as its cue to close.
    buying_ = true;
    if (eng::Button* b = recoveryButton.Get()) b->interactable = false;
    if (eng::Text* t = buyInfoText.Get()) t->text = HomeUi::Text("LIFE_REFILLING");
    HomeUi::SetShown(buyInfo, true);
    bool failed = false;
    {
        // Lives until the end of this block, so it covers the request, the coin refresh and the
        // closing delay.
        HomeUi::StandbyScope standby;
        // No record means no answer at all: that is no refill either.
        auto refill = std::make_shared<std::optional<GS2Client::EmptyRecord>>();
        // The callback shares ownership of the record, so the record stays valid for as long as
        // the callback exists, even if this routine has ended.
        eng::Routine request =
            GS2Data_Life::LifeRecovery([refill](const GS2Client::EmptyRecord& record) { *refill = record; });
        co_await request;
        failed = !*refill || (*refill)->error.has_value();
        if (HomeHeader* header = HomeHeader::Instance()) co_await header->SetWalletDisplay();
        co_await eng::WaitSeconds(kCloseDelay);
    }
    // Cleared on both outcomes, or a failed purchase would block the next try. On success no wait
    // lies between here and Close, so UpdateUI cannot step in with its own notice.
    buying_ = false;
    lastFailed_ = failed;
    if (failed) {
        Loggeer::ErrorLog("LifeRecoveryModal: the refill was refused; coins and lives are as the backend holds them");
        HomeUi::Toast(HomeUi::Text("LIFE_REFILL_FAILED"));
        HomeUi::SetShown(buyInfo, false);
        // Lives may have filled up by themselves in the meantime, and then there is nothing left
        // to buy.
        if (eng::Button* b = recoveryButton.Get()) b->interactable = !GS2Data_Life::IsLifeMax();
        co_return;
    }
    Close();
}

void LifeRecoveryModal::Close() {
    // Stopped first, so that the loop cannot write to a closed dialog or close it a second time.
    StopRoutine(refresh_);
    ModalBase::Close();
}
