#pragma once
#include "core/Handle.h"
#include "core/Routine.h"
#include "foundation/shell/SceneBase.h"
#include "ui/Button.h"

class HomeHeader;
class ShopController;

// The shop screen: the header, the player's coins, the cards, and the way back home.
class ShopScene : public SceneBase {
public:
    eng::Handle<eng::Button> backButton;
    eng::Handle<ShopController> shopController;
    // Beyond the screen's fields: its header.
    eng::Handle<HomeHeader> homeHeader;

    eng::Routine SceneStart() override;
    eng::Routine SceneEnd() override;

private:
    bool isInit = false;
};

// The dialog form of the shop, on the puzzle screen: opened when a continue or a life refill
// needs more coins. Its list is built at the first opening and kept while the screen lives.
class ShopModal;

// Registers "ShopScene" (replacing the stand-in), "ShopModal" and the two card templates.
void RegisterShopTemplates();
