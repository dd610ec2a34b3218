#include <gtest/gtest.h>

#include <memory>

#include "FrameDriver.h"
#include "SaveSandbox.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/shell/PlaceholderScene.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/ShellTemplates.h"
#include "foundation/ui/ConfirmModal.h"
#include "input/Input.h"

namespace {

// The shell with its stand-ins and the shared dialog, started on the login stand-in, which a tap
// anywhere leads home from.
struct Foundation_PlaceholderScene : ::testing::Test {
    SaveSandbox sandbox;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    SceneManager* manager = nullptr;

    void SetUp() override {
        eng::World::SetCurrent(world.get());
        RegisterConfirmModalTemplate();
        RegisterShellTemplates();
        manager = world->Instantiate("SceneManager")->GetComponent<SceneManager>();
        // Has to be set before the first step, because start-up goes to this scene by itself.
        manager->startSceneName = SceneName::LOGIN;
        ASSERT_TRUE(frames::StepUntil(
            *world, [&] { return Settled(SceneName::LOGIN); }, 600));
    }
    void TearDown() override {
        world.reset();
        RunState::Reset();
    }

    bool Settled(SceneName name) const {
        // The name alone is not enough: it changes as soon as a change is accepted, while the
        // screen is still being built and faded in.
        return manager->currentSceneName == name && manager->currentScene && !manager->isSceneLoading;
    }
    // Anywhere on the stand-in: its title text, its panel, the empty background.
    void TapAt(eng::Vec2 at) {
        // Press and release are both queued before the single step, so the whole tap is handled in
        // one frame.
        eng::Input::PointerDown(at);
        eng::Input::PointerUp(at);
        frames::Step(*world);
    }
};

TEST_F(Foundation_PlaceholderScene, ATapAnywhereLeadsOnThroughTheEventSystem) {
    for (eng::Vec2 at : {eng::Vec2{540, 740}, eng::Vec2{540, 960}, eng::Vec2{60, 1860}}) {
        eng::Object* hit = eng::EventSystem::HitTest(*world, at);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), "TapArea") << "at " << at.x << "," << at.y;
    }
    TapAt({60, 1860});
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
}

TEST_F(Foundation_PlaceholderScene, ADialogOrOverlayAboveTakesThePressFirst) {
    ConfirmModal* dialog = manager->confirmModal.Get();
    ASSERT_NE(dialog, nullptr);
    dialog->Open();
    frames::Step(*world, 10);
    TapAt({540, 300});
    EXPECT_FALSE(manager->isSceneLoading) << "the dialog's dim took the press";
    dialog->Close();
    frames::Step(*world, 10);

    manager->SetstandbyScreen(true);
    TapAt({540, 960});
    EXPECT_FALSE(manager->isSceneLoading) << "the standby overlay took the press";
    manager->SetstandbyScreen(false);

    TapAt({540, 960});
    EXPECT_EQ(manager->currentSceneName, SceneName::HOME);
}

}  // namespace
