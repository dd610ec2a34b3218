/*
 * Turns the backend's product list into shop cards and carries out purchases. Init fetches the
 * list, sets up the store, builds a card per product, sorts the cards by the shop table and then
 * refreshes the coins and buttons. Buy hands the purchase to the backend client and returns; its
 * callback later updates the card's count and the coins. Cards are held by handle and looked up at
 * each use, since the screen can go away while a purchase is still running.
 */
#include "home/shop/ShopController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "backend/GS2Data_Coin.h"
#include "backend/shop/Purchaser.h"
#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "home/HomeUi.h"
#include "home/shop/Shop.h"
#include "render/Sprite.h"

namespace {

// The whole text must be a number that fits an int, otherwise the result is 0: "12" gives 12,
// while "12a", an empty text and an overflow give 0.
int Amount(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

// The pointer leads into the purchaser's own list, so use it at once and do not store it.
const store::Product* StoreProduct(const std::string& id) {
    Purchaser* purchaser = Purchaser::Instance();
    if (!purchaser) return nullptr;
    for (const store::Product& p : purchaser->productList)
        if (p.definition.id == id) return &p;
    return nullptr;
}

}  // namespace

eng::Routine ShopController::Init() {
    HomeUi::StandbyScope standby;
    std::optional<GS2Client::ProductListRecord> record;
    // The callback writes into a local of this routine, which stays alive because the read is
    // awaited right below.
    eng::Routine read = GS2Client::GetProductList([&record](const GS2Client::ProductListRecord& r) { record = r; });
    co_await read;
    // A callback that never ran leaves the record empty and is treated like an error.
    if (!record || record->error) {
        Loggeer::DebugLog("商品取得エラー : " + (record && record->error ? record->error->FullText() : std::string()));
        co_return;
    }
    co_await Purchaser::InitializePurchasing(*record->result);
    for (int counter = 1; !Purchaser::IsInitialized(); ++counter) {
        // The counter starts at 1, so exactly kStoreWaitFrames frames are waited before giving up.
        // No card has been built by then and initialize stays false.
        if (counter > kStoreWaitFrames) {
            Loggeer::DebugLog("Purchaser : エラー発生");
            co_return;
        }
        co_await eng::NextFrame();
    }
    Loggeer::DebugLog("Purchaser : 初期化確認");
    // Cards come after the store's set-up because BuildCard reads the localized prices from it.
    // Sort and UpdateUI work on the finished list, so they have to follow.
    for (const ProductGS2& product : *record->result) BuildCard(product);
    Sort();
    UpdateUI();
    initialize = true;
}

void ShopController::BuildCard(const ProductGS2& product) {
    const bool set = product.IsSetProduct();
    eng::Object* object = world().Instantiate(set ? setCardTemplate : cardTemplate, scrollRoot.Get());
    ShopProductCase* card = object ? object->GetComponent<ShopProductCase>() : nullptr;
    if (!card) {
        Loggeer::ErrorLog("ShopController: no card template for " + product.name);
        return;
    }
    object->SetName(product.name);
    object->SetActive(true);
    card->info = product;
    const ::ShopData* row = Shop::GetShopData(product.name);
    const store::Product* storeProduct = StoreProduct(product.name);
    // Both values are needed for a cap. Otherwise buyLimit stays 0, which the card takes as
    // unlimited.
    if (product.BoughtCount && product.BoughtLimit) {
        card->buyCount = *product.BoughtCount;
        card->buyLimit = *product.BoughtLimit;
    }
    // An empty ContentsId marks a product paid in coins. Buy makes the same test to choose the
    // purchase routine, so the two must stay in step.
    const bool coinPriced = product.ContentsId.empty();
    std::string price;
    if (coinPriced)
        price = product.CoinPrice ? std::to_string(*product.CoinPrice) : "";
    else if (storeProduct && storeProduct->availableToPurchase)
        price = storeProduct->localizedPriceString;
    if (eng::Text* t = card->priceText.Get()) t->text = price.empty() ? "---" : price;
    HomeUi::SetShown(card->coinPriceIcon, coinPriced);
    // A money product the store does not sell cannot be bought here.
    if (eng::Button* b = card->buyButton.Get()) b->interactable = !price.empty();
    if (eng::Text* t = card->itemValueText.Get())
        t->text = product.CurrencyCount ? "x" + std::to_string(*product.CurrencyCount) : "";
    // One amount applies to every row of the set: metadata "3" puts "x3" on each item.
    if (set) card->CreateSetInfo(Amount(product.Metadata));
    // A product without a table row still gets a card, titled with its raw name and with no
    // description.
    if (eng::Text* t = card->titleText.Get()) t->text = row ? HomeUi::Text(row->productNameKey) : product.name;
    if (eng::Text* t = card->descriptionText.Get()) t->text = row ? HomeUi::Text(row->productNameKey + "_DESC") : "";
    if (row && row->popupKind != ShopPopupKind::None) {
        const auto kind = static_cast<size_t>(row->popupKind);
        if (eng::Object* badge = card->saleIconObj[kind].Get()) {
            badge->SetActive(true);
            // The group around the badges starts hidden too, so showing the badge alone would
            // display nothing.
            if (eng::Object* parent = badge->parent()) parent->SetActive(true);
        }
    }
    if (eng::Image* image = card->productImage.Get()) image->sprite = eng::LoadSprite("Shop/" + product.name);
    // Money buys coins; coins buy the item the name carries.
    std::string icon = "ItemImage/item_coin";
    if (coinPriced)
        if (std::optional<std::string> word = GS2DataBank::GetItemNapespaceString(product.name)) {
            std::string file = *word;
            // The cast to unsigned char matters because tolower is undefined for negative char
            // values. A word "Hammer" would give "ItemImage/item_hammer".
            std::transform(file.begin(), file.end(), file.begin(), [](unsigned char ch) { return std::tolower(ch); });
            icon = "ItemImage/item_" + file;
        }
    if (eng::Image* image = card->valueIcon.Get()) image->sprite = eng::LoadSprite(icon);
    eng::Handle<ShopController> self = HandleAs<ShopController>();
    eng::Handle<ShopProductCase> handle = eng::HandleOf(card);
    if (eng::Button* b = card->buyButton.Get())
        b->onClick.AddListener([self, handle] {
            if (ShopController* c = self.Get()) c->Buy(handle);
        });
    // This is the card's own sold-out refresh, not the object's SetActive above. It reads buyCount
    // and buyLimit, so it must come after they are set.
    card->SetActive();
    shopProductList.push_back(handle);
}

void ShopController::Sort() {
    // A copy is sorted, which leaves the cached table in its own order. Rows of equal order keep
    // their place in the table.
    std::vector<::ShopData> rows = Shop::ShopData().dataList;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ::ShopData& a, const ::ShopData& b) { return a.order < b.order; });
    for (const ::ShopData& row : rows)
        for (const eng::Handle<ShopProductCase>& card : shopProductList)
            if (ShopProductCase* c = card.Get(); c && c->info.name == row.id) {
                // Moving each card to the end in ascending order leaves them sorted. Cards without
                // a table row are never moved, so they end up before all the others.
                c->gameObject().SetAsLastSibling();
                break;
            }
}

void ShopController::UpdateUI() {
    const auto [free, paid] = GS2Data_Coin::GetCoinValueFreePaid();
    if (eng::Text* t = freeValueText.Get()) t->text = std::to_string(free);
    if (eng::Text* t = paidValueText.Get()) t->text = std::to_string(paid);
    // A coin price the wallet cannot pay greys its button.
    for (const eng::Handle<ShopProductCase>& handle : shopProductList) {
        ShopProductCase* card = handle.Get();
        // Store products and coin products without a price keep the button state they already
        // have.
        if (!card || !card->info.ContentsId.empty() || !card->info.CoinPrice) continue;
        if (eng::Button* b = card->buyButton.Get())
            b->interactable = !card->SoldOut() && GS2Data_Coin::CheckHaveCoin(*card->info.CoinPrice);
    }
}

void ShopController::Buy(eng::Handle<ShopProductCase> card) {
    ShopProductCase* c = card.Get();
    // Only one purchase runs at a time per controller: buying_ is set before the routine starts
    // and cleared in its callback.
    if (!c || buying_ || c->SoldOut()) return;
    GS2Client* client = GS2Client::Instance();
    if (!client) {
        Loggeer::ErrorLog("ShopController: no backend client to buy with");
        return;
    }
    buying_ = true;
    HomeUi::Standby(true);
    eng::Handle<ShopController> self = HandleAs<ShopController>();
    // If the screen is gone when the purchase ends, there is nothing left to update. A failed
    // purchase leaves the count alone but still frees buying_ and refreshes the coins.
    auto done = [self, card](const GS2Client::EmptyRecord& record) {
        ShopController* controller = self.Get();
        if (!controller) return;
        controller->buying_ = false;
        if (!record.error)
            if (ShopProductCase* bought = card.Get()) bought->UpdateBuyCount();
        controller->UpdateUI();
    };
    // On the backend client, which outlives the screen: a delivery is never cut off midway.
    if (!c->info.ContentsId.empty())
        client->StartRoutine(GS2Client::BuyStoreProduct(done, c->info));
    else
        client->StartRoutine(GS2Client::BuyItemWithCoin(done, c->info));
}
