#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CapturedLog.h"
#include "FrameDriver.h"
#include "OpenPuzzleScreen.h"
#include "app/RunState.h"
#include "backend/BackendSandbox.h"
#include "backend/GS2Data_Life.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/StandbyScreen.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Stage.h"
#include "foundation/ui/ModalBase.h"
#include "foundation/ui/ShellUi.h"
#include "input/Input.h"
#include "platform/Random.h"
#include "puzzle/board/PuzzleMain.h"
#include "puzzle/screen/PuzzleScene.h"
#include "puzzle/screen/PuzzleSceneUI.h"

// A scene manager that never starts up: it only carries the standby overlay.
struct StandbyOnlySceneManager : SceneManager {
    void Start() override {}
};

// The real puzzle screen on the shipped tables, with a logged-in backend on ":memory:" and the
// standby overlay, for the flows that spend from the wallets.
class PuzzleScreenBackendFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(world.get());
        eng::GameRng().Seed(777);
        UserData::InitializeUserData();
        // A fresh service each set-up (a case may set up again): always a new account.
        UserData::DataBank->gs2UserID.clear();
        UserData::DataBank->gs2Passward.clear();
        RegisterPuzzleScene();
        eng::Object* overlays = world->CreateObject("SceneManager");
        manager = overlays->AddComponent<StandbyOnlySceneManager>();
        eng::Object* standby = world->CreateObject("Standby", overlays);
        manager->standbyScreen = eng::HandleOf(standby->AddComponent<StandbyScreen>());
        standby->SetActive(false);
        backend.emplace(*world, latencyFrames);
        ASSERT_EQ(backend->Login(), LoginState::SuccessNewUser);
    }
    void TearDown() override {
        backend.reset();
        world.reset();
        RunState::Reset();
    }

    void Step(int count = 1) { frames::Step(*world, count, false); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        return frames::StepUntil(*world, done, maxFrames, false);
    }
    void Open(int stage) {
        OpenPuzzleScreen(
            *world, stage, [this] { Step(); }, scene);
        ASSERT_NE(scene, nullptr);
        main = scene->puzzleMain.Get();
        ui = scene->ui.Get();
    }
    // Opens stage 1 and steps until the board takes touches.
    void Play() {
        Open(1);
        ASSERT_TRUE(StepUntil(
            [&] { return scene->gameState == GameState::PLAY && main->CheckPuzzleState(PuzzleState::READY); }));
    }
    bool StandbyShown() const { return manager->standbyScreen->gameObject().activeSelf(); }
    static bool Shown(const eng::Handle<eng::Object>& o) { return o && o->activeInHierarchy(); }
    static int LogsWith(const std::string& part) {
        int n = 0;
        for (const std::string& line : Loggeer::logList) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    int latencyFrames = 0;
    SaveSandbox save;
    CapturedLog log;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    StandbyOnlySceneManager* manager = nullptr;
    std::optional<BackendSandbox> backend;
    PuzzleScene* scene = nullptr;
    PuzzleMain* main = nullptr;
    PuzzleSceneUI* ui = nullptr;
};
