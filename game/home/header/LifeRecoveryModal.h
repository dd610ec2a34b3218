#pragma once
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"
#include "ui/Text.h"

// The life refill: shows the lives and the time to the next one, and buys a refill for coins
// through the backend's "LifeRecovery" exchange, or sends a player short of coins to the shop.
// At full lives it says so and closes itself.
class LifeRecoveryModal : public ModalBase {
public:
    static constexpr double kCloseDelay = 1.2;

    eng::Handle<eng::Button> closeButton;
    eng::Handle<eng::Button> recoveryButton;
    eng::Handle<eng::Text> life;
    eng::Handle<eng::Text> lifeTime;
    eng::Handle<eng::Object> buyInfo;
    // The puzzle screen's shop window; unset elsewhere.
    eng::Handle<ModalBase> shopModal;
    // Beyond the fields of the dialog: the notice's text (full lives, or the refill under way).
    eng::Handle<eng::Text> buyInfoText;

    void Open() override;
    void Close() override;
    void Init();
    eng::Routine UpdateUI();
    eng::Routine BuyProcess();
    // The refill button.
    void Recovery();

    // The last refill the backend refused (shown to the player, never taken for success).
    bool LastRefillFailed() const { return lastFailed_; }

private:
    eng::RoutineHandle refresh_;
    bool buying_ = false;
    bool lastFailed_ = false;
};

// Builds the dialog, inactive, under a canvas of the screen.
LifeRecoveryModal* BuildLifeRecoveryModal(eng::World& world, eng::Object* canvas);
