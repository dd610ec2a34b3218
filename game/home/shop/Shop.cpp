/*
 * Holds the shop table in memory and answers lookups by product id. The schema parses and checks
 * the rows, Convert turns them into ShopData, and the result sits in one cache shared by all
 * callers. The first read loads it, LoadFromCsv replaces it, and after Release the next read loads
 * again. References and row pointers handed out point into that cache, so none may be kept across
 * LoadFromCsv or Release.
 */
#include "home/shop/Shop.h"

#include <optional>

#include "foundation/tables/MasterTable.h"

namespace {

// The row as the file holds it; the badge is checked into its enumeration.
struct ShopRow {
    std::string id;
    std::string productNameKey;
    int order = 0;
    int popupKind = -1;
};

const TableSchema<ShopRow>& Schema() {
    static const TableSchema<ShopRow> schema = [] {
        TableSchema<ShopRow> s(Shop::kResourcePath);
        s.String("id", &ShopRow::id)
            .String("productNameKey", &ShopRow::productNameKey)
            .Int("order", &ShopRow::order)
            .Int("popupKind", &ShopRow::popupKind)
            .Check([](const ShopRow& r) {
                if (r.id.empty()) return std::string("id is empty");
                if (r.productNameKey.empty()) return std::string("productNameKey is empty");
                // ShopController::BuildCard uses the kind as an index into a card's three badges,
                // so this range has to match that array.
                if (r.popupKind < -1 || r.popupKind > 2) return std::string("popupKind is not -1, 0, 1 or 2");
                return std::string();
            });
        return s;
    }();
    return schema;
}

ShopDataList Convert(const std::vector<ShopRow>& rows) {
    ShopDataList list;
    for (const ShopRow& r : rows)
        list.dataList.push_back({r.id, r.productNameKey, r.order, static_cast<ShopPopupKind>(r.popupKind)});
    return list;
}

std::optional<ShopDataList>& Cache() {
    static std::optional<ShopDataList> cache;
    return cache;
}

}  // namespace

const ShopDataList& Shop::ShopData() {
    if (!Cache()) Cache() = Convert(Schema().Load());
    return *Cache();
}

const ::ShopData* Shop::GetShopData(const std::string& _id) {
    // With duplicate ids the earliest row wins.
    for (const ::ShopData& row : ShopData().dataList)
        if (row.id == _id) return &row;
    return nullptr;
}

void Shop::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = Convert(Schema().Parse(csv, fileName));
}

void Shop::Release() { Cache().reset(); }
