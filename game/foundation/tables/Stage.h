#pragma once
#include <string>
#include <string_view>
#include <vector>

// One stage. Stage 99999 serves the home screen's debug switch.
struct StageData {
    int stageID = 0;
    // Localisation key of the stage's area name.
    std::string stageNameKey;
    // Board file under "StageData/".
    std::string puzzleDataFile;
    std::string generateDataKey;
    int turnLimit = 0;
    // Score at which the star gauge is full.
    int starBorder = 0;
    std::string bgm_file;
    // Background sprite under "Background/".
    std::string backGroundFile;
    std::string charaAnimKey;
    std::string clearRewardKey;
    // The story played before the stage; "" for none.
    std::string ADVFileName;
};

struct StageDataList {
    std::vector<StageData> dataList;
};

// The stage table ("CsvData/StageData"), loaded on first use; the first match wins.
class Stage {
public:
    static const StageDataList& Data();
    // The first row with that stage id, or null.
    static const StageData* GetData(int id);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "StageData.csv");
    static void Release();
};
