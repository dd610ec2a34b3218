#pragma once
#include <string>
#include <string_view>
#include <vector>

// One reward of a stage clear: the item shown with its amount, and the backend reward that is
// granted once (count 1; the backend decides how much it gives).
struct RewardData {
    // The group key a stage row names in clearRewardKey.
    std::string rewardKey;
    int itemID = 0;
    int value = 0;
    std::string rewardNamespaceName;
};

struct RewardDataList {
    std::vector<RewardData> dataList;
};

// The stage-clear reward table ("CsvData/RewardData"), loaded on first use and kept for the run.
class Reward {
public:
    static constexpr const char* kResourcePath = "CsvData/RewardData";

    static const RewardDataList& Data();
    // Every row of the group, in table order; empty for a key without rows (an exact match).
    static std::vector<RewardData> GetDataList(const std::string& clearRewardKey);

    static void LoadFromCsv(std::string_view csv, const std::string& fileName = "RewardData.csv");
    static void Release();
};
