#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Routine.h"
#include "platform/Json.h"

// One reward being handed out: what was picked, the backend rewards it grants in order, and how
// many of them have gone through. Kept in the save store from before the first grant until the
// last, so a failed grant leaves the rest due, and a retry grants only what is left: nothing is
// granted twice and nothing is lost, across a crash too.
struct RewardClaim {
    // "LeftBox", "RightBox", "DailyBonus", or "Stage_<id>" for a clear.
    std::string key;
    // The kind the box or card picked (0 for a clear).
    int pick = 0;
    std::vector<std::string> rewards;
    int granted = 0;

    bool operator==(const RewardClaim&) const = default;
};

void to_json(eng::OrderedJson& j, const RewardClaim& c);
void from_json(const eng::OrderedJson& j, RewardClaim& c);

class RewardClaims {
public:
    static constexpr const char* kSaveKey = "RewardClaimData";
    // The backend reward that sets the star counter back; the counters are read again after it.
    static constexpr const char* kResetClearStar = "ResetClearStar";

    // The open claim of that key, if any.
    static std::unique_ptr<RewardClaim> Find(const std::string& key);
    // Opens a claim and writes the save file at once; an open claim of the key is kept as it is
    // (its pick and progress win). Returns the claim that is open.
    static RewardClaim Begin(const std::string& key, int pick, std::vector<std::string> rewards);
    // Grants what is left, one after the other, each recorded (and saved) as it goes through;
    // stops at the first failure. Once every reward went through, the claim is closed and
    // `onComplete` runs before that is written, so what the caller records with it (the player
    // record through UserData::StoreRecord) reaches the file in the same write; `done` then says
    // so. Runs on whatever object starts it: start it on the backend client to outlive a screen.
    static eng::Routine Grant(std::string key, std::shared_ptr<bool> done, std::function<void()> onComplete = {});
    // Drops an open claim of which nothing was granted yet (a daily card picked again).
    static void DropUngranted(const std::string& key);
    // The keys of the open claims that start with `prefix`, in the order they were opened.
    static std::vector<std::string> OpenKeys(const std::string& prefix);
    // A Grant of that key is under way (a second one would only wait for the same answers).
    static bool IsGranting(const std::string& key) { return granting_.count(key) > 0; }

private:
    static std::vector<RewardClaim> Load();
    static void Store(const std::vector<RewardClaim>& claims);

    static inline std::set<std::string> granting_;
};
