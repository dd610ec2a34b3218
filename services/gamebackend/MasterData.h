#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace gamebackend {

// The service's configuration of namespaces and models, read from a data file (no secrets in
// it: key ids only; their material comes with ServiceConfig).
struct MasterAction {
    std::string action;
    // May hold "#{name}" placeholders, filled when a sheet is issued.
    nlohmann::json request;
};

struct StaminaModel {
    int64_t maxValue = 0;
    int64_t recoverIntervalMinutes = 0;
    int64_t recoverValue = 0;
    int64_t initialValue = 0;
};

struct ExchangeRateModel {
    std::vector<MasterAction> consumeActions;
    std::vector<MasterAction> acquireActions;
};

struct ExchangeNamespace {
    std::string keyId;
    std::map<std::string, ExchangeRateModel> rates;
};

struct SalesItemModel {
    std::string name;
    std::string metadata;
    std::vector<MasterAction> consumeActions;
    std::vector<MasterAction> acquireActions;
};

struct DisplayItemModel {
    std::string displayItemId;
    std::string type;
    SalesItemModel salesItem;
};

struct ShowcaseModel {
    std::string metadata;
    std::vector<DisplayItemModel> displayItems;
};

struct ShowcaseNamespace {
    std::string keyId;
    std::map<std::string, ShowcaseModel> showcases;
};

struct MasterData {
    int64_t sessionLifetimeMinutes = 1440;
    int64_t stampSheetLifetimeMinutes = 60;
    // Bound on every count a client may ask for (withdrawals, exchanges, count-ups).
    int64_t maxCount = 1000;
    int64_t maxBalance = 999999999;
    int maxSlot = 9;

    // Account namespace -> the key id its login must name.
    std::map<std::string, std::string> accountNamespaces;
    std::set<std::string> gatewayNamespaces;
    std::set<std::string> walletNamespaces;
    // (namespace, stamina name) -> model.
    std::map<std::pair<std::string, std::string>, StaminaModel> staminas;
    std::map<std::string, ExchangeNamespace> exchanges;
    // (namespace, limit, counter) -> the service's own maximum.
    std::map<std::tuple<std::string, std::string, std::string>, int64_t> counters;
    std::map<std::string, ShowcaseNamespace> showcases;
    std::set<std::string> distributorNamespaces;
    std::set<std::string> jobQueueNamespaces;

    // Every key id the master data names; each needs key material in ServiceConfig.
    std::set<std::string> KeyIds() const;

    // A broken file gives nullopt and a message naming the first fault found.
    static std::optional<MasterData> Parse(std::string_view jsonText, std::string* error);
    static std::optional<MasterData> Load(const std::filesystem::path& file, std::string* error);
};

}  // namespace gamebackend
