/*
 * Loads the stage-clear reward table through a schema that checks its rows, and keeps it in one
 * cache. Data() fills the cache only when it is empty, so a table given to LoadFromCsv beforehand
 * is used instead of the resource. After Release the next call loads the resource again.
 */
#include "home/rewards/Reward.h"

#include <optional>

#include "foundation/tables/MasterTable.h"

namespace {

const TableSchema<RewardData>& Schema() {
    static const TableSchema<RewardData> schema = [] {
        TableSchema<RewardData> s(Reward::kResourcePath);
        s.String("rewardKey", &RewardData::rewardKey)
            .Int("itemID", &RewardData::itemID)
            .Int("value", &RewardData::value)
            .String("rewardNamespaceName", &RewardData::rewardNamespaceName)
            // A row that grants nothing, or shows nothing, is a broken row.
            .Check([](const RewardData& r) {
                // The returned text names the broken rule; an empty string lets the row pass.
                if (r.rewardKey.empty()) return std::string("rewardKey is empty");
                if (r.rewardNamespaceName.empty()) return std::string("rewardNamespaceName is empty");
                if (r.itemID <= 0) return std::string("itemID is not a positive item id");
                return std::string();
            });
        return s;
    }();
    return schema;
}

std::optional<RewardDataList>& Cache() {
    static std::optional<RewardDataList> cache;
    return cache;
}

}  // namespace

const RewardDataList& Reward::Data() {
    if (!Cache()) Cache() = RewardDataList{Schema().Load()};
    return *Cache();
}

// The rows are copies, so the result outlives a later LoadFromCsv or Release, unlike the reference
// Data() hands out.
std::vector<RewardData> Reward::GetDataList(const std::string& clearRewardKey) {
    std::vector<RewardData> rows;
    for (const RewardData& row : Data().dataList)
        if (row.rewardKey == clearRewardKey) rows.push_back(row);
    return rows;
}

void Reward::LoadFromCsv(std::string_view csv, const std::string& fileName) {
    Cache() = RewardDataList{Schema().Parse(csv, fileName)};
}

void Reward::Release() { Cache().reset(); }
