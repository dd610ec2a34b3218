/*
 * Checks that the camera picture keeps a 9:16 shape on displays of other proportions. FitViewport
 * is tested by itself as plain arithmetic, then StaticAspect is tested in a world, where a changed
 * display size reaches the camera on the next step. The last test covers the extra black camera
 * that fills the bars.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/RunState.h"
#include "core/World.h"
#include "foundation/ui/StaticAspect.h"
#include "render/Camera.h"

namespace {

struct Foundation_StaticAspect : ::testing::Test {
    eng::World world;
    eng::Camera* camera = nullptr;

    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(&world);
        eng::Object* o = world.CreateObject("Main Camera");
        // Camera::Main() is expected to return this tagged camera even after a background camera
        // has been added.
        o->SetTag("MainCamera");
        camera = o->AddComponent<eng::Camera>();
        o->AddComponent<StaticAspect>();
    }
    void TearDown() override {
        // The display size is not held by the world, so it would carry over into the next test if
        // it were not put back.
        eng::SetDisplaySize({1080, 1920});
        RunState::Reset();
    }
};

// The expected rectangle is in fractions of the display, not in pixels.
struct FitCase {
    float w, h;
    eng::Rect expected;
};

TEST_F(Foundation_StaticAspect, FitViewportLetterboxesToNineBySixteen) {
    // For 1080x2400 the picture is 1920 high: 1920 / 2400 = 0.8, and the remaining 0.2 is split
    // into two bars of 0.1. For 1536x2048 it is 2048 * 9 / 16 = 1152 wide: 1152 / 1536 = 0.75,
    // with 0.125 on each side.
    const FitCase cases[] = {
        {1080, 1920, {0, 0, 1, 1}},           // exactly 9:16: no bars
        {1080, 2400, {0, 0.1f, 1, 0.8f}},     // taller: bars top and bottom
        {1536, 2048, {0.125f, 0, 0.75f, 1}},  // wider: bars left and right
        {540, 960, {0, 0, 1, 1}},
    };
    for (const FitCase& c : cases) {
        eng::Rect r = FitViewport(c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_NEAR(r.x, c.expected.x, 1e-6);
        EXPECT_NEAR(r.y, c.expected.y, 1e-6);
        EXPECT_NEAR(r.w, c.expected.w, 1e-6);
        EXPECT_NEAR(r.h, c.expected.h, 1e-6);
    }
}

TEST_F(Foundation_StaticAspect, ZeroSizedDisplayGivesNoNaN) {
    // A zero side would put 0 / 0 into the ratio, so such a display gets the full rectangle
    // instead.
    for (auto [w, h] : {std::pair{0.f, 0.f}, std::pair{0.f, 1920.f}, std::pair{1080.f, 0.f}}) {
        eng::Rect r = FitViewport(w, h);
        EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.w) || std::isnan(r.h));
        EXPECT_EQ(r, (eng::Rect{0, 0, 1, 1}));
    }
}

TEST_F(Foundation_StaticAspect, RefitsWhenTheDisplayChanges) {
    eng::SetDisplaySize({1080, 2400});
    world.Step();
    EXPECT_NEAR(camera->viewport.y, 0.1f, 1e-6);
    EXPECT_NEAR(camera->viewport.h, 0.8f, 1e-6);

    eng::SetDisplaySize({1536, 2048});
    world.Step();
    EXPECT_NEAR(camera->viewport.x, 0.125f, 1e-6);
    EXPECT_NEAR(camera->viewport.w, 0.75f, 1e-6);
    EXPECT_NEAR(camera->aspect, 9.f / 16.f, 1e-4);

    // Going back to an exact 9:16 must also remove the bars of the size before.
    eng::SetDisplaySize({1080, 1920});
    world.Step();
    EXPECT_EQ(camera->viewport, (eng::Rect{0, 0, 1, 1}));
}

TEST_F(Foundation_StaticAspect, OneBackgroundCameraBehindEverything) {
    // The main camera already has a StaticAspect, so this second one must not bring a second
    // background camera.
    world.CreateObject("second")->AddComponent<StaticAspect>();
    world.Step();
    int found = 0;
    for (auto* cam : world.FindAll<eng::Camera>()) {
        if (cam->gameObject().name() != "Background Color Camera") continue;
        ++found;
        EXPECT_EQ(cam->depth, -99);
        EXPECT_EQ(cam->backgroundColor, eng::Color::Black());
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(eng::Camera::Main(), camera) << "the tagged camera stays the main one";
}

}  // namespace
