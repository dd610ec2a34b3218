#pragma once
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "ui/Button.h"
#include "ui/Text.h"

class LifeRecoveryModal;
class SettingModal;

// The bar at the top of the home and shop screens: coins (paid and free), lives and the time to
// the next one, the shop and the settings. One per screen that has one; every flow that changes
// coins or lives refreshes it through Instance(), which is null on a screen without a header.
class HomeHeader : public SingletonMonoBehaviour<HomeHeader> {
public:
    // Wired by the screen that carries the header, not by the header.
    eng::Handle<eng::Button> lifeButton;
    eng::Handle<eng::Button> coinButton;
    eng::Handle<eng::Button> settingButton;
    eng::Handle<SettingModal> settingModal;
    eng::Handle<LifeRecoveryModal> lifeRecoveryModal;
    eng::Handle<eng::Text> lifeCountText;
    eng::Handle<eng::Text> lifeNextTime;
    eng::Handle<eng::Text> coinCountText;
    eng::RoutineHandle coinUpdate;

    // Wires the coin and settings buttons, then shows coins and lives.
    eng::Routine Init();
    // Coins from the cache (read from the backend only when nothing is cached).
    eng::Routine SetWalletDisplay();
    // Starts SetWalletDisplay on the header of the screen, when there is one.
    static void UpdateWalletUI();
    // Reads the lives from the backend, then (re)starts the life loop: one loop per header.
    eng::Routine SetLifeDisplay();
    void UpdateLifeUI();
    // Every frame: the timer (which also applies a due recovery to the cache), then the count.
    eng::Routine UpdateLifeRecoveryTime();
    void OpenLifeModal();

private:
    bool wired_ = false;
};

// Builds the header under a canvas of the screen: the bar with the life, coin and settings
// buttons, the settings dialog and the life refill under `dialogs`.
HomeHeader* BuildHomeHeader(eng::World& world, eng::Object* canvas, eng::Object* dialogs);
