#include "home/shop/ShopProductCase.h"

#include <string>

void ShopProductCase::CreateSetInfo(int num) {
    for (const eng::Handle<ShopProductSetInfo>& row : itemInfo)
        if (ShopProductSetInfo* r = row.Get())
            if (eng::Text* t = r->itemValueText.Get()) t->text = "x" + std::to_string(num);
}

void ShopProductCase::SetActive() {
    if (buyLimit == 0) return;
    // The card stays in its place and says so, rather than vanishing from under the finger.
    const bool soldOut = SoldOut();
    if (eng::Object* o = soldOutObj.Get()) o->SetActive(soldOut);
    if (eng::Button* b = buyButton.Get()) b->interactable = !soldOut;
}

void ShopProductCase::UpdateBuyCount() {
    buyCount += 1;
    SetActive();
}
