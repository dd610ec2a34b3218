/*
 * Tests the data bank's caches against the service running in process: how they are created, which
 * requests refresh them, and what they answer when a read is refused or has not happened yet. Most
 * tests log in first and then compare the cached values with the client's request count or the
 * service's own balance. Where only the cache's arithmetic matters, a wallet is written straight
 * into it instead.
 */
#include <optional>
#include <string>
#include <vector>

#include "BackendFixture.h"

namespace {

using gamebackend::ErrorKind;
using gamebackend::Operation;
using Backend_DataBank = BackendFixture;

TEST_F(Backend_DataBank, InitializeMakesOneCacheOfEachKindAndKeepsThemAfterwards) {
    GS2DataBank* bank = Backend().bank();
    // The bank starts without caches; Initialize is what creates them.
    EXPECT_FALSE(bank->coinData);
    bank->Initialize();
    ASSERT_TRUE(bank->lifeData && bank->coinData && bank->puzzleItemData && bank->mainStageData);
    // A planted value and the component's address are both kept, so a second Initialize that
    // replaced or cleared the cache would show up below.
    bank->coinData->coinData = gamebackend::Wallet{GS2Client::Slot, 0, 42};
    GS2Data_Coin* coin = bank->coinData.Get();

    bank->Initialize();
    // Counting the components catches a duplicate that the bank's own handles would not reveal.
    eng::Object& object = bank->gameObject();
    EXPECT_EQ(object.GetComponentsInChildren<GS2Data_Life>().size(), 1u);
    EXPECT_EQ(object.GetComponentsInChildren<GS2Data_Coin>().size(), 1u);
    EXPECT_EQ(object.GetComponentsInChildren<GS2Data_PuzzleItems>().size(), 1u);
    EXPECT_EQ(object.GetComponentsInChildren<GS2Data_MainStage>().size(), 1u);
    EXPECT_EQ(bank->coinData.Get(), coin);
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 42);
}

TEST_F(Backend_DataBank, GrantsAndSpendsReachTheCacheBeforeTheyReport) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    ASSERT_TRUE(Backend().bank()->coinData->coinData) << "the login read the wallet";
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 0);

    // Each callback checks the cache at the moment it reports.
    std::vector<int> seen;
    // Two times 50 makes 100, spending 30 leaves 70, and 500 is more than that, so the third
    // callback records -1 for a refusal. A cache refreshed only after the callback would record
    // the older balance here.
    Backend().Run(GS2Client::AddReward([&](bool ok) { seen.push_back(ok ? GS2Data_Coin::GetCoinValue() : -1); },
                                       "Reward_coin50", 2));
    Backend().Run(
        GS2Client::ConsumeWallet([&](bool ok) { seen.push_back(ok ? GS2Data_Coin::GetCoinValue() : -1); }, "coin", 30));
    Backend().Run(GS2Client::ConsumeWallet([&](bool ok) { seen.push_back(ok ? GS2Data_Coin::GetCoinValue() : -1); },
                                           "coin", 500));
    // Comparing the whole list also proves that each of the three calls reported once.
    EXPECT_EQ(seen, (std::vector<int>{100, 70, -1})) << "a withdrawal beyond the balance is refused once";
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 70);
    // Asks the service itself, since the cache alone could agree with a wrong balance.
    EXPECT_EQ(Backend().Balance("coin"), 70) << "the refusal changed nothing";

    Backend().Run(
        GS2Client::AddReward([&](bool ok) { seen.push_back(GS2Data_PuzzleItems::GetItemValue("magicStone") * ok); },
                             "Reward_magicStone1", 1));
    EXPECT_EQ(seen.back(), 1);
    // The magic stone grant must not spill into another item's entry.
    EXPECT_EQ(GS2Data_PuzzleItems::GetItemValue("bomb"), 0);
}

// The name may be a wallet or a whole reward rate; the refresh is chosen by the first known word
// found in it, and a name without one sends no request.
TEST_F(Backend_DataBank, UpdateDataRefreshesTheCacheItsNameNames) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    struct Case {
        const char* name;
        // The closing bracket belongs to the expected text, so a wallet whose name merely begins
        // the same way does not match.
        const char* request;  // the counted request, nullptr: none
    };
    const Case cases[] = {
        {"coin", "GetWallet : coin)"},
        {"bomb", "GetWallet : bomb)"},
        {"Reward_coin30", "GetWallet : coin)"},
        {"Reward_life1", "GetLife : )"},
        {"Reward_life_coin", "GetLife : )"},                // "life" is tested first
        {"Reward_magicStone1", "GetWallet : magicStone)"},  // the word, not the whole name
        {"Reward_bomb_hammer", "GetWallet : hammer)"},      // words in their fixed order
        {"ResetMainStage", nullptr},
        {"ResetClearStar", nullptr},
        {"LifeRecovery", nullptr},  // case-sensitive
        {"Coin", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because the client's count keeps growing through the loop.
        const int before = Backend().client()->requestCount;
        // With no latency set, a refresh takes one frame; a name that matches nothing ends at
        // once, in 0 frames.
        EXPECT_EQ(Backend().Run(GS2DataBank::UpdateData(c.name)), c.request ? 1 : 0);
        EXPECT_EQ(Backend().client()->requestCount, before + (c.request ? 1 : 0));
        if (c.request) {
            EXPECT_TRUE(save.LoggedLine(c.request));
        }
    }
    // The entry is filed under the wallet's word, not under the reward's name that led to it.
    EXPECT_EQ(Backend().bank()->puzzleItemData->items.count("Reward_magicStone1"), 0u);
    EXPECT_EQ(Backend().bank()->puzzleItemData->items.count("magicStone"), 1u);
}

// A failed read must not look like an empty wallet: the player would see the coins drop to 0
// although the service still holds them.
TEST_F(Backend_DataBank, ARefusedReadKeepsWhatWasCached) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    Backend().Grant("Reward_coin30");
    Backend().Grant("Reward_hammer1");
    gamebackend::Client& service = Backend().service();
    // Both reads below are GetWallet calls, so the first failure meets the coin read and the
    // second the hammer read.
    service.FailNthCall(Operation::GetWallet, 1, ErrorKind::Unavailable);
    service.FailNthCall(Operation::GetWallet, 2, ErrorKind::Internal);
    Backend().Run(GS2Data_Coin::UpdateData());
    Backend().Run(GS2Data_PuzzleItems::UpdateData("hammer"));
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 30);
    EXPECT_EQ(GS2Data_PuzzleItems::GetItemValue("hammer"), 1);

    // A wallet never read successfully stays out of the map.
    service.FailNthCall(Operation::GetWallet, 1, ErrorKind::Internal);
    // Erased first, so that an entry found afterwards could only come from the refused read.
    // Testing count rather than the value matters, as GetItemValue answers 0 for a missing item
    // too.
    Backend().bank()->puzzleItemData->items.erase("jyuzu");
    Backend().Run(GS2Data_PuzzleItems::UpdateData("jyuzu"));
    EXPECT_EQ(Backend().bank()->puzzleItemData->items.count("jyuzu"), 0u);
}

TEST_F(Backend_DataBank, EmptyCachesAnswerZero) {
    // Run at three moments, with no caches, with empty ones and after a refused read, since the
    // getters must give the same answers in each.
    auto check = [](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 0);
        EXPECT_EQ(GS2Data_Coin::GetCoinValueFreePaid(), (std::pair<int, int>{0, 0}));
        // A price of 0 can be paid even with nothing cached, while a price of 1 cannot.
        EXPECT_TRUE(GS2Data_Coin::CheckHaveCoin(0));
        EXPECT_FALSE(GS2Data_Coin::CheckHaveCoin(1));
        EXPECT_EQ(GS2Data_PuzzleItems::GetItemValue("hammer"), 0);
    };
    check("before Initialize");
    Backend().bank()->Initialize();
    check("after Initialize, nothing read");

    // Not logged in: the read is refused and GetCoin hands on none, once.
    std::vector<bool> handed;
    // Nothing is cached, so GetCoin tries to read even though `false` does not ask for it. The
    // callback must still come once, with no wallet, or a caller waiting for it would hang.
    Backend().Run(GS2Data_Coin::GetCoin(
        [&](const std::optional<gamebackend::Wallet>& wallet) { handed.push_back(wallet.has_value()); }, false));
    EXPECT_EQ(handed, std::vector<bool>{false});
    check("after a refused read");
}

TEST_F(Backend_DataBank, GetCoinReadsOnlyWhenNothingIsCachedOrWhenAsked) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    Backend().Grant("Reward_coin25");
    // Taken after the grant, whose own cache refresh also counts as requests.
    const int before = Backend().client()->requestCount;
    std::vector<int> handed;
    // Stores -1 for no wallet, so that it cannot be taken for a balance of 0.
    auto keep = [&](const std::optional<gamebackend::Wallet>& w) { handed.push_back(w ? int(w->free + w->paid) : -1); };
    EXPECT_EQ(Backend().Run(GS2Data_Coin::GetCoin(keep, false)), 0) << "from the cache, at once";
    EXPECT_EQ(Backend().client()->requestCount, before);
    // `true` forces a read although the wallet is cached, which costs exactly one request.
    Backend().Run(GS2Data_Coin::GetCoin(keep, true));
    EXPECT_EQ(Backend().client()->requestCount, before + 1);
    EXPECT_EQ(handed, (std::vector<int>{25, 25}));
}

TEST_F(Backend_DataBank, FreeAndPaidCoinsAreShownApartAndCountedTogether) {
    Backend().bank()->Initialize();
    // The wallet lists paid before free, 120 and 5, while GetCoinValueFreePaid returns free first.
    // The sum is 125, so a price of 125 is still covered and 126 is not.
    Backend().bank()->coinData->coinData = gamebackend::Wallet{GS2Client::Slot, 120, 5};
    EXPECT_EQ(GS2Data_Coin::GetCoinValueFreePaid(), (std::pair<int, int>{5, 120}));
    EXPECT_EQ(GS2Data_Coin::GetCoinValue(), 125);
    EXPECT_TRUE(GS2Data_Coin::CheckHaveCoin(125));
    EXPECT_FALSE(GS2Data_Coin::CheckHaveCoin(126));
}

TEST_F(Backend_DataBank, TheDumpShowsTheCaches) {
    ASSERT_EQ(Backend().Login(), LoginState::SuccessNewUser);
    Backend().Grant("Reward_bomb1");
    const eng::OrderedJson dump = GS2DataBank::Dump();
    // Only a bomb was granted, so the other values are a new player's: no coins, 5 lives and stage
    // 1 next.
    EXPECT_EQ(dump["coin"], 0);
    EXPECT_EQ(dump["life"]["value"], 5);
    EXPECT_EQ(dump["items"]["bomb"], 1);
    EXPECT_EQ(dump["nextStage"], 1);
}

}  // namespace
