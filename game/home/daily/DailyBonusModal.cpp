/*
 * Runs the daily bonus: the modal deals shuffled cards, the player picks one, its reward is
 * claimed and granted, and then the others turn over to show what they held. Control passes
 * between the classes through two callbacks: a pick first locks all cards, and a finished turn
 * starts AllOpen. If the grant fails, the pick is undone and the cards are unlocked again.
 * Callbacks hold handles instead of pointers, since cards and modal can be destroyed before they
 * fire.
 */
#include "home/daily/DailyBonusModal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "foundation/save/UserData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Item.h"
#include "foundation/tables/Localize.h"
#include "home/HomeUi.h"
#include "home/header/HomeHeader.h"
#include "home/rewards/RewardClaims.h"

// Makes the card ready for a pick, closed and with its old listeners removed, so that setting it
// twice doesn't make one tap open it twice.
void DailyBonusCase::SetData(int /*daily*/, DailyBonusKind bonusKind) {
    const int id = BonusKinds::ItemID(bonusKind);
    bonusItemID = id;
    dailyBonusKind = bonusKind;
    if (eng::Image* i = itemImage.Get()) i->sprite = Item::GetItemSprite(id);
    const ItemData* row = Item::GetData(id);
    if (eng::Text* t = itemName.Get()) t->text = row ? Localize::GetText(row->itemNameKey) : "";
    eng::Handle<DailyBonusCase> self = HandleAs<DailyBonusCase>();
    if (eng::Button* b = button.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (DailyBonusCase* c = self.Get()) c->StartRoutine(c->Open(true));
        });
    }
    isOpen_ = false;
    HomeUi::SetShown(fadeMaskObj, false);
}

eng::Object* DailyBonusCase::Face() const { return gameObject().Find("Face"); }

// With isFirst the card is the player's pick: it locks the others, grants the reward and reports
// back. Without it the card only turns over, grants nothing, and gets the fade mask that marks it
// as not chosen.
eng::Routine DailyBonusCase::Open(bool isFirst) {
    if (eng::Button* b = button.Get()) b->interactable = false;
    // Locks the other cards before the first wait, so no second card can be picked while the grant
    // is running.
    if (isFirst && openBiginCallBack) openBiginCallBack();
    if (eng::Text* t = itemValue.Get()) t->text = "x" + std::to_string(BonusKinds::DailyAmount(dailyBonusKind));

    if (isFirst) {
        // Shared with the grant routine, which can then still write the flag if this card's
        // routine is stopped first.
        auto done = std::make_shared<bool>(false);
        {
            // The inner block ends the standby overlay before the toast or the turn begins.
            HomeUi::StandbyScope standby;
            // A claim of another card whose grant never went through gives way to this pick.
            RewardClaims::DropUngranted(DailyBonusModal::kClaimKey);
            RewardClaims::Begin(DailyBonusModal::kClaimKey, static_cast<int>(dailyBonusKind),
                                {BonusKinds::DailyRewardName(dailyBonusKind)});
            // The claim is recorded with the grant, so the bonus is never given twice.
            eng::Routine grant = RewardClaims::Grant(DailyBonusModal::kClaimKey, done, [] {
                UserData::ResetDailyBonus();
                UserData::StoreRecord();
            });
            co_await grant;
            HomeHeader::UpdateWalletUI();
            if (HomeHeader* header = HomeHeader::Instance()) header->UpdateLifeUI();
        }
        if (!*done) {
            // Still due: the cards wait to be picked again.
            HomeUi::Toast(HomeUi::Text("REWARD_FAILED"));
            if (eng::Text* t = itemValue.Get()) t->text = "";
            // This card is unlocked too, as isOpen_ is still false. The amount written above is
            // blanked again for the same reason: the card counts as unopened.
            if (DailyBonusModal* modal = gameObject().GetComponentInParent<DailyBonusModal>()) modal->AllButtonEnable();
            co_return;
        }
    }

    eng::Object* face = Face();
    for (float t = 0;;) {
        t = std::min(1.f, t + kTurnStep);
        // From the halfway point, where the card is edge-on, the back starts to fade and the front
        // comes through.
        if (t >= 0.5f) {
            if (eng::CanvasGroup* mask = maskCanvas.Get()) mask->alpha = std::max(0.f, mask->alpha - kFadeStep);
            if (!isFirst) HomeUi::SetShown(fadeMaskObj, true);
        }
        // Turned about the vertical axis: seen from the front, the width follows |cos|.
        if (face) face->transform.scale.x = std::abs(std::cos(static_cast<float>(std::numbers::pi) * t));
        if (t >= 1.f) break;
        co_await eng::NextFrame();
    }
    // The back shows no more once the card has turned.
    if (eng::CanvasGroup* mask = maskCanvas.Get()) mask->alpha = 0;
    co_await eng::NextFrame();
    // Must be set before openedCollback, because AllOpen turns every card that isn't open and
    // would otherwise turn this one again.
    isOpen_ = true;
    if (!isFirst) co_return;
    HomeUi::SetShown(openEffect, true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("home_item_get");
    if (openedCollback) openedCollback();
}

// When a bonus is due, the cards are dealt and the button stays hidden until AllOpen shows it.
// Otherwise, also without a DataBank, the message and a close button appear at once.
void DailyBonusModal::Open() {
    ModalBase::Open();
    HomeUi::SetShown(messageTomorrow, false);
    const bool due = UserData::DataBank && UserData::DataBank->isDailyBonus;
    if (due) {
        SettingDailyBonus();
        HomeUi::SetShown(message, false);
        HomeUi::SetShown(getButton, false);
        if (eng::Text* t = HomeUi::CaptionOf(getButton.Get())) t->text = Localize::GetText("HOME_GET");
    } else {
        HomeUi::SetShown(message, true);
        HomeUi::SetShown(getButton, true);
        if (eng::Text* t = HomeUi::CaptionOf(getButton.Get())) t->text = Localize::GetText("HOME_CLOSE");
    }
    // The button outlives each opening, so its listener is added only the first time; adding it
    // again would call Close several times per tap.
    if (!isInit) {
        isInit = true;
        eng::Handle<DailyBonusModal> self = HandleAs<DailyBonusModal>();
        if (eng::Button* b = getButton.Get())
            b->onClick.AddListener([self] {
                if (DailyBonusModal* m = self.Get()) m->Close();
            });
    }
}

void DailyBonusModal::SettingDailyBonus() {
    // Clears the last deal first, so opening again never leaves two sets of cards.
    Delete();
    eng::Object* parent = root.Get();
    if (!parent || !cardTemplate) return;
    std::vector<DailyBonusKind> kinds = BonusKinds::Shuffled(BonusKinds::kFirst, BonusKinds::kLast);
    eng::Handle<DailyBonusModal> self = HandleAs<DailyBonusModal>();
    for (size_t i = 0; i < kinds.size() && i < kCards; ++i) {
        DailyBonusCase* card = cardTemplate(world(), parent);
        if (!card) continue;
        card->gameObject().SetActive(true);
        // Side by side across the window.
        card->gameObject().transform.position = {(static_cast<float>(i) - 1) * 280, 0};
        card->SetData(0, kinds[i]);
        card->openedCollback = [self] {
            if (DailyBonusModal* m = self.Get()) m->StartRoutine(m->AllOpen());
        };
        card->openBiginCallBack = [self] {
            if (DailyBonusModal* m = self.Get()) m->AllButtonDesaible();
        };
        bonusList.push_back(eng::HandleOf(card));
    }
}

void DailyBonusModal::Delete() {
    // A card may already be gone, in which case its handle gives null and is passed over.
    for (const auto& card : bonusList)
        if (DailyBonusCase* c = card.Get()) world().Destroy(&c->gameObject());
    bonusList.clear();
}

// Started by the picked card once it has turned. The others turn side by side in routines of their
// own, so the message and button appear without waiting for them to finish.
eng::Routine DailyBonusModal::AllOpen() {
    co_await eng::WaitSeconds(kOthersDelay);
    for (const auto& card : bonusList)
        if (DailyBonusCase* c = card.Get(); c && !c->isOpen()) c->StartRoutine(c->Open(false));
    HomeUi::SetShown(messageTomorrow, true);
    HomeUi::SetShown(getButton, true);
}

void DailyBonusModal::AllButtonDesaible() {
    for (const auto& card : bonusList)
        if (DailyBonusCase* c = card.Get())
            if (eng::Button* b = c->button.Get()) b->interactable = false;
}

// Leaves opened cards locked, so a bonus already shown can't be picked again.
void DailyBonusModal::AllButtonEnable() {
    for (const auto& card : bonusList)
        if (DailyBonusCase* c = card.Get(); c && !c->isOpen())
            if (eng::Button* b = c->button.Get()) b->interactable = true;
}

void DailyBonusModal::Close() {
    Delete();
    ModalBase::Close();
}
