#pragma once
#include <string>

#include "backend/LoginState.h"
#include "backend/SettingTakeOver.h"
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Text.h"

namespace eng {
class World;
}

// The screen after the title: creates the backend client, lets a new player choose between a
// new account and taking over an old one, logs in, fills the caches and goes on: home, or for a
// new account the story and then the first stage; a failed login returns to the title.
class LoginScene : public SceneBase {
public:
    static constexpr double kFailedSeconds = 2.0;

    // Localisation keys of the status line.
    static constexpr const char* kLoggingInKey = "LOGIN_PROCESS";
    static constexpr const char* kFailedKey = "LOGIN_FAILED";
    static constexpr const char* kSuccessKey = "LOGIN_SUCCESS";
    static constexpr const char* kNewUserKey = "LOGIN_NEW_USER";

    // The terms dialog, when the layer above has registered one.
    eng::Handle<ModalBase> begginingModal;
    eng::Handle<SettingTakeOver> takeOver;
    eng::Handle<eng::Text> message;
    LoginState loginState = LoginState::Process;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;
    void OpenTakeover();
    eng::Routine Login();
    void LoginResault(LoginState state, const std::string& text);

    // The run's backend client and data bank, made on the first login; they outlive the screen.
    static void EnsureBackend(eng::World& world);

private:
    // The record's agreement; a game without a terms dialog cannot ask and goes on (logged).
    bool TermsAccepted() const;
    void StartLogin();
    void SetMessage(const char* key);
    // Goes to `next` once the change that brought this screen in has ended.
    eng::Routine ChangeTo(SceneName next, SceneName after);

    eng::RoutineHandle login_;
    bool takeOverRunning_ = false;
};

// Registers "LoginScene" (replacing its stand-in) and the "SettingTakeOver" dialog.
void RegisterLoginScene();
