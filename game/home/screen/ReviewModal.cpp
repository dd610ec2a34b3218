/*
 * Attaches the review dialog's button listeners at the first opening and sends the player to the
 * store page named in the game settings.
 */
#include "home/screen/ReviewModal.h"

#include "foundation/support/Loggeer.h"
#include "platform/Device.h"
#include "platform/Settings.h"

void ReviewModal::Open() {
    ModalBase::Open();
    // Listeners add up, so running Init again would open the page twice for one tap.
    if (isInit) return;
    Init();
    isInit = true;
}

void ReviewModal::Init() {
    eng::Handle<ReviewModal> self = HandleAs<ReviewModal>();
    if (eng::Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            if (ReviewModal* m = self.Get()) m->Close();
        });
    if (eng::Button* b = reviewButton.Get())
        b->onClick.AddListener([self] {
            if (ReviewModal* m = self.Get()) m->StartRoutine(m->ReviewAndroid());
        });
}

eng::Routine ReviewModal::ReviewAndroid() {
    const std::string url = eng::GameSettings().GetString(kStoreSetting, "");
    if (!eng::CurrentDevice().OpenUrl(url))
        Loggeer::ErrorLog("ReviewModal: the store page \"" + url + "\" could not be opened");
    // This co_await makes the function a coroutine; the page has already been requested by then.
    co_await eng::NextFrame();
}

void ReviewModal::Close() { ModalBase::Close(); }
