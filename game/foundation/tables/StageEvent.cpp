/*
 * Supplies the scripted events of a stage from a cached table in which one stage may own several
 * rows. GetStageEventData collects them all as copies, while GetData stops at the first and points
 * into the cache. Neither sorts by eventTurn, so the order within a stage is the order in the CSV
 * file.
 */
#include "foundation/tables/StageEvent.h"

#include <algorithm>
#include <optional>

#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<StageEventData>& Schema() {
    static const TableSchema<StageEventData> schema = [] {
        TableSchema<StageEventData> s("CsvData/StageEventData");
        // animState must lie in 0 to 10; an 11 drops the whole event, not just the face.
        s.Int("stageID", &StageEventData::stageID)
            .Int("eventTurn", &StageEventData::eventTurn)
            .String("charaName", &StageEventData::charaName)
            .String("localizeKey", &StageEventData::localizeKey)
            .Enum("animState", &StageEventData::animState, kFaceAnimStateCount)
            .String("gimmickName", &StageEventData::gimmickName)
            .Float("waitTime", &StageEventData::waitTime);
        return s;
    }();
    return schema;
}

std::optional<StageEventDataList>& Cache() {
    static std::optional<StageEventDataList> cache;
    return cache;
}

}  // namespace

const StageEventDataList& StageEvent::Data() {
    if (!Cache()) Cache() = StageEventDataList{Schema().Load()};
    return *Cache();
}

void StageEvent::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = StageEventDataList{Schema().Parse(csv, fileName)};
}

void StageEvent::Release() { Cache().reset(); }

std::vector<StageEventData> StageEvent::GetStageEventData(int stageID) {
    // Being copies, the events stay valid after Release or a reload.
    std::vector<StageEventData> events;
    for (const StageEventData& r : Data().dataList)
        if (r.stageID == stageID) events.push_back(r);
    return events;
}

// `id` is a stage id, so a stage's later events cannot be reached this way.
const StageEventData* StageEvent::GetData(int id) {
    const auto& rows = Data().dataList;
    auto it = std::find_if(rows.begin(), rows.end(), [id](const StageEventData& r) { return r.stageID == id; });
    return it == rows.end() ? nullptr : &*it;
}
