#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FrameDriver.h"
#include "SaveSandbox.h"
#include "app/RunState.h"
#include "core/World.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "input/Input.h"

// A screen that only says it was made; the target of the screens' buttons.
struct ProbeScreen : SceneBase {
    eng::Routine SceneStart() override { co_await eng::NextFrame(); }
    eng::Routine SceneEnd() override { co_await eng::NextFrame(); }
};

// A scene manager without its start-up: a test sees which change a button asked for.
struct QuietSceneManager : SceneManager {
    void Start() override {}
};

// The home subsystem's screens on the shipped tables, a fresh player record, and a scene manager
// whose changes to HOME and PUZZLE go to probe screens.
class HomeScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(world.get());
        UserData::InitializeUserData();
        for (SceneName name : {SceneName::HOME, SceneName::PUZZLE})
            eng::Templates::Register(SceneTemplate(name), [](eng::World& w, eng::Object* parent) {
                eng::Object* o = w.CreateObject("Probe", parent);
                o->AddComponent<ProbeScreen>();
                return o;
            });
        manager = world->CreateObject("SceneManager")->AddComponent<QuietSceneManager>();
        manager->sceneRoot = world->CreateObject("SceneRoot")->handle();
    }
    void TearDown() override {
        world.reset();
        RunState::Reset();
    }

    void Step(int count = 1) { frames::Step(*world, count); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return frames::StepUntil(*world, done, maxFrames);
    }
    // A press and release on the object of that name under `root`.
    void Tap(eng::Object& root, const std::string& path) {
        eng::Object* target = root.Find(path);
        ASSERT_NE(target, nullptr) << path;
        frames::Tap(*world, *target);
    }
    // Makes a screen from its template and runs its set-up to the end, as a screen change does.
    template <typename Screen>
    Screen* OpenScreen(const std::string& templateName) {
        eng::Object* root = world->Instantiate(templateName);
        Screen* screen = root ? root->GetComponent<Screen>() : nullptr;
        if (!screen) return nullptr;
        eng::RoutineHandle start = screen->StartRoutine(screen->SceneStart());
        for (int i = 0; i < 600 && start.IsRunning(); ++i) Step();
        if (start.IsRunning()) return nullptr;
        screen->Initialize();
        return screen;
    }
    // The change a button asked for, or NONE.
    SceneName Requested() const { return manager->isSceneLoading ? manager->currentSceneName : SceneName::NONE; }

    SaveSandbox save;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    QuietSceneManager* manager = nullptr;
};
