/*
 * OnEnable starts Wait, which locks the close button for 1.5 seconds and looks it up again
 * afterwards, as it may be gone.
 */
#include "home/screen/HomeLevelUnlock.h"

#include "foundation/sound/SoundManager.h"

void HomeLevelUnlock::OnEnable() { StartRoutine(Wait()); }

eng::Routine HomeLevelUnlock::Wait() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE("home_ep_unlock");
    if (eng::Button* b = close.Get()) b->interactable = false;
    co_await eng::WaitSeconds(kCloseHold);
    if (eng::Button* b = close.Get()) b->interactable = true;
}
