#pragma once
#include <array>
#include <vector>

#include "backend/shop/ProductGS2.h"
#include "core/Component.h"
#include "core/Handle.h"
#include "core/Object.h"
#include "home/shop/ShopProductSetInfo.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

// One card of the shop: a product's picture, title, what it gives, its price and its buy
// button; a set card lists its items. A capped product that reached its cap shows "sold out".
class ShopProductCase : public eng::Component {
public:
    static constexpr int kBadgeCount = 3;

    eng::Handle<eng::Text> titleText;
    eng::Handle<eng::Text> itemValueText;
    eng::Handle<eng::Text> priceText;
    eng::Handle<eng::Button> buyButton;
    std::vector<eng::Handle<ShopProductSetInfo>> itemInfo;
    eng::Handle<eng::Object> infoRoot;
    // Indexed by ShopPopupKind; each sits under a parent shown with it.
    std::array<eng::Handle<eng::Object>, kBadgeCount> saleIconObj;
    ProductGS2 info;
    int buyCount = 0;
    int buyLimit = 0;

    // Beyond the card's fields: the product picture, the line under the title, the coin mark of a
    // coin price, and the sold-out stamp.
    eng::Handle<eng::Image> productImage;
    eng::Handle<eng::Text> descriptionText;
    eng::Handle<eng::Object> coinPriceIcon;
    eng::Handle<eng::Object> soldOutObj;
    eng::Handle<eng::Image> valueIcon;

    void CreateSetInfo(int num);
    // With a cap: sold out (stamp shown, button off) once buyCount reaches buyLimit.
    void SetActive();
    void UpdateBuyCount();
    bool SoldOut() const { return buyLimit != 0 && buyCount >= buyLimit; }
};
