/*
 * Tests the home screen as a whole: the map page, the star count after a clear, the panels for a
 * new area and a review, the debug tools and the start button. The usual pattern is to set the
 * backend counters and the player record first and then call OpenHome, because the screen takes
 * its state from them during set-up. After a clear the screen works in a fixed order: it counts
 * the stars, announces a new area if there is one, and asks for a review only after that panel is
 * closed. Until the stars are counted, its buttons do nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "HomeFixture.h"
#include "foundation/support/Config.h"
#include "foundation/tables/Localize.h"
#include "home/daily/DailyBonusModal.h"
#include "home/debug/DebugModal.h"
#include "home/header/LifeRecoveryModal.h"
#include "home/screen/HomeLevelUnlock.h"
#include "home/screen/HomeMap.h"
#include "home/screen/ReviewModal.h"
#include "puzzle/dialogs/PuzzleStartModal.h"

namespace {

class Home_Screen : public HomeFixture {
protected:
    HomeMap* Map() const { return ui->homeMap.Get(); }
    // A dot counts as cleared when it shows the second dot sprite, so this reads the drawn map
    // rather than the counter behind it.
    int ClearedDots() const {
        int n = 0;
        for (const auto& dot : Map()->dotImage) n += dot->sprite == Map()->dotSpr[1] ? 1 : 0;
        return n;
    }
    // A clear of `stars` stars has just been counted by the backend, as the clear dialog leaves it.
    void ClearedWith(int cleared, int counter, int stars) {
        // The counters hold the totals after the clear, while clearStar in the player record tells
        // the home screen that there are stars to count up.
        backend->SetCounter(GS2Data_MainStage::kClearCounter, cleared);
        backend->SetCounter(GS2Data_MainStage::kStarCounter, counter);
        UserData::DataBank->clearStar = stars;
    }
    bool StartOpen() const { return ui->puzzleStart.modal->gameObject().activeSelf(); }
};

TEST_F(Home_Screen, TheMapPageFollowsTheClearedStages) {
    struct Case {
        int cleared, first, last, dots;
        bool highlight;
    };
    // A page covers 20 stages and follows the stage to be played next. With 19 cleared that is
    // stage 20, the end of page 1 to 20, so the end is highlighted; with 20 cleared it is stage
    // 21, and a new page starts with no dots. At 480, the last stage, both ends are held to 480.
    for (const Case& c : {Case{0, 1, 20, 0, false}, Case{1, 1, 20, 1, false}, Case{19, 1, 20, 19, true},
                          Case{20, 21, 40, 0, false}, Case{39, 21, 40, 19, true}, Case{480, 480, 480, 0, false}}) {
        SCOPED_TRACE("cleared " + std::to_string(c.cleared));
        EXPECT_EQ(HomeMap::FirstStage(c.cleared), c.first);
        EXPECT_EQ(HomeMap::LastStage(c.cleared), c.last);
        // Past stage 40 only the page arithmetic is checked, without building a screen.
        if (c.cleared > 40) continue;
        backend->SetCounter(GS2Data_MainStage::kClearCounter, c.cleared);
        OpenHome();
        EXPECT_EQ(ClearedDots(), c.dots);
        EXPECT_EQ(Map()->endMapEffect->enabled(), c.highlight);
        EXPECT_EQ(Map()->startMapName->text, Localize::GetText(Stage::GetData(c.first)->stageNameKey));
        EXPECT_EQ(Map()->endMapName->text, Localize::GetText(Stage::GetData(c.last)->stageNameKey));
        EXPECT_NE(Map()->endMapImage->sprite, nullptr);
        EXPECT_EQ(Map()->dotLabel[0]->text, std::to_string(c.first));
        EXPECT_EQ(ui->puzzleStart.stageLevel->text, "LEVEL " + std::to_string(c.cleared + 1));
        // The integer division rounds down to the start of the page: 39 / 20 * 20 + 20 = 40, and
        // 20 cleared gives 40 as well.
        EXPECT_EQ(ui->leftReward.nextLevel->text, "LEVEL " + std::to_string(c.cleared / 20 * 20 + 20));
    }
}

TEST_F(Home_Screen, AfterAClearTheStarsCountFromWhereTheBoxStoodAndOnlyThenTheButtonsAnswer) {
    // This first visit matters: it leaves 19 as the last count shown, which is where the next
    // visit has to begin.
    ClearedWith(4, 19, 0);
    OpenHome();
    EXPECT_EQ(ui->rightReward.starCount->text, "19 / 20");
    EXPECT_TRUE(home->isPlaying);
    // A 3-star clear: the counter stops at 20.
    ClearedWith(5, 20, 3);
    OpenHome();
    EXPECT_FALSE(home->isPlaying);
    // The box holds 20, so only one of the three stars fitted. Taking 3 from 20 would start at 17,
    // a value the player never saw at this point.
    EXPECT_EQ(ui->rightReward.starCount->text, "19 / 20") << "from 19, not from 17";
    Tap(ui->puzzleStart.button);
    Tap(ui->daily.button);
    EXPECT_FALSE(StartOpen()) << "dead while the stars are counted";
    EXPECT_FALSE(ui->daily.modal->gameObject().activeSelf());
    ASSERT_TRUE(StepUntil([&] { return ui->stageClearObj[2]->activeSelf(); }, 60));
    ASSERT_TRUE(StepUntil([&] { return home->isPlaying; }, 200));
    EXPECT_FALSE(ui->stageClearObj[2]->activeSelf());
    EXPECT_EQ(ui->rightReward.starCount->text, "20 / 20");
    EXPECT_FLOAT_EQ(ui->rightReward.starGauge->fillAmount, 1.f);
    EXPECT_TRUE(ui->rightReward.claimObj->activeSelf());
    // Set back to zero, so that the next visit does not count the same stars again.
    EXPECT_EQ(UserData::DataBank->clearStar, 0);
    EXPECT_FALSE(ui->levelUnlock->gameObject().activeSelf()) << "5 clears: no new area";
    Tap(ui->puzzleStart.button);
    EXPECT_TRUE(StartOpen());
}

TEST_F(Home_Screen, TheTwentiethClearAnnouncesTheNewAreaThenAsksForAReview) {
    ClearedWith(20, 6, 2);
    OpenHome();
    // The panel waits for the star count to finish, hence the generous frame limit.
    ASSERT_TRUE(StepUntil([&] { return ui->levelUnlock->gameObject().activeSelf(); }, 200));
    HomeLevelUnlock* panel = ui->levelUnlock.Get();
    EXPECT_EQ(panel->stageLevel->text, "LEVEL 21");
    EXPECT_EQ(panel->stageName->text, Localize::GetText(Stage::GetData(21)->stageNameKey));
    EXPECT_NE(panel->background->sprite, nullptr);
    EXPECT_FALSE(panel->close->interactable) << "held for 1.5 s";
    EXPECT_FALSE(ui->reviewModal->gameObject().activeSelf()) << "the area first";
    // 1.5 s are 90 frames; two more make sure the hold is over.
    Step(92);
    EXPECT_TRUE(panel->close->interactable);
    Tap(panel->close);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    WaitOpen(ui->reviewModal.Get());
    Tap(ui->reviewModal->reviewButton);
    // The fake device records the address instead of opening it, so the test can compare it with
    // the setting.
    ASSERT_EQ(save.device().openedUrls().size(), 1u);
    EXPECT_EQ(save.device().openedUrls()[0], eng::GameSettings().GetString(ReviewModal::kStoreSetting));
    EXPECT_TRUE(ui->reviewModal->gameObject().activeSelf()) << "the dialog stays open";
}

TEST_F(Home_Screen, ThirtyClearsAnnounceAreaThirtyOneAndNoReview) {
    ClearedWith(30, 3, 1);
    OpenHome();
    ASSERT_TRUE(StepUntil([&] { return ui->levelUnlock->gameObject().activeSelf(); }, 200));
    EXPECT_EQ(ui->levelUnlock->stageLevel->text, "LEVEL 31");
    Step(120);
    EXPECT_FALSE(ui->reviewModal->gameObject().activeSelf());
}

TEST_F(Home_Screen, TheDebugStageIsLocalAndHeldToTheLastStage) {
    UserData::debugMode = true;
    // One cleared stage puts the player at level 2, the value that bad input must leave in place.
    backend->SetCounter(GS2Data_MainStage::kClearCounter, 1);
    OpenHome();
    EXPECT_TRUE(ui->debug.inputField->gameObject().activeSelf());
    // The whole text has to be a number of at least 1; "12x" is refused rather than read as 12.
    for (const char* bad : {"abc", "0", "-3", "12x"}) {
        ui->debug.inputField->SetText(bad);
        EXPECT_EQ(ui->puzzleStart.stageLevel->text, "LEVEL 2") << bad;
    }
    ui->debug.inputField->SetText("35");
    EXPECT_EQ(ui->puzzleStart.stageLevel->text, "LEVEL 35");
    EXPECT_EQ(UserData::DataBank->clearStage, 34);
    // Level 35 means 34 stages cleared, and the page starts at 21, so 34 - 20 = 14 dots are
    // filled.
    EXPECT_EQ(ClearedDots(), 14);
    ui->debug.inputField->SetText("99999");
    EXPECT_EQ(ui->puzzleStart.stageLevel->text, "LEVEL 480");
    // Reads the counters from the backend again; they still say 1, because the typed stage changed
    // only the local record.
    backend->Run(GS2Data_MainStage::UpdateData());
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 1) << "nothing was sent to the backend";
    ui->debug.toggle->SetIsOn(true);
    EXPECT_TRUE(UserData::debugFrag);
    UserData::debugMode = false;
}

TEST_F(Home_Screen, InADebugRunTheDebugButtonOpensTheDebugWindowAboveTheOtherDialogs) {
    // Has to come before OpenHome, since the home screen looks for the registered window while it
    // is being set up.
    RegisterDebugModal();
    UserData::debugMode = true;
    OpenHome();
    auto* window = dynamic_cast<DebugModal*>(ui->debug.modal.Get());
    ASSERT_NE(window, nullptr) << "the home screen took up the registered window";
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(window->gameObject().parent(), Header()->lifeRecoveryModal->gameObject().parent());
    // Sibling indexes can be compared only under one parent, which the line above has made sure
    // of.
    EXPECT_GT(window->gameObject().SiblingIndex(), Header()->lifeRecoveryModal->gameObject().SiblingIndex())
        << "drawn and hit above the header's dialogs";

    Tap(ui->debug.button);
    WaitOpen(window);
    EXPECT_FALSE(window->scene) << "no puzzle to pause on the home screen";
    // Cleared first, so that a true value afterwards can only come from the tap.
    UserData::DataBank->clearRewardFrag = false;
    Tap(window->LeftRewardFrag);
    EXPECT_TRUE(UserData::DataBank->clearRewardFrag) << "its buttons answer over the home screen";
    Tap(window->closeButton);
    EXPECT_TRUE(StepUntil([&] { return Closed(window); }));
    UserData::debugMode = false;
}

TEST_F(Home_Screen, PlayWithoutALifeOpensTheRefillAndTheDebugGroupIsHiddenByDefault) {
    // Five lives are all a new player has, so none is left to start a stage with.
    for (int i = 0; i < 5; ++i) backend->Run(GS2Client::LifeConsume());
    backend->Run(GS2Data_Life::UpdateLifeData());
    UserData::debugMode = false;
    OpenHome();
    EXPECT_FALSE(ui->debug.button->gameObject().activeSelf());
    Tap(ui->puzzleStart.button);
    EXPECT_FALSE(StartOpen());
    EXPECT_TRUE(Header()->lifeRecoveryModal->gameObject().activeSelf());
    EXPECT_EQ(ui->puzzleStart.modal->lifeRecoveryModal.Get(),
              static_cast<ModalBase*>(Header()->lifeRecoveryModal.Get()))
        << "the start dialog refills through the header's dialog";
}

}  // namespace
