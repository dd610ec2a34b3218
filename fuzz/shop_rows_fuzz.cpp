// The shop table: the input is its CSV text; then the look-ups the shop screen makes.
#include "FuzzSupport.h"
#include "home/shop/Shop.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Round round;
    Shop::LoadFromCsv(fuzz::Text(data, size), "fuzz.csv");
    const ShopDataList& list = Shop::ShopData();
    for (const ShopData& row : list.dataList) {
        // Every row kept is one the screen can use: an id, a name key, a known badge.
        if (row.id.empty() || row.productNameKey.empty()) __builtin_trap();
        const int badge = static_cast<int>(row.popupKind);
        if (badge < -1 || badge > 2) __builtin_trap();
        if (Shop::GetShopData(row.id) == nullptr) __builtin_trap();
    }
    for (const char* id : {"", "coin_pack_first", "item_set_3", "hammer_x3"}) Shop::GetShopData(id);
    Shop::Release();
    return 0;
}
