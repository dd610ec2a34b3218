#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CapturedLog.h"
#include "FrameDriver.h"
#include "app/RunState.h"
#include "audio/Audio.h"
#include "backend/BackendSandbox.h"
#include "backend/GS2Data_Coin.h"
#include "backend/GS2Data_Life.h"
#include "backend/GS2Data_MainStage.h"
#include "backend/LoginScene.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/shell/StandbyScreen.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/support/Loggeer.h"
#include "foundation/tables/Stage.h"
#include "foundation/ui/ConfirmModal.h"
#include "foundation/ui/ShellUi.h"
#include "gamebackend/Operation.h"
#include "home/HomeHub.h"
#include "home/header/HomeHeader.h"
#include "home/rewards/RewardClaims.h"
#include "home/screen/HomeScene.h"
#include "home/screen/HomeSceneUI.h"
#include "input/Input.h"
#include "platform/Random.h"

// A scene manager that never starts up: it carries the standby overlay, the confirm dialog and
// the toast, and takes screen changes only as far as naming the next screen.
struct HomeTestSceneManager : SceneManager {
    void Start() override {}
};

// The home hub on the shipped tables with a logged-in backend on ":memory:", a fake clock and
// device, the sound manager and the shared dialogs. OpenHome() builds the home screen and runs
// its set-up as a screen change does.
class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        eng::World::SetCurrent(world.get());
        eng::GameRng().Seed(4242);
        eng::Audio::Init(true);
        RegisterSoundTemplates();
        RegisterConfirmModalTemplate();
        RegisterLoginScene();
        RegisterHomeTemplates();
        UserData::InitializeUserData();
        UserData::DataBank->gs2UserID.clear();
        UserData::DataBank->gs2Passward.clear();
        Loggeer::ResetForTest();
        world->Instantiate("SoundManager");
        eng::Object* shell = ShellUi::Node(*world, nullptr, "SceneManager", {540, 960}, {1080, 1920});
        manager = shell->AddComponent<HomeTestSceneManager>();
        manager->currentSceneName = SceneName::HOME;
        eng::Object* standby = world->CreateObject("Standby", shell);
        manager->standbyScreen = eng::HandleOf(standby->AddComponent<StandbyScreen>());
        standby->SetActive(false);
        if (eng::Object* confirm = world->Instantiate("ConfirmModal", shell))
            manager->confirmModal = eng::HandleOf(confirm->GetComponent<ConfirmModal>());
        manager->popupText = [this](const std::string& text) { toasts.push_back(text); };
        backend.emplace(*world, 0, ":memory:", grants);
        ASSERT_EQ(backend->Login(), LoginState::SuccessNewUser);
    }
    // A new player on a backend with the master data as shipped: every free grant must be earned.
    void ReopenAsShipped() {
        backend.reset();
        UserData::DataBank->gs2UserID.clear();
        UserData::DataBank->gs2Passward.clear();
        grants = BackendSandbox::Grants::Earned;
        backend.emplace(*world, 0, ":memory:", grants);
        ASSERT_EQ(backend->Login(), LoginState::SuccessNewUser);
    }
    void TearDown() override {
        backend.reset();
        world.reset();
        RunState::Reset();
    }

    void Step(int count = 1) { frames::Step(*world, count); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        return frames::StepUntil(*world, done, maxFrames);
    }
    // A press and release on the object's centre, as a finger makes them.
    void Tap(const eng::Object* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->activeInHierarchy()) << target->name() << " is shown";
        frames::Tap(*world, *target);
    }
    template <class C>
    void Tap(const eng::Handle<C>& target) {
        ASSERT_TRUE(target);
        if constexpr (std::is_same_v<C, eng::Object>)
            Tap(target.Get());
        else
            Tap(&target->gameObject());
    }
    // Steps until a dialog's opening has ended, so its panel takes taps where it shows.
    void WaitOpen(const ModalBase* modal) {
        ASSERT_NE(modal, nullptr);
        ASSERT_TRUE(StepUntil([&] { return modal->gameObject().activeSelf() && !modal->IsAnimating(); }));
    }
    bool Closed(const ModalBase* modal) { return modal && !modal->gameObject().activeSelf(); }

    // The home screen, set up as the screen change does it (SceneStart to its end, Initialize).
    void OpenHome() {
        if (home) world->DestroyImmediate(&home->gameObject());
        eng::Object* root = world->Instantiate("HomeScene");
        ASSERT_NE(root, nullptr);
        home = root->GetComponent<HomeScene>();
        ui = home->homeUI.Get();
        eng::RoutineHandle start = home->StartRoutine(home->SceneStart());
        for (int i = 0; i < 600 && start.IsRunning(); ++i) Step();
        ASSERT_FALSE(start.IsRunning()) << "the set-up ended";
        home->Initialize();
    }
    HomeHeader* Header() const { return ui ? ui->homeHeader.Get() : nullptr; }
    ConfirmModal* Confirm() const { return manager->confirmModal.Get(); }

    bool StandbyShown() const { return manager->standbyScreen->gameObject().activeSelf(); }
    int64_t Coins() { return backend->Balance("coin"); }
    // The player record as the save file holds it (a restart would read this).
    UserDataBank SavedRecord() {
        save.Restart();
        UserData::Load();
        return *UserData::DataBank;
    }

    // Reward rates free of what earns them (tests fund wallets with Grant), or as shipped.
    BackendSandbox::Grants grants = BackendSandbox::Grants::Free;
    SaveSandbox save;
    CapturedLog log;
    std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
    HomeTestSceneManager* manager = nullptr;
    std::optional<BackendSandbox> backend;
    HomeScene* home = nullptr;
    HomeSceneUI* ui = nullptr;
    std::vector<std::string> toasts;
};
