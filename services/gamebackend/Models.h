#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gamebackend {

// Times are milliseconds since 1970-01-01 00:00 UTC throughout.

// An initialised connection profile; the token is opaque to the caller.
struct Profile {
    std::string token;
};

struct Account {
    std::string userId;
    std::string password;
    int64_t createdAt = 0;
};

// Every call but the session-less ones carries this. The service trusts only the token; a
// userId that is not the token's own is refused.
struct GameSession {
    std::string accessToken;
    std::string userId;
    int64_t expiresAt = 0;
};

struct GatewayUser {
    std::string namespaceName;
    std::string userId;
    bool allowConcurrentAccess = false;
};

struct TakeOverSetting {
    int type = 0;
    std::string userIdentifier;
};

struct Wallet {
    int slot = 0;
    int64_t paid = 0;
    int64_t free = 0;
};

struct Withdrawal {
    Wallet wallet;
    int64_t withdrawnPaid = 0;
    int64_t withdrawnFree = 0;
};

struct Stamina {
    std::string staminaName;
    int64_t value = 0;
    int64_t maxValue = 0;
    int64_t recoverIntervalMinutes = 0;
    int64_t recoverValue = 0;
    // 0 when no recovery is pending (full).
    int64_t nextRecoverAt = 0;
};

// Key/value pairs that fill the "#{key}" placeholders of a rate or sales item.
struct ConfigEntry {
    std::string key;
    std::string value;
};

// What an exchange or a showcase purchase returns: run the sheet to complete it.
struct StampSheetIssue {
    std::string stampSheet;
    std::string stampSheetEncryptionKeyId;
};

// One action of a sales item or rate: its identifier and its request as JSON text.
struct Action {
    std::string action;
    std::string request;
};

struct SalesItem {
    std::string name;
    std::string metadata;
    std::vector<Action> consumeActions;
    std::vector<Action> acquireActions;
};

struct DisplayItem {
    std::string displayItemId;
    std::string type;
    SalesItem salesItem;
};

struct Showcase {
    std::string name;
    std::string metadata;
    std::vector<DisplayItem> displayItems;
};

struct Counter {
    std::string limitName;
    std::string counterName;
    int64_t count = 0;
    int64_t createdAt = 0;
    int64_t updatedAt = 0;
};

struct Job {
    std::string jobId;
    std::string scriptId;
    std::string args;
};

struct JobResult {
    int statusCode = 0;
    std::string result;
};

struct JobRun {
    std::optional<Job> job;
    std::optional<JobResult> result;
    bool isLastJob = true;
};

}  // namespace gamebackend
