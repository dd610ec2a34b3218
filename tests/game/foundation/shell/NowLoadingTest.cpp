/*
 * Steps a small world by hand and compares the loading label's text at each 42-frame boundary. The
 * fixture wires a text and the component onto one inactive object, and activating it in a test
 * starts the animation. The second test hides and shows that object to tell apart what starts
 * afresh, the displayed words, from what carries on, the dot count.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/World.h"
#include "foundation/shell/NowLoading.h"
#include "ui/Text.h"

namespace {

// 0.7 s at 60 frames a second.
constexpr int kDotFrames = 42;

struct Foundation_NowLoading : ::testing::Test {
    eng::World world;
    eng::Object* obj = world.CreateObject("NowLoading");
    eng::Text* text = nullptr;
    NowLoading* loading = nullptr;

    void SetUp() override {
        // Inactive before the components are added, so the animation cannot begin before
        // nowLoadingText is set.
        obj->SetActive(false);
        text = obj->AddComponent<eng::Text>();
        loading = obj->AddComponent<NowLoading>();
        loading->nowLoadingText = eng::HandleOf(text);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }
};

TEST_F(Foundation_NowLoading, AddsADotEvery0_7SecondsAndWrapsAfterThree) {
    obj->SetActive(true);
    EXPECT_EQ(text->text, "Now Loading");
    const char* expected[] = {"Now Loading.", "Now Loading..", "Now Loading...", "Now Loading", "Now Loading."};
    for (const char* e : expected) {
        Frames(kDotFrames - 1);
        EXPECT_NE(text->text, e) << "one frame early";
        Frames(1);
        EXPECT_EQ(text->text, e);
    }
}

TEST_F(Foundation_NowLoading, HidingStopsTheDotsAndTheCountGoesOnAfterwards) {
    obj->SetActive(true);
    Frames(2 * kDotFrames);
    ASSERT_EQ(text->text, "Now Loading..");
    obj->SetActive(false);
    Frames(5 * kDotFrames);
    EXPECT_EQ(loading->count, 2) << "no dots while hidden";

    obj->SetActive(true);
    EXPECT_EQ(text->text, "Now Loading") << "showing again starts from the bare words";
    // Two dots were counted before hiding, so the next step makes three, not one.
    Frames(kDotFrames);
    EXPECT_EQ(text->text, "Now Loading...") << "the count is never reset";
    EXPECT_EQ(world.RoutineCount(), 1u) << "one animation at a time";
}

}  // namespace
