/*
 * Gives access to stage definitions by stage id, reading the table when it is first needed and
 * keeping it until it is replaced or released. The schema only checks that the integer columns
 * parse; file names and keys are stored as plain text, so a wrong one goes unnoticed here. Callers
 * hold pointers into the cached list, which do not outlive a reload.
 */
#include "foundation/tables/Stage.h"

#include <algorithm>
#include <optional>

#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<StageData>& Schema() {
    static const TableSchema<StageData> schema = [] {
        TableSchema<StageData> s("CsvData/StageData");
        // A column added here must also be added to each CSV source, fixtures included, or that
        // source loads as an empty table.
        s.Int("stageID", &StageData::stageID)
            .String("stageNameKey", &StageData::stageNameKey)
            .String("puzzleDataFile", &StageData::puzzleDataFile)
            .String("generateDataKey", &StageData::generateDataKey)
            .Int("turnLimit", &StageData::turnLimit)
            .Int("starBorder", &StageData::starBorder)
            .String("bgm_file", &StageData::bgm_file)
            .String("backGroundFile", &StageData::backGroundFile)
            .String("charaAnimKey", &StageData::charaAnimKey)
            .String("clearRewardKey", &StageData::clearRewardKey)
            .String("ADVFileName", &StageData::ADVFileName);
        return s;
    }();
    return schema;
}

std::optional<StageDataList>& Cache() {
    static std::optional<StageDataList> cache;
    return cache;
}

}  // namespace

const StageDataList& Stage::Data() {
    if (!Cache()) Cache() = StageDataList{Schema().Load()};
    return *Cache();
}

void Stage::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = StageDataList{Schema().Parse(csv, fileName)};
}

void Stage::Release() { Cache().reset(); }

const StageData* Stage::GetData(int id) {
    const auto& rows = Data().dataList;
    auto it = std::find_if(rows.begin(), rows.end(), [id](const StageData& r) { return r.stageID == id; });
    return it == rows.end() ? nullptr : &*it;
}
