/*
 * Serves item rows from a CSV table held in one process-wide cache. Lookups reach the rows through
 * Data, which parses the file on first use, and then scan them in order; the field getters add a
 * log line and a fallback value for an id without a row. LoadFromCsv and Release replace or drop
 * the cached rows, so a row pointer obtained before either call must not be used after it.
 */
#include "foundation/tables/Item.h"

#include <algorithm>
#include <optional>

#include "foundation/support/Loggeer.h"
#include "foundation/tables/Localize.h"
#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<ItemData>& Schema() {
    static const TableSchema<ItemData> schema = [] {
        TableSchema<ItemData> s("CsvData/ItemData");
        s.Int("id", &ItemData::id)
            .String("itemNameKey", &ItemData::itemNameKey)
            .String("itemDescriotionKey", &ItemData::itemDescriotionKey)
            .String("fileName", &ItemData::fileName)
            .Int("maximum", &ItemData::maximum);
        return s;
    }();
    return schema;
}

std::optional<ItemDataList>& Cache() {
    static std::optional<ItemDataList> cache;
    return cache;
}

// `lookup` only names the calling getter in the log, as in "Item::GetMaximum: no item 7".
const ItemData* RowOrLog(int itemID, const char* lookup) {
    const ItemData* row = Item::GetData(itemID);
    if (!row) Loggeer::ErrorLog(std::string("Item::") + lookup + ": no item " + std::to_string(itemID));
    return row;
}

}  // namespace

const ItemDataList& Item::Data() {
    // A failed load still leaves an empty list in the cache, so the file is not tried again until
    // Release.
    if (!Cache()) Cache() = ItemDataList{Schema().Load()};
    return *Cache();
}

void Item::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = ItemDataList{Schema().Parse(csv, fileName)};
}

void Item::Release() { Cache().reset(); }

const ItemData* Item::GetData(int itemID) {
    const auto& rows = Data().dataList;
    auto it = std::find_if(rows.begin(), rows.end(), [itemID](const ItemData& r) { return r.id == itemID; });
    return it == rows.end() ? nullptr : &*it;
}

std::string Item::GetItemName(int itemID) {
    const ItemData* row = RowOrLog(itemID, "GetItemName");
    return row ? Localize::GetText(row->itemNameKey) : "";
}

std::string Item::GetItemDescription(int itemID) {
    const ItemData* row = RowOrLog(itemID, "GetItemDescription");
    return row ? Localize::GetText(row->itemDescriotionKey) : "";
}

eng::SpritePtr Item::GetItemSprite(int itemID) {
    const ItemData* row = RowOrLog(itemID, "GetItemSprite");
    // LoadSprite refuses unsafe paths built from table data and logs a missing picture.
    return row ? eng::LoadSprite("ItemImage/" + row->fileName) : nullptr;
}

int Item::GetMaximum(int itemID) {
    const ItemData* row = RowOrLog(itemID, "GetMaximum");
    // A 0 may also come from a row whose maximum is 0; only the log tells the two apart.
    return row ? row->maximum : 0;
}
