#pragma once
#include <string>
#include <string_view>
#include <vector>

// How new blocks are drawn: block ids and the weight of each, in the same order.
struct GenerateData {
    std::string key;
    std::vector<int> list;
    std::vector<int> perList;
};

struct GenerateDataList {
    std::vector<GenerateData> dataList;
};

// The generation table ("CsvData/GenerateData"), loaded on first use; the first match wins.
// A row whose two lists differ in length is skipped (logged): the picker pairs them.
class StageGenerate {
public:
    static const GenerateDataList& Data();
    // The first row whose key equals `key` exactly (case and spaces count), or null.
    static const GenerateData* GetBlockData(const std::string& key);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "GenerateData.csv");
    static void Release();
};
