/*
 * Runs the three reward boxes from opening to reveal. Each Open binds the close button on first
 * use and checks whether a reward is due; if so it hides that button, and GetReward picks the
 * kind, fills the reward display and starts the animation routine. The left and right boxes
 * register the pick as a claim first and open only when Grant reports success, going back to the
 * closed box with a toast otherwise. The close button returns as the routine's last step on
 * success and failure alike, so a new exit path must show it too.
 */
#include "home/rewards/RewardBoxes.h"

#include <memory>

#include "backend/GS2Data_MainStage.h"
#include "foundation/save/UserData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Config.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Item.h"
#include "home/HomeUi.h"
#include "home/header/HomeHeader.h"
#include "home/rewards/LeftRewardItem.h"
#include "home/rewards/RewardClaims.h"
#include "home/screen/HomeScene.h"

namespace {

void PlaySE(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(name);
}

void BindClose(ModalBase* modal, const eng::Handle<eng::Button>& button) {
    eng::Button* b = button.Get();
    if (!b) return;
    // The listener keeps a handle instead of the raw pointer, so a press after the modal is
    // destroyed does nothing.
    eng::Handle<ModalBase> self = eng::HandleOf(modal);
    b->onClick.AddListener([self] {
        if (ModalBase* m = self.Get()) m->Close();
    });
}

eng::Text* TextOfChild(eng::Object* row, size_t index) {
    if (!row || row->children().size() <= index) return nullptr;
    return row->children()[index]->GetComponent<eng::Text>();
}

}  // namespace

void LeftRewardItem::SetData(int itemID, int amount) {
    if (eng::Image* i = itemImage.Get()) i->sprite = Item::GetItemSprite(itemID);
    if (eng::Text* t = value.Get()) t->text = std::to_string(amount);
    if (eng::Text* t = name.Get()) t->text = Item::GetItemName(itemID);
}

// Reads the children by position, as SingleReward builds them. The "x" prefix is added here, while
// LeftRewardItem::SetData writes the bare number.
void SetRewardItem(eng::Object* row, int itemID, int amount) {
    if (!row) return;
    if (auto* image = row->GetComponent<eng::Image>()) image->sprite = Item::GetItemSprite(itemID);
    if (eng::Text* t = TextOfChild(row, 0)) t->text = "x" + std::to_string(amount);
    if (eng::Text* t = TextOfChild(row, 1)) t->text = Item::GetItemName(itemID);
}

// --- left box ---------------------------------------------------------------------------------

void LeftRewardBoxModal::Open() {
    ModalBase::Open();
    // Open runs at each showing; binding again would add another Close listener to the same
    // button.
    if (!isInit) {
        BindClose(this, closeButton);
        isInit = true;
    }
    granted_ = false;
    HomeUi::SetShown(openObj, false);
    HomeUi::SetShown(rewardItem, false);
    if (!UserData::DataBank || !UserData::DataBank->clearRewardFrag) {
        HomeUi::SetShown(waitObj, true);
        HomeUi::SetShown(closeButton, true);
        return;
    }
    HomeUi::SetShown(closeButton, false);
    HomeUi::SetShown(waitObj, false);
    GetReward();
}

void LeftRewardBoxModal::GetReward() {
    // A claim left half-granted keeps its item: the rows show what it gives.
    const auto pick = static_cast<int>(BonusKinds::Pick(3, 9));
    // The claim names all three rewards: a Hammer pick gives "Reward_hammer1", "Reward_coin30" and
    // "Reward_life1". Kinds 3 to 9 each have a box reward name, so the first entry is never "" and
    // never the coins.
    const RewardClaim claim = RewardClaims::Begin(
        kClaimKey, pick,
        {BonusKinds::BoxRewardName(static_cast<DailyBonusKind>(pick)), "Reward_coin30", "Reward_life1"});
    selectBonus = static_cast<DailyBonusKind>(claim.pick);
    ClearRows();
    // The rows must mirror the claim's list: the picked item once, item 2 (coins) with kCoins, and
    // item 1 (a life) once. They are built under the hidden container and appear together.
    if (eng::Object* parent = rewardItem.Get(); parent && rowTemplate)
        for (auto [item, amount] :
             {std::pair{BonusKinds::ItemID(selectBonus), 1}, std::pair{2, kCoins}, std::pair{1, 1}})
            if (eng::Object* row = rowTemplate(world(), parent)) {
                row->SetActive(true);
                if (auto* r = row->GetComponent<LeftRewardItem>()) r->SetData(item, amount);
            }
    StartRoutine(GetRewardAnimation());
}

eng::Routine LeftRewardBoxModal::GetRewardAnimation() {
    // Grant reports through this flag. It starts false, so a grant that ends without setting it
    // counts as failed; the shared pointer keeps it alive for both routines.
    auto done = std::make_shared<bool>(false);
    {
        HomeUi::StandbyScope standby;
        eng::Routine grant = RewardClaims::Grant(kClaimKey, done, [] {
            if (!UserData::DataBank) return;
            UserData::DataBank->clearRewardFrag = false;
            UserData::StoreRecord();
        });
        co_await grant;
    }
    if (HomeScene* home = scene.Get()) home->UpdateUI();
    if (!*done) {
        // Still due: the box stays closed and can be opened again.
        HomeUi::Toast(HomeUi::Text("REWARD_FAILED"));
        // Part of the claim may have been granted before it failed, so lives and wallet are
        // refreshed on this path too.
        if (HomeHeader* header = HomeHeader::Instance()) {
            header->StartRoutine(header->SetLifeDisplay());
            header->StartRoutine(header->SetWalletDisplay());
        }
        ClearRows();
        HomeUi::SetShown(waitObj, true);
        HomeUi::SetShown(closeButton, true);
        co_return;
    }
    granted_ = true;
    PlaySE("home_tresure_opening");
    HomeUi::SetShown(openObj, true);
    co_await eng::WaitSeconds(kRevealSeconds);
    if (HomeHeader* header = HomeHeader::Instance()) {
        header->StartRoutine(header->SetLifeDisplay());
        header->StartRoutine(header->SetWalletDisplay());
    }
    HomeUi::SetShown(rewardItem, true);
    co_await eng::WaitSeconds(kRowsSeconds);
    HomeUi::SetShown(closeButton, true);
}

void LeftRewardBoxModal::ClearRows() {
    if (eng::Object* parent = rewardItem.Get())
        for (const auto& row : parent->children())
            if (row->GetComponent<LeftRewardItem>()) world().Destroy(row.get());
}

void LeftRewardBoxModal::Close() {
    ClearRows();
    HomeUi::SetShown(rewardItem, false);
    ModalBase::Close();
}

// --- right box --------------------------------------------------------------------------------

void RightRewardBoxModal::Open() {
    ModalBase::Open();
    if (!isInit) {
        BindClose(this, closeButton);
        isInit = true;
    }
    granted_ = false;
    // Due at 20 stars, or while a claim whose counter reset failed is still open.
    rewardFrag = GS2Data_MainStage::GetClearStar() >= Config::STAR_BONUS || RewardClaims::Find(kClaimKey);
    HomeUi::SetShown(openObj, false);
    HomeUi::SetShown(RewardItem, false);
    if (!rewardFrag) {
        HomeUi::SetShown(waitObj, true);
        HomeUi::SetShown(closeButton, true);
        return;
    }
    HomeUi::SetShown(closeButton, false);
    HomeUi::SetShown(waitObj, false);
    GetReward();
}

void RightRewardBoxModal::GetReward() {
    // Unlike in the left box, Coin is in the range: eight kinds, each with a chance of 1 in 8.
    // Life is left out, as it has no box reward name.
    const auto pick = static_cast<int>(BonusKinds::Pick(2, 9));
    // The reset of the star counter travels in the claim beside the reward, so both are settled
    // under one key.
    const RewardClaim claim = RewardClaims::Begin(
        kClaimKey, pick, {BonusKinds::BoxRewardName(static_cast<DailyBonusKind>(pick)), RewardClaims::kResetClearStar});
    bonusKind = static_cast<DailyBonusKind>(claim.pick);
    const int amount = bonusKind == DailyBonusKind::Coin ? rewardValueOfCoin : rewardValueOfItem;
    const ItemData* row = Item::GetData(BonusKinds::ItemID(bonusKind));
    SetRewardItem(RewardItem.Get(), row ? row->id : BonusKinds::ItemID(bonusKind), amount);
    rewardFrag = false;
    StartRoutine(GetRewardAnimation());
}

eng::Routine RightRewardBoxModal::GetRewardAnimation() {
    auto done = std::make_shared<bool>(false);
    {
        HomeUi::StandbyScope standby;
        eng::Routine grant = RewardClaims::Grant(kClaimKey, done, [] {
            UserData::ResetStarBonusCount();
            UserData::StoreRecord();
        });
        co_await grant;
        // Both refreshes come before the flag is checked, so they run after a failed grant as
        // well.
        if (HomeScene* home = scene.Get()) home->UpdateUI();
        HomeHeader::UpdateWalletUI();
    }
    if (!*done) {
        HomeUi::Toast(HomeUi::Text("REWARD_FAILED"));
        HomeUi::SetShown(waitObj, true);
        HomeUi::SetShown(closeButton, true);
        co_return;
    }
    granted_ = true;
    HomeUi::SetShown(openObj, true);
    PlaySE("home_tresure_opening");
    co_await eng::WaitSeconds(kRevealSeconds);
    HomeUi::SetShown(RewardItem, true);
    co_await eng::WaitSeconds(0.5);
    HomeUi::SetShown(closeButton, true);
}

void RightRewardBoxModal::Close() {
    HomeUi::SetShown(RewardItem, false);
    ModalBase::Close();
}

// --- hell box ---------------------------------------------------------------------------------

void HellRewardModal::Open() {
    ModalBase::Open();
    if (!isInit) {
        BindClose(this, closeButton);
        isInit = true;
    }
    // The base Open has already run by now, so the modal must be closed again, not just left.
    if (!UserData::hellRewardFlag) {
        Close();
        return;
    }
    HomeUi::SetShown(closeButton, false);
    HomeUi::SetShown(openObj, true);
    GetReward();
}

void HellRewardModal::GetReward() {
    // The range leaves out Life and Coin but lets CoinX25 in; ItemID then turns its 10 into item
    // 2.
    bonusKind = BonusKinds::Pick(3, 10);
    UserData::ResetStarBonusCount();
    if (HomeScene* home = scene.Get()) home->UpdateUI();
    // CoinX25 has no item row of its own: it shows the coin.
    SetRewardItem(RewardItem.Get(), BonusKinds::ItemID(bonusKind), rewardValue);
    StartRoutine(GetRewardAnimation());
}

eng::Routine HellRewardModal::GetRewardAnimation() {
    PlaySE("home_tresure_opening");
    // The opened box is already on view from Open. The item appears after 2 seconds and the close
    // button after 2.5.
    co_await eng::WaitSeconds(2.0);
    HomeUi::SetShown(RewardItem, true);
    co_await eng::WaitSeconds(0.5);
    HomeUi::SetShown(closeButton, true);
}

void HellRewardModal::Close() {
    // Open does not hide the item, so it has to be hidden here for the next showing.
    HomeUi::SetShown(RewardItem, false);
    ModalBase::Close();
}
