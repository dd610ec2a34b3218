/*
 * Loses a stage on the puzzle screen and checks what the game over dialog then offers: a continue
 * paid in coins, a look at the board, or giving up for a life. Lose brings the board to its end
 * and waits for the dialog, after which the tests press its buttons and compare the balances and
 * lives held by the service. The replay dialog is replaced by an empty one, so its becoming active
 * is the sign that the dialog has moved on. Tests that need several cases, or another latency,
 * tear the fixture down and set it up again on a new world.
 */
#include <gtest/gtest.h>

#include "PuzzleEndings.h"
#include "PuzzleScreenBackendFixture.h"
#include "backend/GS2Data_Coin.h"
#include "gamebackend/Operation.h"
#include "puzzle/dialogs/PuzzleGameOverModal.h"

namespace {

using gamebackend::ErrorKind;
using gamebackend::Operation;

// A start dialog stand-in: only whether it was opened.
struct ReplayDialog : ModalBase {};

class Puzzle_GameOverModal : public PuzzleScreenBackendFixture {
protected:
    void SetUp() override {
        PuzzleScreenBackendFixture::SetUp();
        replayObj = ShellUi::Node(*world, nullptr, "ReplayDialog", {0, 0}, {100, 100});
        replay = replayObj->AddComponent<ReplayDialog>();
        replayObj->SetActive(false);
    }
    // Plays stage 1 and runs out of turns (or into a fatal deadlock) until the dialog is up.
    void Lose(PuzzleState ending = PuzzleState::FAILED) {
        // A stage is started only when there is no scene yet. After a continue the next call loses
        // the same game again, which is how the rounds reach the higher prices.
        if (!scene) Play();
        modal = ui->puzzleGameOverModal->GetComponent<PuzzleGameOverModal>();
        ASSERT_NE(modal, nullptr) << "the real dialog replaces the stand-in";
        modal->puzzleStartModal = eng::HandleOf<ModalBase>(replay);
        if (ending == PuzzleState::FAILED) {
            main->turnLimit = 0;
        } else {
            LeaveNoMove(*main);
        }
        // One frame is enough for the board to notice its end; the state is checked before the
        // dialog comes up.
        Step();
        ASSERT_EQ(main->puzzleState, ending);
        ASSERT_TRUE(StepUntil([&] { return modal->gameObject().activeSelf(); }, 60));
        Step(8);  // the open animation
    }
    eng::Text* Label(const eng::Handle<eng::Button>& b) const {
        return b->gameObject().Find("Label")->GetComponent<eng::Text>();
    }
    // Calls the handler directly, but only for a button that is active and interactable, so a
    // press on a disabled button does nothing. The tests rely on that when they press again after
    // a choice was made.
    void Tap(const eng::Handle<eng::Button>& b) {
        if (b->IsInteractable() && b->gameObject().activeInHierarchy()) b->onClick.Invoke();
    }
    // Counts calls and not successes: a withdrawal that the service refuses is included.
    int64_t Withdrawals() const { return backend->service().CallCount(Operation::Withdraw); }
    // Returns the index of the visible price text, or -1 when none shows. The loop goes on after a
    // hit, so a second visible text fails the check.
    int ShownPriceStep() const {
        int shown = -1;
        for (int i = 0; i < PuzzleGameOverModal::CONTINUE_MAX; ++i)
            if (Shown(modal->continueTextObj[static_cast<size_t>(i)])) {
                EXPECT_EQ(shown, -1) << "exactly one price text";
                shown = i;
            }
        return shown;
    }

    PuzzleGameOverModal* modal = nullptr;
    eng::Object* replayObj = nullptr;
    ReplayDialog* replay = nullptr;
};

TEST_F(Puzzle_GameOverModal, EachContinueCostsMoreAddsFiveTurnsAndResumesPlay) {
    // Six grants of 50 make 300 coins, just enough for the first two continues at 100 and 200.
    backend->Grant("Reward_coin50", 6);
    ASSERT_EQ(backend->Balance("coin"), 300);
    Lose();
    EXPECT_EQ(LogsWith("コンテニュー費用 100"), 1);
    EXPECT_EQ(modal->coinHaveText->text, "300");
    EXPECT_EQ(Label(modal->continueButton)->text, "Continue");
    EXPECT_EQ(ShownPriceStep(), 0);
    EXPECT_FALSE(Shown(modal->notReturnGameTextObj));
    EXPECT_TRUE(Shown(modal->uiNormal));
    EXPECT_FALSE(Shown(modal->uiHell));

    struct Round {
        int price;
        int left;
        int step;
    };
    // The first round uses the dialog opened above, the second loses again. The balance goes from
    // 300 to 200 and then to 0.
    for (Round r : {Round{100, 200, 0}, Round{200, 0, 1}}) {
        SCOPED_TRACE(r.price);
        if (r.price > 100) Lose();
        EXPECT_EQ(ShownPriceStep(), r.step);
        EXPECT_EQ(modal->GetContinueCoin(), r.price);
        Tap(modal->continueButton);
        EXPECT_TRUE(StandbyShown()) << "the withdrawal runs under the standby overlay";
        // The button is off while the withdrawal runs, so a second press cannot start another one.
        EXPECT_FALSE(modal->continueButton->interactable);
        ASSERT_TRUE(StepUntil([&] { return !StandbyShown(); }, 120));
        EXPECT_EQ(backend->Balance("coin"), r.left);
        // The turns had run out, so the limit is now exactly the number added.
        EXPECT_EQ(main->turnLimit, Config::RETURN_GAME_ADD_TURN);
        EXPECT_EQ(ui->turnText->text, "5");
        EXPECT_EQ(scene->gameState, GameState::PLAY);
        EXPECT_EQ(main->puzzleState, PuzzleState::NONE) << "the game over is not reported again";
        ASSERT_TRUE(StepUntil([&] { return !modal->gameObject().activeSelf(); }, 20)) << "the dialog closes";
        // The board has to be ready again before the next round can run it out of turns.
        ASSERT_TRUE(StepUntil([&] { return main->CheckPuzzleState(PuzzleState::READY); }, 120));
        EXPECT_EQ(scene->gameState, GameState::PLAY);
    }
    EXPECT_EQ(modal->continueCount, 2);
    EXPECT_EQ(LogsWith("continueItem配置完了"), 1) << "the second continue brings a rocket";
    EXPECT_EQ(LogsWith("復帰処理終了"), 2);

    // Out of coins now: the third offer (300) reads "Shop" and spends nothing.
    Lose();
    // Index 2 is the third price. The balance is 0, so the button must lead away from a
    // withdrawal.
    EXPECT_EQ(ShownPriceStep(), 2);
    EXPECT_EQ(Label(modal->continueButton)->text, "Shop");
    const int64_t before = Withdrawals();
    Tap(modal->continueButton);
    Step(30);
    EXPECT_EQ(Withdrawals(), before);
    EXPECT_EQ(main->turnLimit, 0);
    EXPECT_EQ(scene->gameState, GameState::GAMEOVER);
}

TEST_F(Puzzle_GameOverModal, ShortCoinsOrARefusedWithdrawalGiveNothing) {
    struct Case {
        const char* name;
        int coins50;
        bool refuse;
        int64_t withdrawals;
        int64_t left;
    };
    // With 50 coins the price of 100 is out of reach and no withdrawal is sent. With 100 coins one
    // call goes out, the service refuses it, and the 100 stay.
    for (Case c : {Case{"fifty coins", 1, false, 0, 50}, Case{"refused", 2, true, 1, 100}}) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once for this test, so each case first ends the
        // running fixture. The scene pointer must be cleared as well, because Lose would otherwise
        // take the old scene for the current one and start no stage.
        TearDown();
        world = std::make_unique<eng::World>();
        scene = nullptr;
        SetUp();
        backend->Grant("Reward_coin50", c.coins50);
        Lose();
        // Armed just before the press, so the withdrawal that the press sends is the one refused.
        if (c.refuse) backend->service().FailNthCall(Operation::Withdraw, 1, ErrorKind::Internal);
        const int64_t before = Withdrawals();
        Tap(modal->continueButton);
        Step(60);
        EXPECT_EQ(Withdrawals() - before, c.withdrawals);
        EXPECT_EQ(backend->Balance("coin"), c.left);
        EXPECT_EQ(main->turnLimit, 0);
        EXPECT_EQ(modal->continueCount, 0);
        EXPECT_EQ(scene->gameState, GameState::GAMEOVER);
        EXPECT_TRUE(modal->gameObject().activeSelf()) << "the dialog stays";
        EXPECT_FALSE(StandbyShown());
        EXPECT_TRUE(modal->continueButton->interactable) << "the buttons are on again";
        EXPECT_TRUE(modal->cancelButton->interactable);
        // No continue was counted, so the price has not risen.
        EXPECT_EQ(modal->GetContinueCoin(), 100);
    }
}

TEST_F(Puzzle_GameOverModal, NoContinueAfterAFatalDeadlockOrInHell) {
    struct Case {
        const char* name;
        PuzzleState ending;
        bool hell;
    };
    for (Case c : {Case{"fatal deadlock", PuzzleState::FAILED_FATAL, false}, Case{"hell", PuzzleState::FAILED, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        world = std::make_unique<eng::World>();
        scene = nullptr;
        SetUp();
        // The 200 coins would pay for a first continue, so a missing offer cannot be put down to
        // the balance.
        backend->Grant("Reward_coin50", 4);
        // Set after SetUp and before Lose, which starts the stage and needs the flag in place.
        UserData::hellStageFlag = c.hell;
        Lose(c.ending);
        ASSERT_TRUE(StepUntil([&] { return replayObj->activeSelf(); }, 60)) << "the start dialog opens by itself";
        EXPECT_FALSE(modal->isReturnGame);
        EXPECT_FALSE(modal->continueButton->gameObject().activeSelf());
        EXPECT_TRUE(Shown(modal->notReturnGameTextObj));
        EXPECT_EQ(ShownPriceStep(), -1);
        EXPECT_EQ(Shown(modal->uiHell), c.hell);
        EXPECT_EQ(Shown(modal->uiNormal), !c.hell);
        EXPECT_FALSE(modal->checkBoardButton->interactable);
        EXPECT_FALSE(modal->cancelButton->interactable);
        // A new player has five lives and the loss has already taken one, without any press.
        EXPECT_EQ(backend->Lives(), 4);
        // A tap on the give-up costs nothing more; no coin is ever spent.
        modal->SelectNotContinue();
        Tap(modal->cancelButton);
        Step(30);
        EXPECT_EQ(backend->Lives(), 4);
        EXPECT_EQ(backend->Balance("coin"), 200);
    }
}

TEST_F(Puzzle_GameOverModal, GivingUpCostsOneLifeAwaitedBeforeTheReplayDialog) {
    TearDown();
    world = std::make_unique<eng::World>();
    // The latency must be in place before SetUp. Six frames per call leave a gap in which the
    // overlay is up and the replay dialog still closed.
    latencyFrames = 6;
    SetUp();
    Lose();
    ASSERT_EQ(backend->Lives(), 5);
    Tap(modal->cancelButton);
    EXPECT_TRUE(StandbyShown());
    EXPECT_FALSE(replayObj->activeSelf()) << "not before the life is spent";
    EXPECT_FALSE(modal->continueButton->interactable);
    EXPECT_FALSE(modal->checkBoardButton->interactable);
    ASSERT_TRUE(StepUntil([&] { return replayObj->activeSelf(); }, 60));
    EXPECT_FALSE(StandbyShown());
    EXPECT_EQ(GS2Data_Life::Current()->lifeData->value, 4) << "the cache has the spent life when the dialog opens";
    EXPECT_FALSE(GS2Data_Life::Current()->stagePlaying) << "quitting now costs no second life";
    // The life is already spent, so both a second press and a direct call must leave the count at
    // 4.
    Tap(modal->cancelButton);
    modal->SelectNotContinue();
    Step(30);
    EXPECT_EQ(backend->Lives(), 4);
}

TEST_F(Puzzle_GameOverModal, TheBoardViewTogglesUntilAGiveUp) {
    Lose();
    eng::Text* label = Label(modal->checkBoardButton);
    EXPECT_EQ(label->text, "Check the board");
    // Two rounds show that going back restores the dialog fully and the view can be opened again.
    for (int i = 0; i < 2; ++i) {
        Tap(modal->checkBoardButton);
        EXPECT_FALSE(modal->windowObj->activeSelf());
        EXPECT_FLOAT_EQ(modal->windowImage->color.a, 0.f);
        EXPECT_EQ(label->text, "Back");
        // The button must stay reachable while the window is hidden, since it is the only way back
        // used here.
        EXPECT_TRUE(modal->checkBoardButton->gameObject().activeInHierarchy());
        Tap(modal->checkBoardButton);
        EXPECT_TRUE(modal->windowObj->activeSelf());
        EXPECT_FLOAT_EQ(modal->windowImage->color.a, 0.8f);
        EXPECT_EQ(label->text, "Check the board");
    }
    // Giving up comes first, so the press that follows must no longer hide the window.
    Tap(modal->cancelButton);
    Tap(modal->checkBoardButton);
    EXPECT_TRUE(modal->windowObj->activeSelf()) << "no board view after a give-up";
}

}  // namespace
