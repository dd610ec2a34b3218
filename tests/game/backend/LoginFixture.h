#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "FrameDriver.h"
#include "app/GameApp.h"
#include "app/RunState.h"
#include "audio/Audio.h"
#include "backend/GS2Client.h"
#include "backend/LoginScene.h"
#include "backend/SettingTakeOver.h"
#include "core/World.h"
#include "foundation/SaveSandbox.h"
#include "foundation/save/UserData.h"
#include "foundation/shell/SceneManager.h"
#include "home/settings/BegginingModal.h"
#include "input/Input.h"
#include "platform/Settings.h"

// The whole game started on the login screen, with the backend's database in the data folder so
// that it outlives a restart. Boot() is one start of the game: a new world, the record read
// from the save file.
class LoginFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Settings& settings = eng::GameSettings();
        keptDatabase_ = settings.GetString("backendDatabase");
        keptLatency_ = settings.GetInt("backendLatencyFrames");
        settings.Set("backendDatabase", (save.folder() / "backend.sqlite").string());
        settings.Set("backendLatencyFrames", 2);
        save.device().SetLanguage("ja");
        eng::Audio::Init(true);
    }
    void TearDown() override {
        Shutdown();
        eng::GameSettings().Set("backendDatabase", keptDatabase_);
        eng::GameSettings().Set("backendLatencyFrames", keptLatency_);
    }

    // `beforeLogin` runs once the backend client exists and before the login screen uses it
    // (fault injection).
    // `untilShown` waits until the screen change has ended, else only for the screen to exist.
    void Boot(std::function<void(gamebackend::Client&)> beforeLogin = {}, bool untilShown = true) {
        Shutdown();
        save.Restart();
        GameApp::RegisterTemplates();
        world = std::make_unique<eng::World>();
        eng::World::SetCurrent(world.get());
        manager = GameApp::BuildGame(*world);
        ASSERT_NE(manager, nullptr);
        manager->startSceneName = SceneName::LOGIN;
        LoginScene::EnsureBackend(*world);
        ASSERT_NE(GS2Client::Instance(), nullptr);
        ASSERT_NE(Service(), nullptr);
        if (beforeLogin) beforeLogin(*Service());
        ASSERT_TRUE(StepUntil([&] { return Login() && !(untilShown && manager->isSceneLoading); }))
            << "the login screen comes up";
        if (acceptTerms && untilShown) AcceptTerms();
    }
    // The terms dialog of a first start, answered as a player does: both items, then accept.
    void AcceptTerms() {
        BegginingModal* terms = Terms();
        if (!terms || !terms->gameObject().activeSelf()) return;
        ASSERT_TRUE(StepUntil([&] { return !terms->IsAnimating(); }));
        Tap(terms->btn1);
        Tap(terms->btn2);
        Tap(terms->acceptBtn);
        ASSERT_TRUE(StepUntil([&] { return !terms->gameObject().activeSelf(); })) << "the terms close";
    }
    BegginingModal* Terms() const {
        ModalBase* modal = Login() ? Login()->begginingModal.Get() : nullptr;
        return dynamic_cast<BegginingModal*>(modal);
    }
    // The run ends as the game's does: its world goes, then the run-wide state.
    void Shutdown() {
        world.reset();
        manager = nullptr;
        RunState::Reset();
    }

    LoginScene* Login() const {
        return manager && manager->currentSceneName == SceneName::LOGIN
                   ? dynamic_cast<LoginScene*>(manager->currentScene.Get())
                   : nullptr;
    }
    SettingTakeOver* Dialog() const { return Login() ? Login()->takeOver.Get() : nullptr; }
    bool DialogShown() const { return Dialog() && Dialog()->gameObject().activeSelf(); }
    bool InfoShown() const { return DialogShown() && !Dialog()->isLogin && Dialog()->UIobj[1]->activeSelf(); }
    std::string Message() const { return Login() && Login()->message ? Login()->message->text : std::string(); }
    gamebackend::Client* Service() const { return GS2Client::Instance() ? GS2Client::Instance()->Backend() : nullptr; }
    uint64_t Calls(gamebackend::Operation op) const { return Service() ? Service()->CallCount(op) : 0; }
    UserDataBank& Record() { return *UserData::DataBank; }

    void Step(int count = 1) { frames::Step(*world, count); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        return frames::StepUntil(*world, done, maxFrames);
    }
    // A press and release on the object's centre, as a player's finger would make them.
    void Tap(const eng::Object* target) {
        ASSERT_NE(target, nullptr);
        frames::Tap(*world, *target);
    }
    template <class C>
    void Tap(const eng::Handle<C>& target) {
        ASSERT_TRUE(target);
        Tap(&target->gameObject());
    }
    void Type(const eng::Handle<eng::InputField>& field, const std::string& text) {
        Tap(field);
        ASSERT_TRUE(field->isFocused());
        eng::Input::TypeText(text);
        eng::Input::KeyDown("Return");
        Step();
    }
    // The open animation has ended: the panel is at full size and takes taps where it shows.
    void WaitForDialog() {
        ASSERT_TRUE(StepUntil([&] { return DialogShown() && !Dialog()->IsAnimating(); }));
    }
    // A new player's first login through "new account", up to the account's id and password.
    void NewAccountUpToTheInfo() {
        WaitForDialog();
        Tap(Dialog()->btn2);
        ASSERT_TRUE(StepUntil([&] { return InfoShown() && !Dialog()->IsAnimating(); }));
    }
    // Waits for the change the login screen asks for; the screen it goes to.
    SceneName NextScreen() {
        EXPECT_TRUE(StepUntil([&] { return manager->currentSceneName != SceneName::LOGIN; }));
        return manager->currentSceneName;
    }

    SaveSandbox save;
    std::unique_ptr<eng::World> world;
    SceneManager* manager = nullptr;
    // Boot answers the terms of a first start (a terms test turns it off).
    bool acceptTerms = true;

private:
    std::string keptDatabase_;
    int64_t keptLatency_ = 0;
};
