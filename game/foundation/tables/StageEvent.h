#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "foundation/tables/TableEnums.h"

// One scripted talk line inside a stage.
struct StageEventData {
    int stageID = 0;
    // The turn at which it plays.
    int eventTurn = 0;
    std::string charaName;
    // Localisation key of the line.
    std::string localizeKey;
    FaceAnimState animState = FaceAnimState::None;
    std::string gimmickName;
    // Seconds before the next event of the same turn.
    float waitTime = 0;
};

struct StageEventDataList {
    std::vector<StageEventData> dataList;
};

// The stage-event table ("CsvData/StageEventData"), loaded on first use.
class StageEvent {
public:
    static const StageEventDataList& Data();
    // Every row of the stage, in table order (empty when none): a new list.
    static std::vector<StageEventData> GetStageEventData(int stageID);
    // The first row of the stage, or null.
    static const StageEventData* GetData(int id);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "StageEventData.csv");
    static void Release();
};
