/*
 * Plays a fresh device from launch to the first stage in one run, with each step placed on an
 * absolute frame number. Run brings the device up to a frame and Tap names the frame its touch
 * belongs to, so the steps must stay in rising order and a tap's frame must still lie ahead when
 * it is given.
 */
#include <gtest/gtest.h>

#include <string>

#include "FlowSupport.h"

namespace {

using namespace flow;
using namespace flow::road;

// The first story's title card has gone and its first line is up.
constexpr int kFirstLine = 1700;
constexpr int kTapEvery = 30;

TEST(Flows_Story, ANewPlayerTapsThroughTheFirstStoryAndReachesTheFirstStage) {
    Device device;
    device.Run(kTitleTap - 1);
    device.Tap(kTitleTap, 540, 960);
    device.Run(kChoiceUp);
    ASSERT_EQ(device.Scene(), "LOGIN");
    device.Tap(kChoiceUp + 1, "TermsItem");
    device.Tap(kChoiceUp + 5, "PrivacyItem");
    device.Tap(kChoiceUp + 9, "AcceptButton");
    device.Tap(kChoiceReady, "btn2");
    device.Run(kInfoUp);
    device.Tap(kInfoUp + 1, "okButton");

    device.Run(kFirstLine);
    ASSERT_EQ(device.Scene(), "ADV") << "a new account plays the first story";
    EXPECT_FALSE(device.TextOf("Text").empty()) << "its first line is typed";
    EXPECT_TRUE(device.Shown("SkipButton"));
    EXPECT_FALSE(device.Shown("Chara1")) << "nobody on stage before the first line is read";

    // A tap a second lets every line finish typing and go on.
    for (int frame = kFirstLine + 1; frame < kFirstLine + 1200; frame += kTapEvery) device.Tap(frame, 540, 700);
    // Taps are already entered up to kFirstLine + 1171, but this check stops at +200, after the
    // seven at +1 to +181: enough to bring the character on, too few to end the story.
    device.Run(kFirstLine + 200);
    ASSERT_EQ(device.Scene(), "ADV");
    EXPECT_TRUE(device.Shown("Chara1")) << "Yuzu has come in";
    EXPECT_TRUE(device.Shown("NameBox"));
    EXPECT_FALSE(device.TextOf("NameText").empty());

    // The last tap falls at +1171, which leaves 329 frames for the change of scene.
    device.Run(kFirstLine + 1500);
    EXPECT_EQ(device.Scene(), "PUZZLE") << "the story ends on the first stage";
}

}  // namespace
