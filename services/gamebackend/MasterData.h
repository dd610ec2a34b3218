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

// One grant a purchase pays for: `count` of that rate (an item set's item and its amount).
struct GrantPayment {
    std::string rateName;
    int64_t count = 0;
};

// What earns free grants: each time the player reaches a new multiple of `every` on a counter
// (a counted stage clear, 20 clears, 20 stars), or each new UTC day. One earning pays for `grants`
// grants of the rates that name the condition; a newer earning of the same condition replaces an
// older one that was not used up.
//
// A purchase condition (`pays` instead of `grants`) sits on a counter that only purchases move:
// each step earns exactly its payments (so many of that rate, nothing else), and what one
// purchase earned stays until it is used, however many purchases follow.
struct GrantCondition {
    std::string name;
    // Counter conditions: the counter and the step; empty counterName for a daily condition.
    std::string limitNamespace;
    std::string limitName;
    std::string counterName;
    int64_t every = 0;
    bool daily = false;
    int64_t grants = 0;
    std::vector<GrantPayment> pays;

    bool IsPurchase() const { return !pays.empty(); }
    // What one earning pays of `rate`; 0 when it pays none of it.
    int64_t PaysOf(const std::string& rate) const;
};

struct CounterModel {
    // The service's own maximum.
    int64_t maxValue = 0;
    // Moved only by the service's own sheets (a purchase): a client's count-up is refused, so the
    // grants a purchase earns cannot be earned by counting.
    bool purchaseOnly = false;
};

struct ExchangeRateModel {
    std::vector<MasterAction> consumeActions;
    std::vector<MasterAction> acquireActions;
    // Names of the grant conditions whose earnings pay for this rate, tried in this order, the
    // purchases after all others (a purchase's grants never vanish, the others' may be replaced).
    // A rate that costs nothing must name at least one; empty only for rates with consume actions.
    std::vector<std::string> earnedBy;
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
    // Failed logins and take-overs of one account or identifier: after this many in a row, each
    // further attempt waits (refused as Throttled) a delay that doubles from the first up to the
    // longest; the count is forgotten after a success or a day without failures.
    int64_t failedSignInsBeforeDelay = 5;
    int64_t failedSignInDelaySeconds = 30;
    int64_t failedSignInMaxDelaySeconds = 3600;

    // Account namespace -> the key id its login must name.
    std::map<std::string, std::string> accountNamespaces;
    std::set<std::string> gatewayNamespaces;
    std::set<std::string> walletNamespaces;
    // (namespace, stamina name) -> model.
    std::map<std::pair<std::string, std::string>, StaminaModel> staminas;
    std::map<std::string, ExchangeNamespace> exchanges;
    // (namespace, limit, counter) -> its model.
    std::map<std::tuple<std::string, std::string, std::string>, CounterModel> counters;
    std::map<std::string, ShowcaseNamespace> showcases;
    std::set<std::string> distributorNamespaces;
    std::set<std::string> jobQueueNamespaces;
    std::map<std::string, GrantCondition> grantConditions;

    // The conditions counting on one counter.
    std::vector<const GrantCondition*> ConditionsOn(const std::string& ns, const std::string& limit,
                                                    const std::string& counter) const;

    // Every key id the master data names; each needs key material in ServiceConfig.
    std::set<std::string> KeyIds() const;

    // A broken file gives nullopt and a message naming the first fault found.
    static std::optional<MasterData> Parse(std::string_view jsonText, std::string* error);
    static std::optional<MasterData> Load(const std::filesystem::path& file, std::string* error);
};

}  // namespace gamebackend
