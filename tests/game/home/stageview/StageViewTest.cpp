/*
 * Checks the stage overview, which shows one card per area with the newest on top and a rock over
 * areas not yet reached. Tests load a generated stage table, set the next stage and then open the
 * screen, in that order, because the cards are made from both. They then read the cards' texts and
 * rocks and compare the scroll position with one worked out independently. The last test reaches
 * the screen through the developer scene option.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeScreenFixture.h"
#include "app/GameApp.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/Stage.h"
#include "home/stageview/StageViewData.h"
#include "home/stageview/StageViewScene.h"

namespace {

// Stage rows from (first stage, count, area key) runs, in table order; every area shows the
// shrine.
std::string StageTable(const std::vector<std::tuple<int, int, std::string>>& runs) {
    std::string csv =
        "stageID,stageNameKey,puzzleDataFile,generateDataKey,turnLimit,starBorder,bgm_file,backGroundFile,"
        "charaAnimKey,clearRewardKey,ADVFileName\n";
    // A run covers first up to first + count - 1, so {21, 20, "AREA_B"} writes stages 21 to 40. An
    // empty list of runs leaves just the header.
    for (auto& [first, count, key] : runs)
        for (int id = first; id < first + count; ++id)
            csv += std::to_string(id) + "," + key + ",stage_001,gen_4colors,20,6000,bgm_02,bg_shrine,chara_kao,,\n";
    return csv;
}

class Home_StageView : public HomeScreenFixture {
protected:
    void SetUp() override {
        HomeScreenFixture::SetUp();
        RegisterStageViewScene();
        // AREA_A and AREA_SAME are different keys with the same text, so a test can tell grouping
        // by name from grouping by key.
        Localize::LoadFromCsv(
            "Key,J_Text,E_Text\nAREA_A,森,Woods\nAREA_B,町,Town\nAREA_C,川,River\nAREA_D,山,Hills\n"
            "AREA_E,海,Sea\nAREA_F,空,Sky\nAREA_SAME,森,Woods\nSTAGEVIEW_LEVEL,Level {0},Level {0}\n");
        // The lambda reads the member when it is called, so a test can change next between two
        // openings without installing it again.
        UserData::progress.nextStage = [this] { return next; };
    }
    // Opens the overview and lets its scroll happen (one frame after the cards).
    void Open() {
        scene = OpenScreen<StageViewScene>("StageViewScene");
        ASSERT_NE(scene, nullptr);
        Step(2);
        scroller = scene->viewScroller.Get();
    }
    std::vector<StageViewData*> Cards() const {
        std::vector<StageViewData*> cards;
        // A destroyed card may stay among the children until the frame ends, so those pending are
        // left out. The order is the one on screen, top card first.
        for (auto& child : scroller->root->children())
            if (!child->IsDestroyPending()) cards.push_back(child->GetComponent<StageViewData>());
        return cards;
    }
    static std::string Level(StageViewData* c) { return c->stageLevelText->text; }
    static std::string Name(StageViewData* c) { return c->stageNameText->text; }
    static bool Rock(StageViewData* c) { return c->rockImage->gameObject().activeSelf(); }
    float Position() const { return scroller->scrollRect->verticalNormalizedPosition; }
    // Where card `index` from the bottom is centred.
    float Centred(int index) const {
        // Takes cards of equal height. The card's centre is a fraction of the list's height; half
        // the window is taken off and the rest is scaled to the part that can scroll. With six
        // cards and a window a third of the list, index 2 gives (2.5/6 - 1/6) / (2/3) = 0.375,
        // while index 0 comes out negative and is clamped to 0.
        float h = scroller->gameObject().transform.size.y, H = scroller->root->transform.size.y;
        float n = static_cast<float>(Cards().size());
        return std::clamp(((index + 0.5f) / n - h * 0.5f / H) / (1 - h / H), 0.f, 1.f);
    }

    int next = 1;
    StageViewScene* scene = nullptr;
    StageViewScroller* scroller = nullptr;
};

TEST_F(Home_StageView, OneCardPerAreaTheNewestOnTopAndTheUnreachedRocked) {
    Stage::LoadFromCsv(StageTable({{1, 20, "AREA_A"}, {21, 20, "AREA_B"}, {99999, 1, "AREA_A"}}));
    struct Case {
        int next;
        bool rockOnTown;
    };
    // Stage 25 lies in Town's run of 21 to 40, so both areas are reached. Stage 15 is still in
    // Woods, so Town gets the rock.
    for (Case c : {Case{25, false}, Case{15, true}}) {
        next = c.next;
        Open();
        auto cards = Cards();
        ASSERT_EQ(cards.size(), 2u) << "the debug row is not an area";
        EXPECT_EQ(Level(cards[0]), "Level 21");
        EXPECT_EQ(Name(cards[0]), "Town");
        EXPECT_EQ(Level(cards[1]), "Level 1");
        EXPECT_EQ(Name(cards[1]), "Woods");
        EXPECT_EQ(Rock(cards[0]), c.rockOnTown) << c.next;
        EXPECT_FALSE(Rock(cards[1]));
        EXPECT_TRUE(cards[0]->stageBG->sprite) << "the area's picture";
        // Two cards are shorter than the window: the list shows its top.
        EXPECT_FLOAT_EQ(Position(), 1);
        // The screen is destroyed and a frame stepped before the next case opens its own.
        world->Destroy(&scene->gameObject());
        Step();
    }
}

TEST_F(Home_StageView, AreasAreRunsOfOneNameSoARepeatedNameLaterIsANewCard) {
    // Four runs make three cards. Stages 7 to 8 and 9 to 10 have different keys but both read
    // Woods and touch, so they share the card at level 7. Stages 1 to 3 also read Woods, but Town
    // lies between.
    Stage::LoadFromCsv(StageTable({{1, 3, "AREA_A"}, {4, 3, "AREA_B"}, {7, 2, "AREA_SAME"}, {9, 2, "AREA_A"}}));
    next = 4;
    Open();
    auto cards = Cards();
    // AREA_SAME reads "Woods" too: it joins the next run of Woods only when adjacent to it.
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(Level(cards[0]), "Level 7");
    EXPECT_EQ(Level(cards[1]), "Level 4");
    EXPECT_EQ(Level(cards[2]), "Level 1");
    EXPECT_TRUE(Rock(cards[0]));
    EXPECT_FALSE(Rock(cards[1])) << "the next stage's own area";
}

TEST_F(Home_StageView, TheListOpensCentredOnTheLastReachedArea) {
    Stage::LoadFromCsv(StageTable({{1, 5, "AREA_A"},
                                   {6, 5, "AREA_B"},
                                   {11, 5, "AREA_C"},
                                   {16, 5, "AREA_D"},
                                   {21, 5, "AREA_E"},
                                   {26, 5, "AREA_F"}}));
    // The three stages fall in the bottom, a middle and the top area, which covers both clamped
    // ends and the free range between them.
    for (int stage : {1, 12, 30}) {
        next = stage;
        Open();
        ASSERT_EQ(Cards().size(), 6u);
        // The centring formula needs a list taller than its window; otherwise there is nothing to
        // scroll.
        ASSERT_GT(scroller->root->transform.size.y, scroller->gameObject().transform.size.y);
        // Areas hold five stages, and the division counts from the bottom: stage 12 gives 11 / 5 =
        // 2, the third area.
        int reached = (stage - 1) / 5;
        EXPECT_FLOAT_EQ(Position(), Centred(reached)) << stage;
        world->Destroy(&scene->gameObject());
        Step();
    }
}

TEST_F(Home_StageView, AnEmptyTableOrAMissingNextRowShowsTheTopWithoutRocks) {
    Stage::LoadFromCsv(StageTable({}));
    Open();
    EXPECT_TRUE(Cards().empty());
    EXPECT_FLOAT_EQ(Position(), 1);
    world->Destroy(&scene->gameObject());
    Step();

    Stage::LoadFromCsv(StageTable({{1, 5, "AREA_A"}, {6, 5, "AREA_B"}}));
    // The table ends at stage 10, so no row matches and no area counts as unreached.
    next = 400;
    Open();
    for (StageViewData* c : Cards()) EXPECT_FALSE(Rock(c));
    Tap(scene->gameObject(), "CloseButton");
    EXPECT_EQ(Requested(), SceneName::HOME);
}

// No screen change leads to the overview: developers start on it by name.
TEST_F(Home_StageView, DevelopersReachItThroughTheSceneOption) {
    GameOptions o;
    std::string error;
    // The name typed is not a regular scene, so it fills the developer scene and leaves the scene
    // option at NONE.
    ASSERT_TRUE(GameApp::ParseCommandLine({"--scene", "STAGEVIEW"}, o, error)) << error;
    EXPECT_EQ(o.developerScene, "StageViewScene");
    EXPECT_EQ(o.scene, SceneName::NONE);

    Stage::LoadFromCsv(StageTable({{1, 5, "AREA_A"}}));
    manager->SetDeveloperScene("StageViewScene");
    ASSERT_TRUE(StepUntil([&] { return !manager->isSceneLoading; }, 600));
    // A developer scene has no scene name of its own: the current name stays NONE although a scene
    // object is loaded.
    EXPECT_EQ(manager->currentSceneName, SceneName::NONE);
    ASSERT_TRUE(manager->currentScene);
    EXPECT_NE(dynamic_cast<StageViewScene*>(manager->currentScene.Get()), nullptr);
    // An unknown name must be turned away before a load begins.
    manager->SetDeveloperScene("NoSuchScreen");
    EXPECT_FALSE(manager->isSceneLoading) << "refused, logged";
}

}  // namespace
