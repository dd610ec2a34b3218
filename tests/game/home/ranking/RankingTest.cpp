/*
 * Checks the ranking screen and the messages it exchanges with the ranking service. The screen
 * tests open the scene, tap its tabs and compare which page is active, how the tab buttons are
 * tinted and where the lists are scrolled. The message tests need no world: they build the post
 * fields from a user record and parse reply texts directly.
 */
#include <gtest/gtest.h>

#include "HomeScreenFixture.h"
#include "home/ranking/RankingMessages.h"
#include "home/ranking/RankingScene.h"
#include "ui/Image.h"

namespace {

class Home_Ranking : public HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        RegisterRankingScene();
        scene = OpenScreen<RankingScene>("RankingScene");
        ASSERT_NE(scene, nullptr);
        controller = scene->rankingController.Get();
        ASSERT_NE(controller, nullptr);
    }
    // Reads the colour from the image on the button's own object, which is where the scene marks
    // the selected tab.
    static eng::Color Tint(const eng::Handle<eng::Button>& b) {
        return b->gameObject().GetComponent<eng::Image>()->color;
    }
    bool WorldShown() const { return controller->worldTab->activeSelf(); }
    bool DailyShown() const { return controller->dailyTab->activeSelf(); }

    RankingScene* scene = nullptr;
    RankingController* controller = nullptr;
};

TEST_F(Home_Ranking, OpensOnTheWorldPageWithBothListsEmpty) {
    EXPECT_TRUE(WorldShown());
    EXPECT_FALSE(DailyShown());
    EXPECT_EQ(Tint(scene->worldButton), RankingScene::kTabYellow);
    EXPECT_EQ(Tint(scene->dailyButton), RankingScene::kTabWhite) << "the template's own colour";
    // Both the data lists and the objects under the page roots are checked, since rows could be
    // left in one without the other.
    EXPECT_TRUE(controller->worldRankingList.empty());
    EXPECT_TRUE(controller->dailyRankingList.empty());
    EXPECT_TRUE(controller->worldRoot->children().empty());
    EXPECT_TRUE(controller->dailyRoot->children().empty());
    EXPECT_FLOAT_EQ(controller->worldScrollRect->verticalNormalizedPosition, 0);
}

TEST_F(Home_Ranking, TabsShowOnePageAndMarkTheirButton) {
    eng::Object& root = scene->gameObject();
    Tap(root, "DailyButton");
    EXPECT_FALSE(WorldShown());
    EXPECT_TRUE(DailyShown());
    EXPECT_EQ(Tint(scene->dailyButton), RankingScene::kTabYellow);
    EXPECT_EQ(Tint(scene->worldButton), RankingScene::kTabWhite);
    EXPECT_FLOAT_EQ(controller->dailyScrollRect->verticalNormalizedPosition, 0);
    // Going back shows that the tint is taken off the other button as well as put on this one.
    Tap(root, "WorldButton");
    EXPECT_TRUE(WorldShown());
    EXPECT_FALSE(DailyShown());
    EXPECT_EQ(Tint(scene->worldButton), RankingScene::kTabYellow);
    EXPECT_EQ(Tint(scene->dailyButton), RankingScene::kTabWhite);
    // Switching tabs stays within the screen; a scene is requested by the home button below.
    EXPECT_EQ(Requested(), SceneName::NONE);
    Tap(root, "HomeButton");
    EXPECT_EQ(Requested(), SceneName::HOME);
}

// Uses a local record rather than the shared one, so nothing has to be set up or restored. The
// three numbers must come out as decimal text.
TEST(Home_RankingMessages, ThePostCarriesTheProgressInDecimal) {
    UserDataBank record;
    record.userName = "カオ";
    record.clearStage = 12;
    record.totalClearStar = 30;
    record.endingCount = 1;
    EXPECT_EQ(RankingSetFields(record),
              (HttpService::RequestParams{
                  {"name", "カオ"}, {"clear_stage_level", "12"}, {"clear_star_count", "30"}, {"ending_count", "1"}}));
}

TEST(Home_RankingMessages, RepliesAreReadByNameAndStrictly) {
    EXPECT_TRUE(eng::Json::parse(R"({"result": true})").get<ResponseResault>().result);
    // A reply without the expected key throws instead of falling back to false, so a malformed
    // answer cannot pass for a refusal.
    EXPECT_THROW(eng::Json::parse(R"({"ok": true})").get<ResponseResault>(), eng::Json::exception);
    // The type counts too: a string is not converted to a boolean.
    EXPECT_THROW(eng::Json::parse(R"({"result": "yes"})").get<ResponseResault>(), eng::Json::exception);

    // The row carries all eight fields, with the numbers as JSON numbers and the dates as plain
    // text.
    auto list = eng::Json::parse(R"({"rankings": [{"id": 3, "user_id": "u-1", "name": "鬼", "clear_stage_level": 40,
        "clear_star_count": 99, "ending_count": 2, "created_at": "2026-12-01", "updated_at": "2026-12-02"}]})")
                    .get<ResnponseGetRanking>();
    ASSERT_EQ(list.rankings.size(), 1u);
    const ResnponseGetRankingData& r = list.rankings[0];
    EXPECT_EQ(r.id, 3);
    EXPECT_EQ(r.user_id, "u-1");
    EXPECT_EQ(r.name, "鬼");
    EXPECT_EQ(r.clear_stage_level, 40);
    EXPECT_EQ(r.clear_star_count, 99);
    EXPECT_EQ(r.ending_count, 2);
    EXPECT_EQ(r.updated_at, "2026-12-02");
    // One incomplete row is enough to make the whole list throw; no partly filled entry is handed
    // back.
    EXPECT_THROW(eng::Json::parse(R"({"rankings": [{"id": 3}]})").get<ResnponseGetRanking>(), eng::Json::exception);
}

}  // namespace
