/*
 * Keeps the coin and life figures of the header up to date and handles its coin and settings
 * buttons. Coins are written once per request, while lives and timer are rewritten each frame by a
 * loop that starts after the lives have been read. That loop only looks at the cache, so whoever
 * changes coins or lives has to ask for a refresh.
 */
#include "home/header/HomeHeader.h"

#include "backend/GS2Data_Coin.h"
#include "backend/GS2Data_Life.h"
#include "foundation/shell/SceneManager.h"
#include "home/HomeUi.h"
#include "home/header/LifeRecoveryModal.h"
#include "home/settings/SettingModal.h"

namespace {

// Shows 0 as long as no life data has been cached.
int Lives() {
    const GS2Data_Life* cache = GS2Data_Life::Current();
    return cache && cache->lifeData ? static_cast<int>(cache->lifeData->value) : 0;
}

}  // namespace

eng::Routine HomeHeader::Init() {
    // A repeated Init only refreshes the figures; adding the listeners again would open the
    // settings twice per tap.
    if (!wired_) {
        wired_ = true;
        if (eng::Button* b = coinButton.Get())
            b->onClick.AddListener([] {
                SceneManager* manager = SceneManager::Instance();
                if (manager && manager->currentSceneName != SceneName::SHOP)
                    manager->SetScene(SceneName::SHOP, SceneName::NONE);
            });
        eng::Handle<SettingModal> settings = settingModal;
        if (eng::Button* b = settingButton.Get())
            b->onClick.AddListener([settings] {
                SettingModal* modal = settings.Get();
                if (!modal) return;
                // The dialog is told which screen it is on before it opens.
                if (SceneManager* manager = SceneManager::Instance()) modal->SetDisplay(manager->currentSceneName);
                modal->Open();
            });
    }
    co_await SetWalletDisplay();
    co_await SetLifeDisplay();
}

eng::Routine HomeHeader::SetWalletDisplay() {
    eng::Handle<eng::Text> text = coinCountText;
    eng::Routine read = GS2Data_Coin::GetCoin(
        [text](const std::optional<gamebackend::Wallet>& wallet) {
            // Paid and free coins appear as one sum: 30 paid and 20 free show 50. Without a wallet
            // the old figure stays.
            if (eng::Text* t = text.Get(); t && wallet) t->text = std::to_string(wallet->paid + wallet->free);
        },
        false);
    co_await read;
}

void HomeHeader::UpdateWalletUI() {
    if (HomeHeader* header = Instance()) header->StartRoutine(header->SetWalletDisplay());
}

eng::Routine HomeHeader::SetLifeDisplay() {
    co_await GS2Data_Life::GetLifeData({}, true);
    // The old loop is stopped before the new one starts, or each refresh would add another loop
    // writing the same texts.
    StopRoutine(coinUpdate);
    coinUpdate = StartRoutine(UpdateLifeRecoveryTime());
}

void HomeHeader::UpdateLifeUI() { StartRoutine(SetLifeDisplay()); }

eng::Routine HomeHeader::UpdateLifeRecoveryTime() {
    for (;;) {
        // The timer first: it applies a recovery that has come due, which the count then shows.
        if (eng::Text* t = lifeNextTime.Get()) t->text = GS2Data_Life::GetNextRecoveryTime();
        if (eng::Text* t = lifeCountText.Get()) t->text = std::to_string(Lives());
        co_await eng::NextFrame();
    }
}

void HomeHeader::OpenLifeModal() {
    if (LifeRecoveryModal* modal = lifeRecoveryModal.Get()) modal->Open();
}
