#include "foundation/tables/StageVictory.h"

#include <algorithm>
#include <optional>

#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<VictoryData>& Schema() {
    static const TableSchema<VictoryData> schema = [] {
        TableSchema<VictoryData> s("CsvData/VictoryData");
        s.Int("stageID", &VictoryData::stageID)
            .Enum("target1", &VictoryData::target1, kVictoryTargetCount)
            .Int("id_1", &VictoryData::id_1)
            .Int("count_1", &VictoryData::count_1)
            .Enum("target2", &VictoryData::target2, kVictoryTargetCount)
            .Int("id_2", &VictoryData::id_2)
            .Int("count_2", &VictoryData::count_2)
            .Enum("target3", &VictoryData::target3, kVictoryTargetCount)
            .Int("id_3", &VictoryData::id_3)
            .Int("count_3", &VictoryData::count_3)
            .Enum("target4", &VictoryData::target4, kVictoryTargetCount)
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
    auto it = std::find_if(rows.begin(), rows.end(), [id](const VictoryData& r) { return r.stageID == id; });
    return it == rows.end() ? nullptr : &*it;
}
