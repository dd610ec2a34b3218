/*
 * Takes a typed name, asks for confirmation in the scene manager's shared dialog and sets input
 * once the player agrees. An empty name or a missing dialog ends the routine with input unchanged.
 */
#include "home/settings/LoginInputName.h"

#include "foundation/shell/SceneManager.h"
#include "foundation/support/Process.h"
#include "foundation/ui/ConfirmModal.h"

void LoginInputName::Open() {
    ModalBase::Open();
    if (isInit) return;
    isInit = true;
    eng::Handle<LoginInputName> self = HandleAs<LoginInputName>();
    if (eng::Button* b = button.Get())
        b->onClick.AddListener([self] {
            if (LoginInputName* m = self.Get()) m->StartRoutine(m->Decide());
        });
}

void LoginInputName::Close() { ModalBase::Close(); }

eng::Routine LoginInputName::Decide() {
    name = inputField ? inputField->text : std::string();
    if (name.empty()) co_return;
    SceneManager* manager = SceneManager::Instance();
    eng::Handle<ConfirmModal> confirm = manager ? manager->confirmModal : eng::Handle<ConfirmModal>();
    if (!confirm) co_return;
    if (eng::Text* m = confirm->message.Get()) m->text = name + kConfirmSuffix;
    confirm->Open();
    // Waits while the answer is still NOW. The handle is tested as well, so the wait also ends if
    // the dialog is destroyed.
    eng::WaitWhile answering([confirm] { return confirm && confirm->resault == Process::NOW; });
    co_await answering;
    if (!confirm) co_return;
    if (confirm->resault == Process::COMPLETED) input = true;
    confirm->Close();
}
