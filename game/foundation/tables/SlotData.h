#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "foundation/tables/TableEnums.h"

// A state of a board cell, such as a covering.
struct BlockSlotData {
    int id = 0;
    std::string name;
    // Sprite in the cell sheet.
    std::string fileName;
    SlotBreakType breakType = SlotBreakType::InBlock;
    bool isMatch = false;
    bool isSwap = false;
    bool isFall = false;
    bool isEffect = false;
    int downGradeID = 0;
    std::string breakEffectName;
    std::string breakSEName;
};

struct BlockSlotDataList {
    std::vector<BlockSlotData> dataList;
};

// The cell-state table ("CsvData/BlockSlotData"), loaded on first use; the first match wins.
class SlotData {
public:
    static const BlockSlotDataList& Data();
    // The first row with that id, or null.
    static const BlockSlotData* GetBlockSlotData(int id);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "BlockSlotData.csv");
    static void Release();
};
