#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "home/shop/ShopProductCase.h"
#include "ui/Text.h"

// Builds the shop's cards from the backend's catalogue once the store is set up, orders them by
// the shop table, shows the player's paid and free coins, and buys a product when its card's
// button is pressed. Shared by the shop screen and the shop dialog.
class ShopController : public eng::Component {
public:
    // The store's set-up is waited for this many frames at most (20 s).
    static constexpr int kStoreWaitFrames = 1200;

    // Templates of a card and of a set card.
    std::string cardTemplate = "ShopProductCase";
    std::string setCardTemplate = "ShopProductSetCase";
    eng::Handle<eng::Object> scrollRoot;
    eng::Handle<eng::Text> paidValueText;
    eng::Handle<eng::Text> freeValueText;
    std::vector<eng::Handle<ShopProductCase>> shopProductList;
    bool initialize = false;

    eng::Routine Init();
    void UpdateUI();
    void Sort();
    // The buy action of a card.
    void Buy(eng::Handle<ShopProductCase> card);

    bool IsBuying() const { return buying_; }

private:
    void BuildCard(const ProductGS2& product);

    bool buying_ = false;
};
