#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FlowSupport.h"
#include "app/GameApp.h"
#include "platform/Json.h"

namespace {

using namespace flow;
using namespace flow::road;

// From the title to the take-over choice of a new player.
void UpToTheChoice(Device& device) {
    device.Run(kTitleTap - 1);
    ASSERT_EQ(device.Scene(), "TITLE");
    device.Tap(kTitleTap, 540, 960);
    device.Run(kChoiceUp);
    ASSERT_EQ(device.Scene(), "LOGIN");
    ASSERT_TRUE(device.Shown("EntryPanel"));
    ASSERT_FALSE(device.Shown("InfoPanel"));
    // The terms of a first start lie over the choice until both items are read and accepted;
    // once accepted they do not come again.
    if (!device.Shown("BegginingModal")) return;
    device.Tap(kChoiceUp + 1, "TermsItem");
    device.Tap(kChoiceUp + 5, "PrivacyItem");
    device.Tap(kChoiceUp + 9, "AcceptButton");
}

// A new account through the choice, up to its id and password on the screen.
void UpToTheNewAccount(Device& device) {
    UpToTheChoice(device);
    device.Tap(kChoiceReady, "btn2");
    device.Run(kInfoUp);
    ASSERT_EQ(device.Scene(), "LOGIN");
    ASSERT_TRUE(device.Shown("InfoPanel"));
    ASSERT_TRUE(device.Dump()["player"].value("agreements", false)) << "the login waited for the terms";
}

TEST(Flows_Login, ANewPlayerGetsAnAccountSeesItAndPlaysTheStoryThenTheFirstStageAndLaterLogsInWithIt) {
    Device device;
    UpToTheNewAccount(device);
    EXPECT_EQ(device.TextOf("message"), "新規登録完了");
    const std::string id = device.Player("gs2UserID");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(device.TextOf("userIDText"), id);
    EXPECT_FALSE(device.TextOf("userPassText").empty());
    EXPECT_EQ(device.Player("gs2Passward"), "***") << "stored, and masked in the dump";
    EXPECT_FALSE(device.NewPlayer());

    device.Tap(kInfoUp + 1, "okButton");
    device.Run(kStoryUp);
    ASSERT_EQ(device.Scene(), "ADV") << "a new account plays the first story";
    device.Tap(kStoryUp + 1, "SkipButton");
    device.Run(kPuzzleUp);
    EXPECT_EQ(device.Scene(), "PUZZLE") << "and then the first stage";
    // Every replay makes its own account: the one this run stored.
    const std::string stored = device.Player("gs2UserID");
    ASSERT_FALSE(stored.empty());

    device.Restart();
    device.Tap(kTitleTap, 540, 960);
    device.Run(kChoiceUp + 200);
    EXPECT_EQ(device.Scene(), "HOME") << "a returning player goes home, with no choice and no story";
    EXPECT_EQ(device.Player("gs2UserID"), stored) << "the stored account, not a new one";
}

TEST(Flows_Login, ATakeOverWithAWrongPasswordFailsAndTheRightOneTakesTheAccountOver) {
    TempDir shared;
    const std::string backend = shared / "backend.sqlite";
    Device first(backend);
    UpToTheNewAccount(first);
    const std::string id = first.TextOf("userIDText");
    const std::string password = first.TextOf("userPassText");
    ASSERT_FALSE(id.empty());
    ASSERT_FALSE(password.empty());

    Device second(backend);
    UpToTheChoice(second);
    second.Type(kChoiceReady, "userID", id);
    second.Type(kChoiceReady + 10, "userPass", password + "0");
    second.Tap(kChoiceReady + 20, "btn1");
    second.Run(kChoiceReady + 100);
    EXPECT_EQ(second.Scene(), "LOGIN");
    EXPECT_EQ(second.TextOf("message"), "ログイン失敗");
    EXPECT_EQ(second.Player("gs2UserID"), "") << "a refused pair never becomes the record's";
    second.Run(kChoiceReady + 300);
    EXPECT_EQ(second.Scene(), "TITLE");
    EXPECT_TRUE(second.NewPlayer()) << "the choice comes again";
    EXPECT_EQ(second.Player("gs2UserID"), "");

    second.Restart();
    UpToTheChoice(second);
    EXPECT_FALSE(second.Shown("BegginingModal")) << "the terms were accepted at the first start";
    EXPECT_EQ(second.Dump()["player"].value("agreements", false), true);
    second.Type(kChoiceReady, "userID", id);
    second.Type(kChoiceReady + 10, "userPass", password);
    second.Tap(kChoiceReady + 20, "btn1");
    second.Run(kChoiceReady + 300);
    EXPECT_EQ(second.Scene(), "HOME") << "a taken-over account is a returning player";
    EXPECT_EQ(second.Player("gs2UserID"), id);
    EXPECT_FALSE(second.NewPlayer());
}

TEST(Flows_Login, ANewPlayerClearsTheFirstStageAndHomeOffersTheSecond) {
    Device device;
    UpToTheNewAccount(device);
    device.Tap(kInfoUp + 1, "okButton");
    device.Run(kStoryUp);
    device.Tap(kStoryUp + 1, "SkipButton");
    // The board takes touches once its set-up, the fade and the help-item step are over.
    int frame = kPuzzleUp + 200;
    device.Run(frame);
    ASSERT_EQ(device.Scene(), "PUZZLE");

    // Moves read from the board, red lines first (stage 1 wants red blocks), one a turn, until
    // the goals are met: each move gets the frames a turn and its cascades need.
    bool cleared = false;
    for (int move = 0; move < 20 && !cleared; ++move) {
        const eng::Json& puzzle = device.Dump()["puzzle"];
        ASSERT_EQ(puzzle.value("gameState", ""), "PLAY") << "at frame " << frame;
        ASSERT_EQ(puzzle.value("puzzleState", ""), "READY") << "at frame " << frame;
        auto swap = FindMatchingSwap(ReadBoard(puzzle), 1);
        ASSERT_TRUE(swap) << "the board has a move";
        device.Swipe(frame + 1, swap->first, swap->second);
        frame += 420;
        device.Run(frame);
        cleared = device.Dump()["puzzle"].value("gameState", "") == "CLEAR";
    }
    ASSERT_TRUE(cleared) << "stage 1 is cleared within its turns";

    // The turn bonus, then the clear dialog and its score count-up.
    device.Run(frame + 900);
    ASSERT_TRUE(device.Shown("OkButton")) << "the clear dialog ends with its OK";
    EXPECT_EQ(device.Dump()["backend"].value("clearStage", 0), 1) << "the backend counted the clear";
    device.Tap(frame + 901, "OkButton");
    device.Run(frame + 1300);
    EXPECT_EQ(device.Scene(), "HOME");
    EXPECT_EQ(device.Dump()["backend"].value("nextStage", 0), 2);
}

}  // namespace
