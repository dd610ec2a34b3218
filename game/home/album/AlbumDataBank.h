#pragma once
#include <string>
#include <string_view>
#include <vector>

// One episode of the album.
struct AlbumData {
    // Shown on the cell as written.
    std::string id;
    std::string titleNameKey;
    std::string summaryKey;
    // The story id of the episode's script.
    std::string advFileName;
    // Cleared stages from which the episode is unlocked.
    int releaseStageLevel = 0;
};

struct AlbumDataList {
    std::vector<AlbumData> dataList;
};

// The album table ("CsvData/AlbumData"), loaded on first use and kept.
class AlbumDataBank {
public:
    static constexpr const char* kResourcePath = "CsvData/AlbumData";

    static const AlbumDataList& Data();
    // The first row with that id, or null.
    static const AlbumData* GetData(const std::string& id);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "AlbumData.csv");
    static void Release();
};
