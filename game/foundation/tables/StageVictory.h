#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "foundation/tables/TableEnums.h"

// The four goals of a stage: each a kind, the block or cell-state id, and the number to clear.
struct VictoryData {
    int stageID = 0;
    VictoryTarget target1 = VictoryTarget::None;
    int id_1 = 0;
    int count_1 = 0;
    VictoryTarget target2 = VictoryTarget::None;
    int id_2 = 0;
    int count_2 = 0;
    VictoryTarget target3 = VictoryTarget::None;
    int id_3 = 0;
    int count_3 = 0;
    VictoryTarget target4 = VictoryTarget::None;
    int id_4 = 0;
    int count_4 = 0;
};

struct VictoryDataList {
    std::vector<VictoryData> dataList;
};

// The goal table ("CsvData/VictoryData"), loaded on first use; the first match wins.
class StageVictory {
public:
    static const VictoryDataList& Data();
    // The first row with that stage id, or null.
    static const VictoryData* GetData(int id);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "VictoryData.csv");
    static void Release();
};
