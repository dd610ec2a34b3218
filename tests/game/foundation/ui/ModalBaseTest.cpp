/*
 * Checks the open and close animation of ModalBase one world frame at a time. Open and Close apply
 * their first 0.2 change of scale during the call itself, and each world.Step() after that applies
 * one more, so the call counts as step one. The dialog object carries the component and is what
 * gets hidden; its child panel is what gets scaled. Starting one animation replaces the other, and
 * nothing of the replaced one may survive.
 */
#include <gtest/gtest.h>

#include "CapturedLog.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"

namespace {

struct Foundation_Modal : ::testing::Test {
    eng::World world;
    eng::Object* dialog = world.CreateObject("Dialog");
    eng::Object* panel = world.CreateObject("Window", dialog);
    ModalBase* modal = nullptr;

    void SetUp() override {
        // The dialog starts hidden, so finding it active later can only be the work of Open.
        dialog->SetActive(false);
        modal = dialog->AddComponent<ModalBase>();
        modal->windowRect = panel->handle();
    }
    float Scale() const { return panel->transform.scale.x; }
    // Frames until the animation stops, checking the dialog stays up while it runs.
    int FramesToSettle(bool& wentInactive) {
        int frames = 0;
        wentInactive = false;
        // The cap of 100 turns an animation that never ends into a wrong frame count instead of a
        // hang.
        while (modal->IsAnimating() && frames < 100) {
            world.Step();
            ++frames;
            // Looked at only while the animation still runs, because the last step of a close
            // hides the dialog by design.
            if (modal->IsAnimating() && !dialog->activeSelf()) wentInactive = true;
        }
        return frames;
    }
};

TEST_F(Foundation_Modal, OpenGrowsInFiveStepsToExactlyOne) {
    modal->Open();
    EXPECT_TRUE(dialog->activeSelf());
    // The first step takes effect at once.
    EXPECT_EQ(Scale(), 0.2f);
    EXPECT_EQ(panel->transform.scale.y, 0.2f);
    const float expected[] = {0.4f, 0.6f, 0.8f};
    for (float e : expected) {
        world.Step();
        EXPECT_FLOAT_EQ(Scale(), e);
        EXPECT_LT(Scale(), 1.f);
    }
    world.Step();
    EXPECT_EQ(Scale(), 1.f) << "the fifth step ends on exactly 1";
    EXPECT_EQ(panel->transform.scale.y, 1.f);
    EXPECT_FALSE(modal->IsAnimating());
}

TEST_F(Foundation_Modal, CloseShrinksInSixStepsThenDeactivates) {
    modal->Open();
    for (int i = 0; i < 4; ++i) world.Step();
    ASSERT_EQ(Scale(), 1.f);

    modal->Close();
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    for (int step = 2; step <= 5; ++step) {
        world.Step();
        EXPECT_TRUE(dialog->activeSelf()) << "step " << step;
    }
    // Single precision leaves the fifth step just above zero.
    EXPECT_GT(Scale(), 0.f);
    EXPECT_LT(Scale(), 1e-6f);
    // The tiny remainder above zero is what costs the sixth step.
    world.Step();
    EXPECT_EQ(Scale(), 0.f);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FALSE(modal->IsAnimating());
}

TEST_F(Foundation_Modal, OpenDuringCloseRestartsFromZeroAndNeverGoesInactive) {
    modal->Open();
    for (int i = 0; i < 4; ++i) world.Step();
    modal->Close();
    // Close left the scale at 0.8; two more steps bring it to 0.4, so the dialog is still on its
    // way down when it is opened again.
    world.Step();
    world.Step();
    ASSERT_TRUE(dialog->activeSelf());

    modal->Open();
    EXPECT_EQ(Scale(), 0.2f) << "restarted from 0, not from the closing scale";
    bool wentInactive = false;
    EXPECT_EQ(FramesToSettle(wentInactive), 4);
    EXPECT_FALSE(wentInactive);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(Scale(), 1.f);
    // The stopped close must not come back and hide the dialog later.
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_TRUE(dialog->activeSelf());
}

TEST_F(Foundation_Modal, CloseRightAfterOpenJumpsToOneThenShrinks) {
    modal->Open();
    ASSERT_EQ(Scale(), 0.2f);
    modal->Close();
    // From 1, not from the 0.2 the open had reached.
    EXPECT_FLOAT_EQ(Scale(), 0.8f);
    bool wentInactive = false;
    // Five, since Close has already taken the first of its six steps.
    EXPECT_EQ(FramesToSettle(wentInactive), 5);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_EQ(Scale(), 0.f);
}

TEST_F(Foundation_Modal, ADialogWithoutPanelStillOpensAndCloses) {
    CapturedLog log;
    modal->windowRect.Reset();
    modal->Open();
    EXPECT_EQ(log.ErrorsWith("windowRect"), 1);
    EXPECT_TRUE(dialog->activeSelf());
    modal->Close();
    world.Step();
    EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
