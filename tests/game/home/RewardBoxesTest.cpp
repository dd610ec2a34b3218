/*
 * Opens home's reward boxes by tapping them and checks the wallets, labels and save record that
 * result. The tests of the left and right boxes set a counter, open home, take balances, tap, then
 * compare against the item the modal says it picked, as the tests don't choose that item
 * themselves. Grants run while frames are stepped, and the close button comes back after a failed
 * attempt as well as a good one, so success is read from Granted() or the balances. Refusing one
 * chosen exchange shows that a retry pays just what is missing, while the tests on the shipped
 * binding check that counted clears or stars pay for one box and no more.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "HomeFixture.h"
#include "foundation/support/Config.h"
#include "foundation/tables/Item.h"
#include "home/rewards/LeftRewardItem.h"
#include "home/rewards/RewardBoxes.h"

namespace {

class Home_RewardBoxes : public HomeFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the backend used below belongs to it.
        HomeFixture::SetUp();
        // Room for the life the left box gives.
        backend->Run(GS2Client::LifeConsume());
        backend->Run(GS2Data_Life::UpdateLifeData());
    }
    LeftRewardBoxModal* Left() const { return ui->leftReward.modal.Get(); }
    RightRewardBoxModal* Right() const { return ui->rightReward.modal.Get(); }
    std::vector<LeftRewardItem*> Rows() const {
        std::vector<LeftRewardItem*> rows;
        // Rows marked for destruction can still be among the children, so they are passed over and
        // a reopened box is not counted with its old rows.
        for (const auto& c : Left()->rewardItem->children())
            if (!c->IsDestroyPending())
                if (auto* r = c->GetComponent<LeftRewardItem>()) rows.push_back(r);
        return rows;
    }
    // The wallet word of a picked item kind.
    static std::string Wallet(DailyBonusKind kind) {
        // Cuts the seven characters of "Reward_" and the one-digit amount at the end:
        // "Reward_hammer1" has 14 characters, so substr(7, 6) gives "hammer". An amount of two
        // digits would leave one behind ("Reward_coin30" gives "coin3"), which is why coins are
        // read through Coins() instead.
        const std::string name = BonusKinds::BoxRewardName(kind);
        return name.substr(7, name.size() - 8);
    }
    bool CloseShown(const eng::Handle<eng::Button>& b) const { return b->gameObject().activeSelf(); }
    // The seven item wallets, read past the cache (before a grant can move them).
    std::map<DailyBonusKind, int64_t> Items() {
        std::map<DailyBonusKind, int64_t> items;
        // The cast relies on the item kinds filling 3 to 9 without a gap.
        for (int k = 3; k <= 9; ++k)
            items[static_cast<DailyBonusKind>(k)] = backend->Balance(Wallet(static_cast<DailyBonusKind>(k)));
        return items;
    }
};

TEST_F(Home_RewardBoxes, TheLeftBoxAfterThe40thClearGivesAnItemCoinsAndALifeThenWaitsFor60) {
    // Both the count and the due flag are in place before home opens, since the box's look is
    // checked straight after.
    backend->SetCounter(GS2Data_MainStage::kClearCounter, 40);
    UserData::DataBank->clearRewardFrag = true;
    OpenHome();
    EXPECT_TRUE(ui->leftReward.claimObj->activeSelf());
    EXPECT_EQ(ui->leftReward.nextLevel->text, "");
    // Balances are taken before the tap, because the tap itself starts the grants.
    const int64_t coins = Coins();
    const int64_t lives = backend->Lives();
    std::map<DailyBonusKind, int64_t> items = Items();

    Tap(ui->leftReward.button);
    ASSERT_TRUE(StandbyShown()) << "the grants run under the standby overlay";
    EXPECT_FALSE(CloseShown(Left()->closeButton));
    // The pick is settled by the tap, before any grant has finished, so it can be read while the
    // overlay is still up.
    const DailyBonusKind pick = Left()->selectBonus;
    EXPECT_GE(static_cast<int>(pick), 3) << "never a life or coins as the item";
    EXPECT_LE(static_cast<int>(pick), 9);
    std::vector<LeftRewardItem*> rows = Rows();
    // The rows stand in the order item, coins, life: one of the picked item, 30 coins, then the
    // life, whose item number is 1. For the item, the kind's number doubles as its item number.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->value->text, "1");
    EXPECT_EQ(rows[0]->name->text, Item::GetItemName(static_cast<int>(pick)));
    EXPECT_EQ(rows[1]->value->text, "30") << "plain numbers, no x";
    EXPECT_EQ(rows[2]->name->text, Item::GetItemName(1));

    ASSERT_TRUE(StepUntil([&] { return CloseShown(Left()->closeButton); }));
    EXPECT_FALSE(StandbyShown());
    EXPECT_TRUE(Left()->openObj->activeSelf());
    EXPECT_TRUE(Left()->rewardItem->activeSelf());
    EXPECT_EQ(Coins(), coins + 30);
    EXPECT_EQ(backend->Lives(), lives + 1);
    // All seven wallets are compared, not just the picked one, so an item paid into the wrong
    // wallet would show up as well.
    for (auto [kind, before] : items)
        EXPECT_EQ(backend->Balance(Wallet(kind)), before + (kind == pick ? 1 : 0)) << Wallet(kind);
    EXPECT_FALSE(UserData::DataBank->clearRewardFrag);
    // The next box comes twenty clears later, 40 + 20 = 60. The label was empty for as long as
    // this box was due.
    EXPECT_EQ(ui->leftReward.nextLevel->text, "LEVEL 60");
    EXPECT_FALSE(ui->leftReward.claimObj->activeSelf());
    EXPECT_FALSE(SavedRecord().clearRewardFrag) << "the claim is on file at once";
}

TEST_F(Home_RewardBoxes, AFailedLeftGrantKeepsTheBoxDueAndTheRetryGivesTheRestOnce) {
    backend->SetCounter(GS2Data_MainStage::kClearCounter, 20);
    UserData::DataBank->clearRewardFrag = true;
    OpenHome();
    const int64_t coins = Coins();
    std::map<DailyBonusKind, int64_t> items = Items();
    // The item goes through, the coins do not.
    backend->service().FailNthCall(gamebackend::Operation::Exchange, 2, gamebackend::ErrorKind::Unavailable);
    Tap(ui->leftReward.button);
    const DailyBonusKind pick = Left()->selectBonus;
    // The close button returns after a failure too, so this wait shows that the attempt is over,
    // not that it worked.
    ASSERT_TRUE(StepUntil([&] { return CloseShown(Left()->closeButton); }));
    EXPECT_FALSE(StandbyShown());
    EXPECT_EQ(toasts.size(), 1u) << "the failure is told";
    EXPECT_TRUE(UserData::DataBank->clearRewardFrag) << "still due";
    EXPECT_TRUE(Left()->waitObj->activeSelf());
    EXPECT_TRUE(ui->leftReward.claimObj->activeSelf());
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(backend->Balance(Wallet(pick)), items[pick] + 1) << "the item went through";

    Tap(Left()->closeButton);
    ASSERT_TRUE(StepUntil([&] { return Closed(Left()); }));
    Tap(ui->leftReward.button);
    // The pick has to outlast the closing of the box. A fresh pick on the retry could pay a
    // second, different item.
    EXPECT_EQ(Left()->selectBonus, pick) << "the same item as before";
    // Granted() is asked as well here, since the close button alone would also be satisfied by
    // another failed attempt.
    ASSERT_TRUE(StepUntil([&] { return CloseShown(Left()->closeButton) && Left()->Granted(); }));
    EXPECT_EQ(backend->Balance(Wallet(pick)), items[pick] + 1) << "the item is not given twice";
    EXPECT_EQ(Coins(), coins + 30);
    EXPECT_FALSE(UserData::DataBank->clearRewardFrag);
}

TEST_F(Home_RewardBoxes, TheRightBoxOpensAtTwentyStarsGrantsOnceAndStartsTheCountAgain) {
    backend->SetCounter(GS2Data_MainStage::kStarCounter, 19);
    OpenHome();
    EXPECT_EQ(ui->rightReward.starCount->text, "19 / 20");
    EXPECT_FALSE(ui->rightReward.claimObj->activeSelf());
    const int64_t coins = Coins();
    Tap(ui->rightReward.button);
    EXPECT_TRUE(Right()->waitObj->activeSelf()) << "19 stars: the closed box";
    EXPECT_TRUE(CloseShown(Right()->closeButton));
    // Thirty idle frames give a wrongly started grant time to reach the wallet before the coins
    // are compared.
    Step(30);
    EXPECT_EQ(Coins(), coins);
    Tap(Right()->closeButton);
    ASSERT_TRUE(StepUntil([&] { return Closed(Right()); }));

    backend->SetCounter(GS2Data_MainStage::kStarCounter, 20);
    // Home is already open when the counter moves, so it is told to redraw before the claim mark
    // is checked.
    home->UpdateUI();
    EXPECT_TRUE(ui->rightReward.claimObj->activeSelf());
    // The reset of the counter fails once: the grant must not come again.
    std::map<DailyBonusKind, int64_t> items = Items();
    const int64_t coinsBefore = Coins();
    // The first exchange of this opening pays the reward and the second sets the star counter
    // back, so the player is paid while the count stays at 20 and the box still looks due.
    backend->service().FailNthCall(gamebackend::Operation::Exchange, 2, gamebackend::ErrorKind::Unavailable);
    Tap(ui->rightReward.button);
    const DailyBonusKind pick = Right()->bonusKind;
    EXPECT_NE(pick, DailyBonusKind::Life);
    EXPECT_NE(pick, DailyBonusKind::CoinX25);
    const bool coin = pick == DailyBonusKind::Coin;
    // The first child of the reward item holds the amount: 30 for coins, 1 for an item.
    EXPECT_EQ(Right()->RewardItem->children()[0]->GetComponent<eng::Text>()->text, coin ? "x30" : "x1");
    ASSERT_TRUE(StepUntil([&] { return CloseShown(Right()->closeButton); }));
    EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 20) << "the reset did not take";
    // The value after the first opening is the yardstick for the second: a coin pick is read from
    // the coins, any other from its own wallet.
    const int64_t afterFirst = coin ? Coins() : backend->Balance(Wallet(pick));
    EXPECT_EQ(afterFirst, coin ? coinsBefore + 30 : items[pick] + 1);
    Tap(Right()->closeButton);
    ASSERT_TRUE(StepUntil([&] { return Closed(Right()); }));

    Tap(ui->rightReward.button);
    EXPECT_EQ(Right()->bonusKind, pick);
    // The reward was paid in the first opening, so what is left for this one is the reset. The
    // count drops from 20 to 0 while the balance stays at afterFirst.
    ASSERT_TRUE(StepUntil([&] { return Right()->Granted() && CloseShown(Right()->closeButton); }));
    EXPECT_EQ(coin ? Coins() : backend->Balance(Wallet(pick)), afterFirst) << "granted once";
    EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 0);
    EXPECT_EQ(ui->rightReward.starCount->text, "0 / 20");
    EXPECT_FALSE(ui->rightReward.claimObj->activeSelf());
    if (coin) {
        EXPECT_EQ(Header()->coinCountText->text, std::to_string(Coins())) << "the header shows the coins";
    }
}

TEST_F(Home_RewardBoxes, OnTheShippedBindingTheLeftBoxIsPaidByTwentyClearsOnceForEveryItemItPicks) {
    // An ASSERT inside a helper leaves just that helper, so the wrapper is needed to end the test
    // when reopening fails.
    ASSERT_NO_FATAL_FAILURE(ReopenAsShipped());
    backend->Run(GS2Client::LifeConsume());
    backend->Grant("Reward_coin25");
    // The twentieth clear and its dialog's rows, as the clear counts and grants them.
    auto twentyClears = [&] {
        // Adds to the present clear count instead of setting a fixed one, so a later call stands
        // for twenty further clears and not for the same twenty again.
        backend->SetCounter(GS2Data_MainStage::kClearCounter, GS2Data_MainStage::GetClearStage() + 20);
        for (int row = 0; row < 3; ++row) backend->Grant("Reward_coin10");
    };
    twentyClears();
    UserData::DataBank->clearRewardFrag = true;
    backend->Run(GS2Data_Life::UpdateLifeData());
    OpenHome();
    const int64_t coins = Coins();
    const int64_t lives = backend->Lives();
    std::map<DailyBonusKind, int64_t> items = Items();
    Tap(ui->leftReward.button);
    const DailyBonusKind pick = Left()->selectBonus;
    ASSERT_TRUE(StepUntil([&] { return CloseShown(Left()->closeButton); }));
    EXPECT_TRUE(Left()->Granted());
    EXPECT_EQ(Coins(), coins + 30);
    EXPECT_EQ(backend->Lives(), lives + 1);
    EXPECT_EQ(backend->Balance(Wallet(pick)), items[pick] + 1);
    EXPECT_EQ(log.ErrorsWith("was not granted"), 0);
    // Starts as true so that a callback that never comes fails the check below, just as a grant
    // that goes through would.
    bool granted = true;
    backend->Run(GS2Client::AddReward([&](bool ok) { granted = ok; }, "Reward_coin30", 1));
    EXPECT_FALSE(granted) << "twenty clears pay for one box";
    // Whichever item the box picks, twenty more clears pay for it with its coins and life.
    for (int kind = 3; kind <= 9; ++kind) {
        twentyClears();
        for (const std::string& reward : {BonusKinds::BoxRewardName(static_cast<DailyBonusKind>(kind)),
                                          std::string("Reward_coin30"), std::string("Reward_life1")})
            backend->Grant(reward);
    }
}

TEST_F(Home_RewardBoxes, OnTheShippedBindingTheRightBoxIsPaidByTwentyStarsAndItsResetStartsTheCountAgain) {
    ASSERT_NO_FATAL_FAILURE(ReopenAsShipped());
    backend->Grant("Reward_coin25");
    backend->SetCounter(GS2Data_MainStage::kStarCounter, Config::STAR_BONUS);
    OpenHome();
    const int64_t coins = Coins();
    std::map<DailyBonusKind, int64_t> items = Items();
    Tap(ui->rightReward.button);
    const DailyBonusKind pick = Right()->bonusKind;
    ASSERT_TRUE(StepUntil([&] { return Right()->Granted() && CloseShown(Right()->closeButton); }));
    if (pick == DailyBonusKind::Coin) {
        EXPECT_EQ(Coins(), coins + 30);
    } else {
        EXPECT_EQ(backend->Balance(Wallet(pick)), items[pick] + 1);
    }
    EXPECT_EQ(GS2Data_MainStage::GetClearStar(), 0);
    EXPECT_EQ(log.ErrorsWith("was not granted"), 0);
    // With the box paid and the count at 0, neither a further 30 coins nor a second reset may go
    // through.
    for (const char* rate : {"Reward_coin30", RewardClaims::kResetClearStar}) {
        bool granted = true;
        backend->Run(GS2Client::AddReward([&](bool ok) { granted = ok; }, rate, 1));
        EXPECT_FALSE(granted) << rate << ": twenty stars pay for one box";
    }
    // Every pick the box can make, each with its reset, once twenty stars are counted again.
    for (int kind = 2; kind <= 9; ++kind) {
        backend->SetCounter(GS2Data_MainStage::kStarCounter, Config::STAR_BONUS);
        backend->Grant(BonusKinds::BoxRewardName(static_cast<DailyBonusKind>(kind)));
        backend->Grant(RewardClaims::kResetClearStar);
    }
}

TEST_F(Home_RewardBoxes, TheHellBoxShowsItsRewardAndAsksTheBackendForNothing) {
    ASSERT_NO_FATAL_FAILURE(ReopenAsShipped());
    OpenHome();
    HellRewardModal* hell = nullptr;
    for (auto* m : world->FindAll<HellRewardModal>(true)) hell = m;
    ASSERT_NE(hell, nullptr);
    // The count so far is kept and compared later, since opening home may have made exchanges of
    // its own.
    const uint64_t exchanges = backend->service().CallCount(gamebackend::Operation::Exchange);
    UserData::hellRewardFlag = true;
    hell->Open();
    ASSERT_TRUE(StepUntil([&] { return CloseShown(hell->closeButton); }));
    EXPECT_TRUE(hell->RewardItem->activeSelf());
    EXPECT_EQ(backend->service().CallCount(gamebackend::Operation::Exchange), exchanges);
    // The flag is static and outlives the fixture, so it is put back for the tests that follow.
    UserData::hellRewardFlag = false;
}

TEST_F(Home_RewardBoxes, TheHellBoxClosesAtOnceWithoutAHellClear) {
    OpenHome();
    HellRewardModal* hell = nullptr;
    for (auto* m : world->FindAll<HellRewardModal>(true)) hell = m;
    ASSERT_NE(hell, nullptr);
    UserData::hellRewardFlag = false;
    hell->Open();
    // The limit of 30 frames is what holds the box to closing at once.
    ASSERT_TRUE(StepUntil([&] { return Closed(hell); }, 30));
}

}  // namespace
