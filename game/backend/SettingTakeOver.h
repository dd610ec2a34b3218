#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "backend/GS2Client.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

// The take-over dialog. Entry mode takes the id and password of an existing account; info mode
// shows this account's id and password with a copy button.
class SettingTakeOver : public ModalBase {
public:
    // Localisation keys of the dialog's status lines; the error's text holds the service's message.
    static constexpr const char* kEmptyFieldKey = "TAKEOVER_EMPTY_FIELD";
    static constexpr const char* kRegisteredKey = "TAKEOVER_REGISTERED";
    static constexpr const char* kRegisterRuleKey = "TAKEOVER_RULE";
    static constexpr const char* kRegisterErrorKey = "TAKEOVER_ERROR";
    static constexpr size_t kMinCredentialLength = 8;

    // First the entry panel, then the info panel.
    std::array<eng::Handle<eng::Object>, 2> UIobj;
    eng::Handle<eng::InputField> userID;
    eng::Handle<eng::InputField> userPass;
    // Entry mode: take over / new account; the login screen binds them.
    eng::Handle<eng::Button> btn1;
    eng::Handle<eng::Button> btn2;
    eng::Handle<eng::Text> message;
    eng::Handle<eng::Object> takeoverInfoObj;
    eng::Handle<eng::Text> userIDText;
    eng::Handle<eng::Text> userPassText;
    eng::Handle<eng::Button> copyBtn;
    eng::Handle<eng::Object> copyInfoObj;
    eng::Handle<eng::Button> okButton;
    bool isLogin = true;

    // What DoTakeOver accepted: the login tries these, and they become the record's only once
    // it has succeeded.
    std::optional<GS2Client::Credentials> typedCredentials;

    void SetUI(bool login);
    void Open() override;
    void Close() override;
    // Entry mode: both fields filled keeps them aside, then `onSuccess` a frame later.
    eng::Routine DoTakeOver(std::function<void()> onSuccess);
    // Registers the typed id and password as this account's take-over pair.
    eng::Routine SetTakeOver();

    // "【ID】id\n【PASS】password", what the copy button puts on the clipboard.
    static std::string ClipboardText(const std::string& id, const std::string& password);
    // 8 or more half-width letters and digits.
    static bool IsValidCredential(const std::string& text);

private:
    void Copy();
    void SetMessage(const std::string& text);
    std::string Typed(const eng::Handle<eng::InputField>& field) const;
};

// Registers "SettingTakeOver": a dim, and a panel holding the entry and the info panels. Built
// inactive.
void RegisterSettingTakeOverTemplate();
