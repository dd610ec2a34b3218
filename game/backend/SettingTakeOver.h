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
    static constexpr const char* kEmptyFieldJapanese = "IDとパスワードを入力して下さい";
    static constexpr const char* kEmptyFieldEnglish = "Please enter your ID and password.";
    static constexpr const char* kRegistered = "登録しました";
    static constexpr const char* kRegisterRule = "半角英数字の8文字以上で入力して下さい";
    static constexpr const char* kRegisterError = "エラーが発生しました\n";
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
