/*
 * Checks the reward table and the claims that pay a list of rewards one after another. The table
 * tests read rows from a CSV text or from the shipped data, both held in static tables that have
 * to be released afterwards. The claim test follows one claim through a refused exchange, a reload
 * of the save and a retry, where the saved count of paid rewards keeps the first from being paid
 * again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "HomeFixture.h"
#include "home/rewards/Reward.h"
#include "home/rewards/RewardClaims.h"

namespace {

class Home_RewardTable : public ::testing::Test {
protected:
    // The table is static, so without the release a text loaded by one test would still be there
    // for the next.
    void TearDown() override { Reward::Release(); }
    SaveSandbox save;
};

TEST_F(Home_RewardTable, AKeyGivesItsRowsInTableOrderAndBrokenRowsAreSkippedWithALine) {
    Reward::LoadFromCsv(
        "rewardKey,itemID,value,rewardNamespaceName\n"
        "Stage_1,2,30,Reward_coin30\n"
        "Stage_2,2,10,Reward_coin10\n"
        "Stage_1,three,1,Reward_hammer1\n"  // not a number
        "Stage_1,3,1,\n"                    // grants nothing
        "Stage_1,3,1,Reward_hammer1\n");
    const std::vector<RewardData> rows = Reward::GetDataList("Stage_1");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rewardNamespaceName, "Reward_coin30");
    EXPECT_EQ(rows[0].value, 30);
    EXPECT_EQ(rows[1].itemID, 3);
    EXPECT_EQ(rows[1].rewardNamespaceName, "Reward_hammer1");
    EXPECT_TRUE(Reward::GetDataList("stage_1").empty()) << "an exact, case-sensitive key";
    EXPECT_TRUE(Reward::GetDataList("Stage_99").empty());
    // One line for the item ID that is not a number and one for the empty reward name. The keys
    // that were not found above add none.
    EXPECT_EQ(save.errors.size(), 2u);
}

TEST_F(Home_RewardTable, EveryShippedStageWithARewardKeyHasRows) {
    int stages = 0;
    for (const StageData& row : Stage::Data().dataList) {
        if (row.clearRewardKey.empty()) continue;
        ++stages;
        EXPECT_FALSE(Reward::GetDataList(row.clearRewardKey).empty()) << "stage " << row.stageID;
    }
    // Guards against an empty pass: if no stage named a reward key, the loop would check nothing
    // and still succeed.
    EXPECT_GE(stages, 40);
    Stage::Release();
}

// Claims on the real backend client.
class Home_Claims : public HomeFixture {};

TEST_F(Home_Claims, AFailedGrantLeavesTheRestDueAndTheRetryGrantsOnlyThatEvenAfterARestart) {
    const int64_t coins = Coins();
    const int64_t hammers = backend->Balance("hammer");
    RewardClaims::Begin("Test", 0, {"Reward_coin10", "Reward_hammer1"});
    // The second reward's exchange is refused.
    backend->service().FailNthCall(gamebackend::Operation::Exchange, 2, gamebackend::ErrorKind::Unavailable);
    // Starts as true, so the false below proves that Grant wrote the result.
    auto done = std::make_shared<bool>(true);
    backend->Run(RewardClaims::Grant("Test", done));
    EXPECT_FALSE(*done);
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(backend->Balance("hammer"), hammers);

    // What went through is on file: a new run knows it.
    SaveData::Reset();
    std::unique_ptr<RewardClaim> open = RewardClaims::Find("Test");
    ASSERT_NE(open, nullptr);
    // One reward is paid, so the retry goes on with the second in the list, the hammer.
    EXPECT_EQ(open->granted, 1);
    // Beginning it again keeps the open claim and its progress.
    EXPECT_EQ(RewardClaims::Begin("Test", 7, {"Reward_coin50"}).granted, 1);

    bool completed = false;
    backend->Run(RewardClaims::Grant("Test", done, [&] { completed = true; }));
    EXPECT_TRUE(*done);
    EXPECT_TRUE(completed);
    EXPECT_EQ(Coins(), coins + 10) << "the coins are not granted twice";
    EXPECT_EQ(backend->Balance("hammer"), hammers + 1);
    EXPECT_EQ(RewardClaims::Find("Test"), nullptr);
    SaveData::Reset();
    EXPECT_EQ(RewardClaims::Find("Test"), nullptr) << "the closed claim is off the file too";
}

TEST_F(Home_Claims, EveryRewardTheTableAndTheBoxesNameHasARateOnTheBackend) {
    std::set<std::string> names{"Reward_coin25", "Reward_coin30", "Reward_coin50", "Reward_life1"};
    for (const char* word : {"hammer", "magatama", "jyuzu", "omamori", "kongousyo", "bomb", "magicStone"})
        names.insert(std::string("Reward_") + word + "1");
    for (const RewardData& row : Reward::Data().dataList) names.insert(row.rewardNamespaceName);
    // No expectation follows, so the test relies on Grant itself to report a refusal. The set
    // keeps a name shared by the table and the boxes from being tried twice.
    for (const std::string& name : names) backend->Grant(name);
    Reward::Release();
}

}  // namespace
