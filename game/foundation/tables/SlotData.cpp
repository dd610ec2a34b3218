/*
 * Keeps the cell-state rows in a cache that fills itself on the first lookup and answers queries
 * by id with a linear scan. The schema ties CSV columns to fields, and both the shipped file and a
 * caller's text pass through it, so they obey the same rules. Returned pointers refer to the
 * cached rows and end with the next LoadFromCsv or Release.
 */
#include "foundation/tables/SlotData.h"

#include <algorithm>
#include <optional>

#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<BlockSlotData>& Schema() {
    static const TableSchema<BlockSlotData> schema = [] {
        TableSchema<BlockSlotData> s("CsvData/BlockSlotData");
        // breakType takes 0 or 1; a row holding 2 is logged and dropped whole, so its id is then
        // not found.
        s.Int("id", &BlockSlotData::id)
            .String("name", &BlockSlotData::name)
            .String("fileName", &BlockSlotData::fileName)
            .Enum("breakType", &BlockSlotData::breakType, kSlotBreakTypeCount)
            .Bool("isMatch", &BlockSlotData::isMatch)
            .Bool("isSwap", &BlockSlotData::isSwap)
            .Bool("isFall", &BlockSlotData::isFall)
            .Bool("isEffect", &BlockSlotData::isEffect)
            .Int("downGradeID", &BlockSlotData::downGradeID)
            .String("breakEffectName", &BlockSlotData::breakEffectName)
            .String("breakSEName", &BlockSlotData::breakSEName);
        return s;
    }();
    return schema;
}

std::optional<BlockSlotDataList>& Cache() {
    static std::optional<BlockSlotDataList> cache;
    return cache;
}

}  // namespace

const BlockSlotDataList& SlotData::Data() {
    // Tests for a load having happened, not for rows: an empty table counts as loaded.
    if (!Cache()) Cache() = BlockSlotDataList{Schema().Load()};
    return *Cache();
}

void SlotData::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = BlockSlotDataList{Schema().Parse(csv, fileName)};
}

void SlotData::Release() { Cache().reset(); }

const BlockSlotData* SlotData::GetBlockSlotData(int id) {
    const auto& rows = Data().dataList;
    auto it = std::find_if(rows.begin(), rows.end(), [id](const BlockSlotData& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}
