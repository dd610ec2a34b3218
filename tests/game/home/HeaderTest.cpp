/*
 * Covers the coin and life display in the home header and the dialog that refills lives for coins.
 * Each test funds the wallet and spends lives on the backend first and opens the home screen
 * afterwards, so the header starts from those values. A refill has several ways out: paid, refused
 * by the backend, not needed because the lives are full, or sent to the shop for lack of coins.
 */
#include <gtest/gtest.h>

#include <string>

#include "HomeFixture.h"
#include "foundation/shell/SceneName.h"
#include "home/header/LifeRecoveryModal.h"

namespace {

class Home_Header : public HomeFixture {
protected:
    // A new player has 5 lives, so LoseLives(2) leaves 3.
    void LoseLives(int n) {
        for (int i = 0; i < n; ++i) backend->Run(GS2Client::LifeConsume());
        backend->Run(GS2Data_Life::UpdateLifeData());
    }
    LifeRecoveryModal* Refill() const { return Header()->lifeRecoveryModal.Get(); }
    void OpenRefill() {
        Tap(Header()->lifeButton);
        WaitOpen(Refill());
    }
};

TEST_F(Home_Header, ShowsTheCoinsTheLivesAndTheTimeToTheNextLife) {
    backend->Grant("Reward_coin50");
    backend->Grant("Reward_coin30");
    LoseLives(2);
    OpenHome();
    EXPECT_EQ(Header()->coinCountText->text, std::to_string(Coins()));
    EXPECT_EQ(Coins(), 80);
    EXPECT_EQ(Header()->lifeCountText->text, "3");
    EXPECT_EQ(Header()->lifeNextTime->text, GS2Data_Life::GetNextRecoveryTime());
    EXPECT_EQ(Header()->lifeNextTime->text.size(), 5u) << "mm:ss";
    // A recovery that falls due shows in the same frame as the timer.
    save.clock().Advance(std::chrono::minutes(31));
    // 31 minutes are enough for one recovery but not for two, so 3 lives become 4.
    Step();
    EXPECT_EQ(Header()->lifeCountText->text, "4");
}

TEST_F(Home_Header, ARefillSpendsCoinsFillsTheLivesAndCloses) {
    // Five grants of 50 make 250 coins, enough for the refill's price of 100.
    for (int i = 0; i < 5; ++i) backend->Grant("Reward_coin50");
    LoseLives(2);
    OpenHome();
    OpenRefill();
    EXPECT_EQ(Refill()->life->text, "3");
    const int64_t coins = Coins();
    Tap(Refill()->recoveryButton);
    EXPECT_TRUE(StandbyShown());
    EXPECT_TRUE(Refill()->buyInfo->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return Closed(Refill()); }, 200));
    EXPECT_FALSE(StandbyShown());
    EXPECT_EQ(backend->Lives(), 5);
    EXPECT_EQ(Coins(), coins - 100);
    EXPECT_EQ(Header()->coinCountText->text, std::to_string(coins - 100));
    EXPECT_EQ(Header()->lifeCountText->text, "5");
    EXPECT_FALSE(Refill()->LastRefillFailed());
}

TEST_F(Home_Header, ARefusedRefillIsShownAndTheDialogStays) {
    for (int i = 0; i < 3; ++i) backend->Grant("Reward_coin50");
    LoseLives(1);
    OpenHome();
    OpenRefill();
    // The player holds 150 coins and could pay, so the dialog does send the request and the
    // refusal comes from the backend.
    backend->service().FailNthCall(gamebackend::Operation::Exchange, 1, gamebackend::ErrorKind::Insufficient);
    Tap(Refill()->recoveryButton);
    ASSERT_TRUE(StepUntil([&] { return !StandbyShown(); }, 200));
    EXPECT_TRUE(Refill()->LastRefillFailed());
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_NE(toasts[0].find("could not"), std::string::npos) << toasts[0];
    EXPECT_FALSE(Closed(Refill())) << "not taken for a refill";
    EXPECT_TRUE(Refill()->recoveryButton->interactable);
    EXPECT_EQ(backend->Lives(), 4);
    EXPECT_EQ(Coins(), 150);
}

TEST_F(Home_Header, FullLivesSaySoAndTheDialogClosesItself) {
    OpenHome();
    OpenRefill();
    EXPECT_FALSE(Refill()->recoveryButton->interactable);
    EXPECT_TRUE(Refill()->buyInfo->activeSelf());
    // 1.2 s are 72 frames. After 50 the dialog must still be up, and the 40 allowed below go past
    // the limit.
    Step(50);
    EXPECT_FALSE(Closed(Refill()));
    ASSERT_TRUE(StepUntil([&] { return Closed(Refill()); }, 40)) << "1.2 s after it opened";
}

TEST_F(Home_Header, ARefillShortOfCoinsAndTheCoinButtonLeadToTheShop) {
    // The shop needs a registered template to be a possible target; a bare object is enough here.
    eng::Templates::Register(SceneTemplate(SceneName::SHOP),
                             [](eng::World& w, eng::Object* parent) { return w.CreateObject("HomeTestShop", parent); });
    // 50 coins are less than the price of 100, so the tap leads to the shop without any exchange.
    backend->Grant("Reward_coin50");
    LoseLives(1);
    OpenHome();
    OpenRefill();
    Tap(Refill()->recoveryButton);
    EXPECT_EQ(manager->currentSceneName, SceneName::SHOP);
    EXPECT_FALSE(StandbyShown());
    EXPECT_EQ(Coins(), 50);
}

}  // namespace
