/*
 * Provides the goals of a stage, one row per stage id with four fixed goal positions. Goal kinds
 * may be written as names or numbers, and the schema turns both into the same enum value before
 * the row is cached. Lookups return a pointer into that cache, valid until the table is replaced
 * or released, or null for a stage without a row.
 */
#include "foundation/tables/StageVictory.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tables/MasterTable.h"

namespace {

// The goal kinds by value; the stage editor's goal rows name them.
const std::vector<std::string> kTargetNames{"None", "Block", "Slot"};

const TableSchema<VictoryData>& Schema() {
    static const TableSchema<VictoryData> schema = [] {
        TableSchema<VictoryData> s("CsvData/VictoryData");
        // The position in kTargetNames is the stored value, so its order must match VictoryTarget:
        // "Slot" and "2" both become VictoryTarget::Slot. Names are compared exactly, so "slot" is
        // refused and the row skipped. All four goals need their columns in the header, even when
        // a stage uses fewer.
        s.Int("stageID", &VictoryData::stageID)
            .NamedEnum("target1", &VictoryData::target1, kTargetNames)
            .Int("id_1", &VictoryData::id_1)
            .Int("count_1", &VictoryData::count_1)
            .NamedEnum("target2", &VictoryData::target2, kTargetNames)
            .Int("id_2", &VictoryData::id_2)
            .Int("count_2", &VictoryData::count_2)
            .NamedEnum("target3", &VictoryData::target3, kTargetNames)
            .Int("id_3", &VictoryData::id_3)
            .Int("count_3", &VictoryData::count_3)
            .NamedEnum("target4", &VictoryData::target4, kTargetNames)
            .Int("id_4", &VictoryData::id_4)
            .Int("count_4", &VictoryData::count_4);
        return s;
    }();
    return schema;
}

std::optional<VictoryDataList>& Cache() {
    static std::optional<VictoryDataList> cache;
    return cache;
}

}  // namespace

const VictoryDataList& StageVictory::Data() {
    if (!Cache()) Cache() = VictoryDataList{Schema().Load()};
    return *Cache();
}

void StageVictory::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = VictoryDataList{Schema().Parse(csv, fileName)};
}

void StageVictory::Release() { Cache().reset(); }

const VictoryData* StageVictory::GetData(int id) {
    const auto& rows = Data().dataList;
    // If a stage id appears twice, the goals of the later row are ignored without a log line.
    auto it = std::find_if(rows.begin(), rows.end(), [id](const VictoryData& r) { return r.stageID == id; });
    return it == rows.end() ? nullptr : &*it;
}
