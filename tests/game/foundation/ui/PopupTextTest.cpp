/*
 * Follows a toast through its life in single frames: one alpha step inside Show, a fade-in of
 * about a second, a hold of 1.5 seconds, a fade-out, and then the text is cleared. From Show to
 * the cleared text takes 210 world steps, and the frame counts below are built on that. A second
 * Show must replace the first run entirely, and a toast may also arrive through the hook that
 * ConnectTo places in the scene manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "CapturedLog.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/ui/PopupText.h"

namespace {

struct Foundation_PopupText : ::testing::Test {
    CapturedLog log;
    eng::World world;
    PopupText* popup = nullptr;

    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
        RegisterPopupTextTemplate();
        popup = world.Instantiate("PopupText")->GetComponent<PopupText>();
        ASSERT_TRUE(popup && popup->text && popup->plate);
    }
    void TearDown() override { RunState::Reset(); }

    const std::string& Text() const { return popup->text->text; }
    float Alpha() const { return popup->text->color.a; }
};

TEST_F(Foundation_PopupText, FadesInHoldsAndFadesOutThenClears) {
    popup->Show("hello");
    EXPECT_EQ(Text(), "hello");
    EXPECT_FLOAT_EQ(Alpha(), 1.f / 60) << "the first step at once";
    world.Step();
    EXPECT_EQ(popup->text->color.r, 1.f) << "white throughout";
    // Show took one step and the frame above another, so these 58 make sixty.
    for (int i = 1; i < 59; ++i) world.Step();
    EXPECT_LT(Alpha(), 1.f) << "sixty steps of 1/60 stay below 1 in single precision";
    world.Step();
    EXPECT_EQ(Alpha(), 1.f) << "opaque after 61 steps";
    EXPECT_EQ(popup->plate->color.a, 1.f) << "the plate fades with the text";
    // 89 frames of hold; the next one, the 90th, is where the fade-out begins.
    for (int i = 0; i < 89; ++i) world.Step();
    EXPECT_EQ(Alpha(), 1.f) << "held 1.5 s";
    world.Step();
    EXPECT_LT(Alpha(), 1.f);
    for (int i = 0; i < 59; ++i) world.Step();
    EXPECT_EQ(Text(), "hello");
    world.Step();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(popup->text->color, popup->s);
}

// Two toasts once ran side by side: the first one's end blanked the second one's text.
TEST_F(Foundation_PopupText, ANewToastStopsTheOneRunning) {
    popup->Show("first");
    // After 150 frames the first toast has just begun to fade out and has 60 frames left.
    for (int i = 0; i < 150; ++i) world.Step();
    popup->Show("second");
    EXPECT_EQ(Text(), "second");
    EXPECT_FLOAT_EQ(Alpha(), 1.f / 60) << "restarted from transparent";
    // 100 frames go well past those 60, so a first toast still running would have cleared the text
    // by now.
    for (int i = 0; i < 100; ++i) world.Step();
    EXPECT_EQ(Text(), "second");
    EXPECT_EQ(Alpha(), 1.f);
    // With the 100 above this makes 210, the full life of the second toast.
    for (int i = 0; i < 110; ++i) world.Step();
    EXPECT_EQ(Text(), "");
}

TEST_F(Foundation_PopupText, AnEmptyToastShowsNothing) {
    popup->Show("");
    for (int i = 0; i < 70; ++i) world.Step();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(popup->plate->color.a, 0.f) << "no empty plate either";
}

TEST_F(Foundation_PopupText, TheSceneManagersToastsShowHere) {
    auto* manager = world.CreateObject("SceneManager")->AddComponent<SceneManager>();
    // Only its hook is wanted here, not its start-up.
    manager->SetEnabled(false);
    popup->ConnectTo(*manager);
    manager->PopupCoroutine("copied");
    EXPECT_EQ(Text(), "copied");
    world.Destroy(&popup->gameObject());
    world.Step();
    // The manager outlives the popup and still holds the hook, so this call must cope with a
    // destroyed target.
    manager->PopupCoroutine("after");  // the toast is gone: nothing happens
    EXPECT_EQ(log.Errors().size(), 0u) << log.ErrorText();
}

}  // namespace
