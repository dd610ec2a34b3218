/*
 * Plays the daily bonus from the home screen: open the dialog, pick one of three cards, have the
 * backend grant it, then wait a day. Two records have to agree, the player's own (isDailyBonus and
 * dailyBonusDate, which drive the dialog and the timer text) and the backend's, which refuses a
 * second claim on the same day. Balances are read before a tap and compared after it. The save
 * clock stands still while frames are stepped, so days pass only through Advance.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "HomeFixture.h"
#include "foundation/save/DateText.h"
#include "home/HomeUi.h"
#include "home/daily/DailyBonusModal.h"

namespace {

using namespace std::chrono_literals;

class Home_DailyBonus : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // Room for a life card.
        backend->Run(GS2Client::LifeConsume());
        // Fetches the life count again after the spending, so the game's own life data shows the
        // free place too.
        backend->Run(GS2Data_Life::UpdateLifeData());
    }
    DailyBonusModal* Daily() const { return ui->daily.modal.Get(); }
    // The list is filled while the dialog offers cards and emptied when it closes, so take the
    // pointers anew after each opening.
    std::vector<DailyBonusCase*> Cards() const {
        std::vector<DailyBonusCase*> cards;
        for (const auto& c : Daily()->bonusList) cards.push_back(c.Get());
        return cards;
    }
    // What a kind's reward puts in: the coins, the lives or its item wallet.
    int64_t Holding(DailyBonusKind kind) {
        // Both coin kinds pay into the same wallet and differ only in amount.
        switch (kind) {
            case DailyBonusKind::Coin:
            case DailyBonusKind::CoinX25: return Coins();
            case DailyBonusKind::Life: return backend->Lives();
            default: {
                const std::string name = BonusKinds::DailyRewardName(kind);
                // Cuts the wallet name out of the reward name by dropping the 7 characters of the
                // "Reward_" prefix and one last character, the amount. A name such as Reward_xyz1
                // has 11 characters, so substr(7, 3) gives xyz. This holds only while these
                // amounts have a single digit.
                return backend->Balance(name.substr(7, name.size() - 8));
            }
        }
    }
    void OpenDaily() {
        Tap(ui->daily.button);
        // A tap goes to where the card stands on screen, so the panel has to reach its final size
        // first.
        WaitOpen(Daily());
    }
};

TEST_F(Home_DailyBonus, ANewPlayerPicksOneOfThreeDifferentCardsAndOnlyThatOneIsGranted) {
    OpenHome();
    EXPECT_EQ(ui->daily.nextTime->text, "Get");
    OpenDaily();
    std::vector<DailyBonusCase*> cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    std::set<DailyBonusKind> kinds;
    for (DailyBonusCase* c : cards) kinds.insert(c->dailyBonusKind);
    EXPECT_EQ(kinds.size(), 3u) << "three different rewards";
    EXPECT_FALSE(Daily()->getButton->gameObject().activeSelf()) << "no button until a card is picked";
    EXPECT_FALSE(Daily()->message->gameObject().activeSelf());

    std::vector<int64_t> before;
    // Read before the tap, because the tap itself starts the grant.
    for (DailyBonusCase* c : cards) before.push_back(Holding(c->dailyBonusKind));
    Tap(cards[1]->button);
    for (DailyBonusCase* c : cards) EXPECT_FALSE(c->button->interactable) << "one pick only";
    // The picked card and the button come first; the other two cards turn over later, so they need
    // a wait of their own.
    ASSERT_TRUE(StepUntil([&] { return Daily()->getButton->gameObject().activeSelf(); }));
    ASSERT_TRUE(StepUntil([&] { return cards[0]->isOpen() && cards[2]->isOpen(); }));
    const DailyBonusKind picked = cards[1]->dailyBonusKind;
    // The amounts are written out here, so a change in what the cards pay fails this test, while
    // the tests that use DailyAmount would follow the change.
    const int amount = picked == DailyBonusKind::Coin ? 50 : picked == DailyBonusKind::CoinX25 ? 25 : 1;
    EXPECT_EQ(cards[1]->itemValue->text, "x" + std::to_string(amount));
    EXPECT_EQ(Holding(picked), before[1] + amount);
    EXPECT_EQ(Holding(cards[0]->dailyBonusKind), before[0]) << "the others show what they held";
    EXPECT_EQ(Holding(cards[2]->dailyBonusKind), before[2]);
    EXPECT_TRUE(cards[0]->fadeMaskObj->activeSelf());
    EXPECT_FALSE(cards[1]->fadeMaskObj->activeSelf());
    EXPECT_TRUE(cards[1]->openEffect->activeSelf());
    EXPECT_TRUE(Daily()->messageTomorrow->gameObject().activeSelf());
    EXPECT_FALSE(UserData::DataBank->isDailyBonus);
    EXPECT_EQ(UserData::DataBank->dailyBonusDate, DateText::Format(save.clock().Now()));
    // SavedRecord reloads the player data from the file, so this sees what a restart would see
    // rather than the values in memory.
    EXPECT_FALSE(SavedRecord().isDailyBonus) << "the claim is on file at once";
}

TEST_F(Home_DailyBonus, TheNextBonusIsDueADayLaterAndAClockSetBackGivesNoSecond) {
    OpenHome();
    OpenDaily();
    Tap(Cards()[0]->button);
    ASSERT_TRUE(StepUntil([&] { return Daily()->getButton->gameObject().activeSelf(); }));
    Tap(Daily()->getButton);
    ASSERT_TRUE(StepUntil([&] { return Closed(Daily()); }));
    EXPECT_TRUE(Daily()->bonusList.empty()) << "closing takes the cards away";

    Step(60);
    // A full day remains even after 60 frames, since stepping does not move the save clock.
    EXPECT_EQ(ui->daily.nextTime->text, "24:00:00");
    save.clock().Advance(23h + 59min + 58s);
    // 61 frames are just over a second, enough for the timer text to be refreshed.
    Step(61);
    EXPECT_EQ(ui->daily.nextTime->text, "00:00:02");
    OpenDaily();
    EXPECT_TRUE(Cards().empty()) << "not due: the message and Close";
    EXPECT_TRUE(Daily()->message->gameObject().activeSelf());
    EXPECT_EQ(HomeUi::CaptionOf(Daily()->getButton.Get())->text, "Close");
    Tap(Daily()->getButton);
    ASSERT_TRUE(StepUntil([&] { return Closed(Daily()); }));

    // Back by two days: still not due, and the wait never reads more than a day.
    save.clock().Advance(-48h);
    Step(61);
    EXPECT_FALSE(UserData::DataBank->isDailyBonus);
    // The clock now stands 24 h and 2 s before the pick. The plain difference to the due time
    // would read 48:00:02, so the text is held at one day.
    EXPECT_EQ(ui->daily.nextTime->text, "24:00:00");
    // Brings the clock to exactly 24 hours after the pick, the first moment at which the bonus is
    // due.
    save.clock().Advance(48h + 2s);
    Step(61);
    EXPECT_TRUE(UserData::DataBank->isDailyBonus);
    EXPECT_EQ(ui->daily.nextTime->text, "Get");
}

TEST_F(Home_DailyBonus, OnTheShippedBindingEachDaysPickIsGrantedOnceWhateverItsKind) {
    // A failed assertion inside a helper only leaves the helper; this wrapper ends the test as
    // well. The new backend has a new player with full lives, so a life must be spent again.
    ASSERT_NO_FATAL_FAILURE(ReopenAsShipped());
    backend->Run(GS2Client::LifeConsume());
    backend->Run(GS2Data_Life::UpdateLifeData());
    OpenHome();
    OpenDaily();
    DailyBonusCase* card = Cards()[0];
    const DailyBonusKind kind = card->dailyBonusKind;
    const int64_t before = Holding(kind);
    Tap(card->button);
    ASSERT_TRUE(StepUntil([&] { return card->isOpen(); }));
    EXPECT_EQ(Holding(kind), before + BonusKinds::DailyAmount(kind));
    EXPECT_FALSE(UserData::DataBank->isDailyBonus);
    // Asks the backend directly, past the dialog and its isDailyBonus flag, so a refusal here is
    // the backend's own.
    auto grant = [&](DailyBonusKind k) {
        bool granted = false;
        backend->Run(GS2Client::AddReward([&](bool ok) { granted = ok; }, BonusKinds::DailyRewardName(k), 1));
        return granted;
    };
    EXPECT_FALSE(grant(kind)) << "one pick a day";
    // Every kind a card can show is paid by a day of its own (a day's start logs in anew).
    for (int k = BonusKinds::kFirst; k <= BonusKinds::kLast; ++k) {
        save.clock().Advance(24h);
        ASSERT_EQ(backend->Login(), LoginState::Success);
        EXPECT_TRUE(grant(static_cast<DailyBonusKind>(k))) << k;
        EXPECT_FALSE(grant(static_cast<DailyBonusKind>(k))) << k;
    }
}

TEST_F(Home_DailyBonus, AFailedGrantLeavesTheBonusDueAndTheCardsToBePickedAgain) {
    OpenHome();
    OpenDaily();
    std::vector<DailyBonusCase*> cards = Cards();
    const int64_t before = Holding(cards[2]->dailyBonusKind);
    // Only the first exchange fails, so the second tap on the same card can succeed.
    backend->service().FailNthCall(gamebackend::Operation::Exchange, 1, gamebackend::ErrorKind::Unavailable);
    Tap(cards[2]->button);
    // The overlay going away is not enough: the card must also take taps again, or the player
    // could not retry.
    ASSERT_TRUE(StepUntil([&] { return !StandbyShown() && cards[2]->button->interactable; }, 120));
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(UserData::DataBank->isDailyBonus);
    EXPECT_FALSE(cards[2]->isOpen());
    EXPECT_EQ(Holding(cards[2]->dailyBonusKind), before);
    Tap(cards[2]->button);
    ASSERT_TRUE(StepUntil([&] { return cards[2]->isOpen(); }));
    EXPECT_EQ(Holding(cards[2]->dailyBonusKind), before + BonusKinds::DailyAmount(cards[2]->dailyBonusKind));
    EXPECT_FALSE(UserData::DataBank->isDailyBonus);
}

}  // namespace
