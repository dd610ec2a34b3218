#pragma once
#include <functional>

#include "core/Handle.h"
#include "foundation/ui/ModalBase.h"
#include "ui/Button.h"

class ShopController;

// The shop as a dialog over the puzzle screen. The list is built at the first opening (not
// awaited: the standby overlay covers the dialog meanwhile) and kept, with its counts, for as
// long as the screen lives.
class ShopModal : public ModalBase {
public:
    eng::Handle<eng::Button> closeBtn;
    eng::Handle<ShopController> shopController;
    // Runs when the dialog closes (the game-over dialog reads its coins again).
    std::function<void()> onCloseAction;

    void Open() override;
    void Close() override;
};
