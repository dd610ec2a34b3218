/*
 * Plays the game from the title to the home screen on a scripted Device and checks what the player
 * sees there. Input carries absolute frame numbers and Run goes up to a frame, so steps are placed
 * relative to the last frame reached. One test wins stage 1, follows its rewards into the wallet
 * and header, then opens stage 2 and gives it up; the other restarts the Device and checks that
 * the mute settings survive.
 */
#include <gtest/gtest.h>

#include <string>

#include "FlowSupport.h"
#include "app/GameApp.h"
#include "platform/Json.h"

namespace {

using namespace flow;
using namespace flow::road;

// A missing parent, child list or child gives an empty string, so an absent object fails a
// comparison with the expected text instead of crashing the test.
std::string ChildText(const Device& device, const std::string& parent, const std::string& child) {
    const eng::Json* o = FindObject(device.Dump()["objects"], parent);
    const eng::Json* c = o && o->contains("children") ? FindObject((*o)["children"], child) : nullptr;
    return c ? c->value("text", "") : "";
}

// Plays the stage on the screen with moves read from the board until it is won; the frame after.
int PlayToTheClear(Device& device, int frame) {
    for (int move = 0; move < 20; ++move) {
        const eng::Json& puzzle = device.Dump()["puzzle"];
        // The checks here are non-fatal because gtest's ASSERT macros need a function returning
        // void; a missing move therefore needs its own return below.
        EXPECT_EQ(puzzle.value("puzzleState", ""), "READY") << "at frame " << frame;
        auto swap = FindMatchingSwap(ReadBoard(puzzle), 1);
        EXPECT_TRUE(swap) << "the board has a move";
        if (!swap) return frame;
        device.Swipe(frame + 1, swap->first, swap->second);
        // The swipe starts one frame after the last stop, and the rest of the 420 frames lets the
        // turn and its cascades settle before the state is read.
        frame += 420;
        device.Run(frame);
        if (device.Dump()["puzzle"].value("gameState", "") == "CLEAR") return frame;
    }
    ADD_FAILURE() << "the stage was not won within its turns";
    return frame;
}

TEST(Flows_Home, ANewPlayerClearsStageOneComesHomeToTheRewardsAndGoesOnToStageTwoAndBack) {
    Device device;
    device.Run(kTitleTap - 1);
    device.Tap(kTitleTap, 540, 960);
    device.Run(kChoiceUp);
    ASSERT_TRUE(device.Shown("BegginingModal")) << "the terms come first at a first start";
    device.Tap(kChoiceUp + 1, "TermsItem");
    device.Tap(kChoiceUp + 5, "PrivacyItem");
    device.Tap(kChoiceUp + 9, "AcceptButton");
    device.Tap(kChoiceReady, "btn2");
    device.Run(kInfoUp);
    device.Tap(kInfoUp + 1, "okButton");
    device.Run(kStoryUp);
    device.Tap(kStoryUp + 1, "SkipButton");
    int frame = kPuzzleUp + 200;
    device.Run(frame);
    ASSERT_EQ(device.Scene(), "PUZZLE");
    frame = PlayToTheClear(device, frame);
    // PlayToTheClear returns a frame even when it gives up, so this fatal check keeps the rest of
    // the test from running on an unfinished stage.
    ASSERT_EQ(device.Dump()["puzzle"].value("gameState", ""), "CLEAR");

    // The clear dialog shows stage 1's rewards: 30 coins and a mallet.
    device.Run(frame + 900);
    ASSERT_TRUE(device.Shown("OkButton"));
    EXPECT_EQ(ChildText(device, "RewardItem1", "Value"), "x30");
    EXPECT_EQ(ChildText(device, "RewardItem2", "Value"), "x1");
    // The star count depends on how the moves went, so it is read from the backend here and
    // compared with the header later, not written as a fixed number.
    const int stars = device.Dump()["backend"].value("clearStar", -1);
    device.Tap(frame + 901, "OkButton");
    // Home, after the cover and the star count.
    frame += 1500;
    device.Run(frame);
    ASSERT_EQ(device.Scene(), "HOME");
    const eng::Json& backend = device.Dump()["backend"];
    EXPECT_EQ(backend.value("coin", -1), 30) << "the clear's coins are in the wallet";
    EXPECT_EQ(backend["items"].value("hammer", -1), 1);
    EXPECT_EQ(device.TextOf("CoinCount"), "30") << "the header shows them";
    EXPECT_EQ(device.TextOf("LifeCount"), "5");
    EXPECT_EQ(device.TextOf("LifeNextTime"), "MAX");
    EXPECT_EQ(device.TextOf("StageLevel"), "LEVEL 2");
    EXPECT_EQ(device.TextOf("StarCount"), std::to_string(stars) + " / 20") << "the stars were counted in";
    EXPECT_EQ(ChildText(device, "Dot1", "Number"), "1");
    // The default of -1 makes a missing key fail, since only a stored 0 passes.
    EXPECT_EQ(device.Dump()["player"].value("clearStar", -1), 0) << "the clear's stars were shown";

    // Home to stage 2 through the start dialog, then back through the settings' give-up.
    device.Tap(frame + 1, "StartButton");
    device.Run(frame + 40);
    ASSERT_TRUE(device.Shown("PuzzleStartModal"));
    EXPECT_EQ(device.TextOf("LevelText"), "LEVEL 2");
    device.Tap(frame + 41, "PlayButton");
    frame += 500;
    device.Run(frame);
    ASSERT_EQ(device.Scene(), "PUZZLE");
    EXPECT_EQ(device.Dump()["puzzle"].value("stageID", 0), 2);
    device.Tap(frame + 1, "SettingButton");
    device.Run(frame + 40);
    ASSERT_TRUE(device.Shown("HomeButtonRow")) << "the settings in their puzzle form";
    EXPECT_FALSE(device.Shown("PlayerName"));
    // The spelling is the one the dump is compared with, so it has to change together with the
    // game's own state name.
    EXPECT_EQ(device.Dump()["puzzle"].value("gameState", ""), "POUSE");
    device.Tap(frame + 41, "HomeButton");
    device.Run(frame + 80);
    ASSERT_TRUE(device.Shown("ConfirmModal"));
    device.Tap(frame + 81, "YesButton");
    frame += 400;
    device.Run(frame);
    EXPECT_EQ(device.Scene(), "HOME");
    EXPECT_EQ(device.TextOf("LifeCount"), "4") << "the give-up cost a life";
    // Giving up clears nothing, so the level on offer stays at 2 while the lives go from 5 to 4.
    EXPECT_EQ(device.TextOf("StageLevel"), "LEVEL 2");
}

TEST(Flows_Home, TheMutesHoldAcrossARestart) {
    Device device;
    // Straight onto the home screen; the settings from the header.
    device.Run(kTitleTap - 1);
    device.Tap(kTitleTap, 540, 960);
    device.Run(kChoiceUp);
    device.Tap(kChoiceUp + 1, "TermsItem");
    device.Tap(kChoiceUp + 5, "PrivacyItem");
    device.Tap(kChoiceUp + 9, "AcceptButton");
    device.Tap(kChoiceReady, "btn2");
    device.Run(kInfoUp);
    device.Tap(kInfoUp + 1, "okButton");
    device.Run(kStoryUp);
    // A returning start goes home.
    device.Restart();
    // Frame numbers start over after a restart, so the same title frame is used again.
    device.Tap(kTitleTap, 540, 960);
    device.Run(kChoiceUp + 200);
    ASSERT_EQ(device.Scene(), "HOME");
    EXPECT_FALSE(device.Shown("BegginingModal")) << "no terms after the first start";
    device.Tap(kChoiceUp + 201, "SettingButton");
    device.Run(kChoiceUp + 240);
    ASSERT_TRUE(device.Shown("PlayerName")) << "the settings in their home form";
    device.Tap(kChoiceUp + 241, "SEButton");
    device.Tap(kChoiceUp + 245, "BGMButton");
    device.Run(kChoiceUp + 260);
    // The default is false, so a flag missing from the dump fails just like one that was not set.
    EXPECT_TRUE(device.Dump()["player"].value("muteSE", false));
    EXPECT_TRUE(device.Dump()["player"].value("muteBGM", false));
    device.Restart();
    // Stopping one frame before the title tap checks the flags before this start has had any
    // input.
    device.Run(kTitleTap - 1);
    EXPECT_TRUE(device.Dump()["player"].value("muteSE", false)) << "read back from the save file";
    EXPECT_TRUE(device.Dump()["player"].value("muteBGM", false));
}

}  // namespace
