/*
 * Wins a stage on the puzzle screen with the backend client attached and follows the clear dialog
 * from its opening to its OK button. A test either calls Win, or plays first and swaps in its own
 * reward rows before it ends the stage by hand. Two waits split what follows: HasCleared marks the
 * end of the bookkeeping with the service, and ToTheEnd the end of the show. Counters and balances
 * are read from the service, so a clear or a reward given twice would show up there. Several tests
 * raise static UserData flags and lower them again before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PuzzleEndings.h"
#include "PuzzleScreenBackendFixture.h"
#include "backend/GS2Data_MainStage.h"
#include "foundation/support/Config.h"
#include "foundation/tables/Item.h"
#include "gamebackend/Operation.h"
#include "gamebackend/Result.h"
#include "platform/Resources.h"
#include "puzzle/dialogs/PuzzleClearModal.h"
#include "story/player/ADVScene.h"

namespace {

// Stage 1 on the real screen and the real backend client, won with a fixed score and stars on
// the last turn, so the clear turn bonus adds nothing. The scores sit between the star lines of
// stage 1 (its border is 52700: one star from 30%, two from 50%).
class Puzzle_ClearModal : public PuzzleScreenBackendFixture {
protected:
    // The score has to bear the star count asked for, because the assert after the loop compares
    // the gauge with it. On the border of 52700 the lines lie at 15810 and 26350, so 20000 goes
    // with one star and 35000 with two; with zero stars the gauge is not updated here at all. The
    // asserts need a function that returns void, so the dialog is handed back through the modal
    // member.
    void Win(int score, int stars) {
        Play();
        main->score = score;
        for (int i = 0; i < stars; ++i) main->UpdateStarGauge();
        ASSERT_EQ(main->starGauge.star, stars);
        modal = ui->puzzleClearModal->GetComponent<PuzzleClearModal>();
        ASSERT_NE(modal, nullptr);
        main->turnLimit = 0;
        MeetAllGoals(*main);
        ASSERT_TRUE(StepUntil([&] { return modal->gameObject().activeSelf(); }, 600));
    }
    // Until the OK button shows; false on a hang.
    bool ToTheEnd() {
        // The wait is capped at 1200 frames and returns its result, so the calling test can assert
        // on it and stop there.
        return StepUntil([&] { return modal->okButton->gameObject().activeSelf(); }, 1200);
    }
    // The row is the parent object of the score text, so this tells whether the whole row is up,
    // whatever the text holds.
    bool ScoreRowShown() const { return modal->scoreText->gameObject().parent()->activeSelf(); }
    // The data is fetched again before it is read, so the answer is the service's own count and
    // not one the client kept from the clear.
    int ClearCountOnTheService() {
        backend->Run(GS2Data_MainStage::UpdateData());
        return GS2Data_MainStage::GetClearStage();
    }
    // This is a running total, so a test takes it once beforehand and compares differences.
    uint64_t CountUps() const { return backend->service().CallCount(gamebackend::Operation::CountUp); }

    // Filled by Win, or by the tests that must reach the dialog before the stage is won.
    PuzzleClearModal* modal = nullptr;
};

TEST_F(Puzzle_ClearModal, RecordsTheClearOnceThenShowsStarsScoreAndNextLevel) {
    // Taken before the stage is played, so that calls made earlier do not count toward the two
    // expected below.
    const uint64_t countUpsBefore = CountUps();
    Win(35000, 2);
    EXPECT_FALSE(modal->okButton->gameObject().activeSelf()) << "OK waits for the end of the show";
    EXPECT_TRUE(modal->uiNormal->activeSelf());
    EXPECT_FALSE(modal->uiHell->activeSelf());

    // The client's own data may only be checked from here on, when the dialog reports its
    // bookkeeping as done.
    ASSERT_TRUE(StepUntil([&] { return modal->HasCleared(); }));
    EXPECT_FALSE(StandbyShown()) << "the overlay goes once the bookkeeping is done";
    EXPECT_EQ(UserData::DataBank->clearStage, 1);
    EXPECT_EQ(UserData::DataBank->clearStar, 2);
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 1);
    EXPECT_EQ(modal->animtor->GetInteger(modal->paramKey), PuzzleClearModal::kClearPose);

    // 2.5 s of nothing, then the fade, then the two-star picture and a second later the count-up.
    Step(140);
    // These 140 frames still lie inside the opening wait, so the canvas has not begun to fade in.
    EXPECT_EQ(modal->resaultCanvas->alpha, 0.f);
    ASSERT_TRUE(StepUntil([&] { return modal->resaultCanvas->alpha >= 1.f; }));
    // The pictures are indexed by star count minus one and only one of them shows: two stars light
    // index 1 and leave 0 and 2 dark.
    EXPECT_TRUE(modal->starGaugeObj[1]->activeSelf());
    EXPECT_FALSE(modal->starGaugeObj[0]->activeSelf());
    EXPECT_FALSE(modal->starGaugeObj[2]->activeSelf());
    EXPECT_FALSE(ScoreRowShown());
    ASSERT_TRUE(StepUntil([&] { return ScoreRowShown(); }));

    std::vector<int> shown;
    // Reads the text once a frame until it shows the full score. The empty check comes first
    // because back() must not be called on an empty vector, and the size limit ends the loop if
    // the score is never reached.
    while (shown.empty() || shown.back() != 35000) {
        shown.push_back(std::stoi(modal->scoreText->text));
        ASSERT_LT(shown.size(), 60u) << "the count-up never reached the score";
        Step();
    }
    // The loop stops at the first reading of 35000, so a size of 51 also says that the 50th
    // reading was not there yet. A step is 2% of 35000, which is 700, and 25 steps make the 17500
    // expected at index 24.
    ASSERT_EQ(shown.size(), 51u) << "one step a frame, the full score at the 51st";
    EXPECT_EQ(shown.front(), 700) << "2% of the score first";
    EXPECT_EQ(shown[24], 17500) << "halfway at the 25th step";
    // Neighbouring readings may be equal but must not fall.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i - 1], shown[i]);

    ASSERT_TRUE(ToTheEnd());
    EXPECT_EQ(modal->nextStageText->text, "NEXT LEVEL 2");
    EXPECT_TRUE(modal->nextStageText->gameObject().activeSelf());
    EXPECT_TRUE(modal->rewardUI->activeSelf());
    EXPECT_FALSE(modal->isEnding);
    EXPECT_TRUE(modal->animtor->gameObject().activeSelf());

    // The extra frames give a repeated count-up time to reach the service before the calls are
    // counted.
    Step(120);
    EXPECT_EQ(CountUps() - countUpsBefore, 2u) << "the clear and the star counter, once each";
    EXPECT_EQ(LogsWith("LimitCountUp : MainStageLimit1"), 1);
    EXPECT_EQ(ClearCountOnTheService(), 1);
    EXPECT_EQ(UserData::DataBank->clearStage, 1);
    EXPECT_EQ(UserData::GetNextStageID(), 2);
}

TEST_F(Puzzle_ClearModal, ANoStarClearShowsNoStarAndCountsRightAfterTheFade) {
    // No gauge update is made for zero stars, so the dialog opens with an empty gauge and a score
    // of 0.
    Win(0, 0);
    ASSERT_TRUE(StepUntil([&] { return modal->resaultCanvas->alpha >= 1.f; }));
    for (const auto& star : modal->starGaugeObj) EXPECT_FALSE(star->activeSelf());
    // Checked in the very frame the fade ends, without a further step; a wait for a star picture
    // would leave the row hidden here.
    EXPECT_TRUE(ScoreRowShown()) << "no one-second wait for a star";
    ASSERT_TRUE(ToTheEnd());
    EXPECT_EQ(modal->scoreText->text, "0");
}

TEST_F(Puzzle_ClearModal, AWonHellStageWearsTheHellDressingAndRaisesTheHellReward) {
    // The flag must be up before Win, which both plays the stage and waits for the dialog that
    // picks its dressing by it. The reward flag starts lowered so that its rise can only come from
    // this clear.
    UserData::hellStageFlag = true;
    UserData::hellRewardFlag = false;
    Win(20000, 1);
    EXPECT_TRUE(modal->uiHell->activeSelf());
    EXPECT_FALSE(modal->uiNormal->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return modal->HasCleared(); }));
    EXPECT_FALSE(UserData::hellStageFlag);
    EXPECT_TRUE(UserData::hellRewardFlag);
    EXPECT_TRUE(modal->uiHell->activeSelf()) << "the dressing stays after the flag was cleared";
    // The flag is static and would otherwise stay raised when this test is over.
    UserData::hellRewardFlag = false;
}

TEST_F(Puzzle_ClearModal, TheFirstRewardRowsFillTheSlotsAndAreGrantedOnce) {
    // The new player may already own some of these, so the grants are checked as differences.
    const int coinsBefore = static_cast<int>(backend->Balance("coin"));
    const int hammersBefore = static_cast<int>(backend->Balance("hammer"));
    // Win is not used here: the reward rows have to be replaced after the screen exists and before
    // the goals are met.
    Play();
    modal = ui->puzzleClearModal->GetComponent<PuzzleClearModal>();
    std::string askedKey;
    modal->rewardRows = [&](const std::string& key) {
        askedKey = key;
        // A row holds the item id, the amount shown and the name of the grant. Five rows meet
        // three slots, so the hammer and the last 30 coins must be neither shown nor granted; the
        // coins rise by 50 + 25 = 75.
        return std::vector<ClearRewardRow>{{2, 50, "Reward_coin50"},
                                           {2, 25, "Reward_coin25"},
                                           {1, 1, "Reward_life1"},
                                           {3, 1, "Reward_hammer1"},
                                           {2, 30, "Reward_coin30"}};
    };
    main->turnLimit = 0;
    MeetAllGoals(*main);
    ASSERT_TRUE(StepUntil([&] { return modal->HasCleared(); }));
    EXPECT_EQ(askedKey, Stage::GetData(1)->clearRewardKey) << "the key of the stage just played";
    ASSERT_EQ(modal->rewardItems.size(), 3u);
    const char* const values[] = {"x50", "x25", "x1"};
    for (size_t i = 0; i < 3; ++i) {
        ItemUI* item = modal->rewardItems[i].Get();
        EXPECT_TRUE(item->gameObject().activeSelf());
        EXPECT_FALSE(item->backImage->gameObject().activeSelf());
        EXPECT_EQ(item->value->text, values[i]);
        EXPECT_NE(item->image->sprite, nullptr);
    }
    EXPECT_EQ(modal->rewardItems[0]->name->text, Item::GetItemName(2));
    ASSERT_TRUE(ToTheEnd());
    // Leaves time for any further grant to arrive, so the balances also show that nothing came
    // twice.
    Step(60);
    EXPECT_EQ(backend->Balance("coin"), coinsBefore + 75) << "the first three rows only";
    EXPECT_EQ(backend->Balance("hammer"), hammersBefore);
}

TEST_F(Puzzle_ClearModal, TheRewardRowsPassTheServicesOwnBindingAndNothingMoreDoes) {
    // The shipped master data as it is: a free grant needs the counted clear that earns it.
    backend.reset();
    // With the stored login wiped, the next login creates a new player, as the assert on
    // SuccessNewUser confirms. That player's balances can then be compared as plain totals.
    UserData::DataBank->gs2UserID.clear();
    UserData::DataBank->gs2Passward.clear();
    backend.emplace(*world, latencyFrames, ":memory:", BackendSandbox::Grants::Earned);
    ASSERT_EQ(backend->Login(), LoginState::SuccessNewUser);
    Play();
    modal = ui->puzzleClearModal->GetComponent<PuzzleClearModal>();
    modal->rewardRows = [](const std::string&) {
        return std::vector<ClearRewardRow>{
            {2, 50, "Reward_coin50"}, {2, 30, "Reward_coin30"}, {3, 1, "Reward_hammer1"}};
    };
    main->turnLimit = 0;
    MeetAllGoals(*main);
    ASSERT_TRUE(StepUntil([&] { return modal->HasCleared(); }));
    ASSERT_TRUE(ToTheEnd());
    Step(60);
    // The two coin rows add up to 50 + 30 = 80 and the third row brings the hammer, so the one
    // counted clear carried all three grants.
    EXPECT_EQ(backend->Balance("coin"), 80);
    EXPECT_EQ(backend->Balance("hammer"), 1);
    EXPECT_EQ(log.ErrorsWith("was not granted"), 0);
    // Today's daily pick still comes; a fourth grant for the clear does not.
    std::vector<bool> granted;
    // The requests run one after the other, so the answers arrive in this order. Only the first is
    // granted, which takes the coins from 80 to 105.
    for (const char* rate : {"Reward_coin25", "Reward_coin30"})
        backend->Run(GS2Client::AddReward([&](bool ok) { granted.push_back(ok); }, rate, 1));
    EXPECT_EQ(granted, (std::vector<bool>{true, false}));
    EXPECT_EQ(backend->Balance("coin"), 105);
}

TEST_F(Puzzle_ClearModal, ACountUpThatFailedGrantsNothingAndTheNextLevelStays) {
    const int coinsBefore = static_cast<int>(backend->Balance("coin"));
    // Set up before the stage is played, so the first count-up from here on, the one for the
    // clear, is the call that fails.
    backend->service().FailNthCall(gamebackend::Operation::CountUp, 1, gamebackend::ErrorKind::Unavailable);
    Play();
    modal = ui->puzzleClearModal->GetComponent<PuzzleClearModal>();
    int asked = 0;
    modal->rewardRows = [&](const std::string&) {
        ++asked;
        return std::vector<ClearRewardRow>{{2, 50, "Reward_coin50"}};
    };
    main->turnLimit = 0;
    MeetAllGoals(*main);
    // HasCleared turns true after a failure as well, so the dialog does not hang and its show
    // still runs to the OK button.
    ASSERT_TRUE(StepUntil([&] { return modal->HasCleared(); }));
    EXPECT_FALSE(StandbyShown());
    // The rows are not even asked for when the clear was not counted, which is why the first slot
    // stays hidden and the coins stay as they were.
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(modal->rewardItems[0]->gameObject().activeSelf());
    EXPECT_EQ(log.ErrorsWith("no clear reward is granted"), 1);
    ASSERT_TRUE(ToTheEnd());
    EXPECT_EQ(modal->nextStageText->text, "NEXT LEVEL 1");
    EXPECT_FALSE(modal->isEnding);
    EXPECT_EQ(backend->Balance("coin"), coinsBefore);
}

TEST_F(Puzzle_ClearModal, TheLastStageHidesTheCharacterAndTheNextLevel) {
    // The counter starts one short of the last stage, so this single clear brings it up to
    // STAGE_RELEASE.
    backend->SetCounter(GS2Data_MainStage::kClearCounter, Config::STAGE_RELEASE - 1);
    Win(50000, 2);
    ASSERT_TRUE(StepUntil([&] { return modal->HasCleared(); }));
    EXPECT_TRUE(modal->isEnding);
    EXPECT_TRUE(UserData::ending);
    EXPECT_FALSE(modal->animtor->gameObject().activeSelf());
    ASSERT_TRUE(ToTheEnd());
    EXPECT_FALSE(modal->nextStageText->gameObject().activeSelf());
    // Lowered by hand because the flag is static and outlives the test.
    UserData::ending = false;
}

// The shipped last stage, its own board and row: its clear plays the ending, then home.
TEST_F(Puzzle_ClearModal, TheClearOfTheShippedLastStageGoesToTheEndingStory) {
    backend->SetCounter(GS2Data_MainStage::kClearCounter, Config::STAGE_RELEASE - 1);
    Open(Config::STAGE_RELEASE);
    ASSERT_EQ(main->stageID, 480);
    // Open does not wait for the board by itself, so the test waits until play has begun and the
    // board is ready before it forces the win.
    ASSERT_TRUE(
        StepUntil([&] { return scene->gameState == GameState::PLAY && main->CheckPuzzleState(PuzzleState::READY); }));
    modal = ui->puzzleClearModal->GetComponent<PuzzleClearModal>();
    ASSERT_NE(modal, nullptr);
    main->turnLimit = 0;
    MeetAllGoals(*main);
    ASSERT_TRUE(StepUntil([&] { return modal->gameObject().activeSelf(); }, 600));
    ASSERT_TRUE(StepUntil([&] { return modal->HasCleared(); }));
    // The count stood at 479 and this clear makes it 480.
    EXPECT_EQ(GS2Data_MainStage::GetClearStage(), 480);
    EXPECT_TRUE(modal->isEnding);
    ASSERT_TRUE(ToTheEnd());

    // The story screen is registered before the button is pressed, because the press switches to
    // it.
    RegisterADVScene();
    modal->OnOkButton();
    EXPECT_EQ(manager->currentSceneName, SceneName::ADV);
    EXPECT_EQ(manager->nextSceneName, SceneName::HOME);
    // The world is not stepped after the press. A story screen is built by hand instead and asked
    // which story it would choose in this state, and the text of that story must exist among the
    // resources.
    eng::Object* story = world->CreateObject("ADVScene");
    EXPECT_EQ(story->AddComponent<ADVScene>()->ChooseStory(), ADVScene::kEndingStory);
    EXPECT_TRUE(eng::LoadText(std::string("ADVData/") + ADVScene::kEndingStory + ".txt").has_value());
    UserData::ending = false;
}

}  // namespace
