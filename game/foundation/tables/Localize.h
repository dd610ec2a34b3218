#pragma once
#include <string>
#include <string_view>
#include <vector>

// One row of the localisation table. A text may hold the two characters '\' 'n' where a line
// break is meant.
struct LocalizeData {
    std::string Key;
    std::string J_Text;
    std::string E_Text;
};

struct LocalizeDataList {
    std::vector<::LocalizeData> localizeDataList;
};

// Texts that come from data, looked up by key in "CsvData/LocalizeData" (loaded on first use and
// kept). Rows are scanned in table order: the first row with the key wins.
class Localize {
public:
    static constexpr const char* kResourcePath = "CsvData/LocalizeData";

    // The loaded table.
    static const LocalizeDataList& LocalizeData();
    // J_Text in Japanese, else E_Text, with every '\' 'n' pair made a line break; "" for an
    // unknown key, which is logged once.
    static std::string GetText(const std::string& key);
    // The same in the language asked for, whatever the player's.
    static std::string GetText(const std::string& key, bool japanese);
    // GetText with every "{0}" in the text replaced by `value` (a number, a name).
    static std::string Format(const std::string& key, const std::string& value);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "LocalizeData.csv");
    static void Release();
};
