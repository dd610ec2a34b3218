#pragma once
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/World.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"

// Asks a player who has come far to review the game, and opens its store page.
class ReviewModal : public ModalBase {
public:
    // The setting that holds the store page's address.
    static constexpr const char* kStoreSetting = "storeReviewUrl";

    eng::Handle<eng::Button> closeButton;
    eng::Handle<eng::Button> reviewButton;

    void Open() override;
    void Close() override;
    void Init();
    // Opens the store page; the dialog stays open.
    eng::Routine ReviewAndroid();
};

// Builds the dialog, inactive, under a canvas of the screen.
ReviewModal* BuildReviewModal(eng::World& world, eng::Object* canvas);
