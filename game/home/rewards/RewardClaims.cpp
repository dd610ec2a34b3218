/*
 * Keeps unfinished reward hand-outs in the save store and works through them one backend call at a
 * time. Begin writes a claim, Grant asks for the reward at index `granted`, raises that index and
 * saves after each success, then removes the claim at the end. Each operation loads the whole list
 * afresh instead of holding a copy, because other routines may change it during a wait. The one
 * state kept in memory is `granting_`, which stops two Grants of the same key from overlapping.
 */
#include "home/rewards/RewardClaims.h"

#include <algorithm>

#include "backend/GS2Client.h"
#include "backend/GS2Data_MainStage.h"
#include "foundation/save/RecordJson.h"
#include "foundation/save/SaveData.h"
#include "foundation/support/Loggeer.h"

void to_json(eng::OrderedJson& j, const RewardClaim& c) {
    j = eng::OrderedJson::object();
    j["key"] = c.key;
    j["pick"] = c.pick;
    j["rewards"] = c.rewards;
    j["granted"] = c.granted;
}

void from_json(const eng::OrderedJson& j, RewardClaim& c) {
    RecordJson::Read(j, "key", c.key);
    RecordJson::Read(j, "pick", c.pick);
    RecordJson::Read(j, "rewards", c.rewards);
    RecordJson::Read(j, "granted", c.granted);
}

std::vector<RewardClaim> RewardClaims::Load() {
    std::vector<RewardClaim> claims = SaveData::GetList<RewardClaim>(kSaveKey);
    // A claim that lost its key or its list is of no use to anyone; a count out of range is cut.
    std::erase_if(claims, [](const RewardClaim& c) { return c.key.empty() || c.rewards.empty(); });
    // A count of 5 on a list of 3 becomes 3, so Grant finds nothing left to ask for and simply
    // closes the claim.
    for (RewardClaim& c : claims) c.granted = std::clamp(c.granted, 0, static_cast<int>(c.rewards.size()));
    return claims;
}

void RewardClaims::Store(const std::vector<RewardClaim>& claims) {
    SaveData::SetList(kSaveKey, claims);
    SaveData::Save();
}

// Returns a copy of the first match, so changing it leaves the stored list as it was.
std::unique_ptr<RewardClaim> RewardClaims::Find(const std::string& key) {
    for (RewardClaim& c : Load())
        if (c.key == key) return std::make_unique<RewardClaim>(std::move(c));
    return nullptr;
}

RewardClaim RewardClaims::Begin(const std::string& key, int pick, std::vector<std::string> rewards) {
    if (auto open = Find(key)) return *open;
    std::vector<RewardClaim> claims = Load();
    RewardClaim claim{key, pick, std::move(rewards), 0};
    claims.push_back(claim);
    Store(claims);
    return claim;
}

std::vector<std::string> RewardClaims::OpenKeys(const std::string& prefix) {
    std::vector<std::string> keys;
    for (const RewardClaim& c : Load())
        if (c.key.rfind(prefix, 0) == 0) keys.push_back(c.key);
    return keys;
}

namespace {

// Marks a key as being granted for as long as the routine lives, stopped or not.
struct GrantingMark {
    std::set<std::string>& keys;
    std::string key;
    ~GrantingMark() { keys.erase(key); }
};

}  // namespace

eng::Routine RewardClaims::Grant(std::string key, std::shared_ptr<bool> done, std::function<void()> onComplete) {
    if (done) *done = false;
    if (!granting_.insert(key).second) {
        Loggeer::ErrorLog("RewardClaims: " + key + " is already being granted");
        co_return;
    }
    // Made only after the insert succeeded; made earlier, a refused second call would erase the
    // key of the Grant still running.
    GrantingMark mark{granting_, key};
    for (;;) {
        std::unique_ptr<RewardClaim> claim = Find(key);
        if (!claim) {
            Loggeer::ErrorLog("RewardClaims: no open claim " + key);
            co_return;
        }
        if (claim->granted >= static_cast<int>(claim->rewards.size())) break;
        const std::string name = claim->rewards[static_cast<size_t>(claim->granted)];
        // Stays false unless the callback reports success, so a call that ends without an answer
        // counts as a failure.
        bool ok = false;
        // Built outside the co_await: g++ 12 destroys a capturing temporary there twice.
        eng::Routine grant = GS2Client::AddReward([&ok](bool granted) { ok = granted; }, name, 1);
        co_await grant;
        if (!ok) {
            Loggeer::ErrorLog("RewardClaims: " + name + " of " + key + " was not granted; it stays due");
            co_return;
        }
        if (name == kResetClearStar) co_await GS2Data_MainStage::UpdateData();
        // Read again: another routine may have moved the list while this one waited.
        std::vector<RewardClaim> claims = Load();
        // Moves the index only if it still points at the reward just granted, so progress already
        // recorded elsewhere is not counted twice.
        for (RewardClaim& c : claims)
            if (c.key == key && c.granted < static_cast<int>(c.rewards.size()) &&
                c.rewards[static_cast<size_t>(c.granted)] == name)
                ++c.granted;
        Store(claims);
    }
    std::vector<RewardClaim> claims = Load();
    std::erase_if(claims, [&key](const RewardClaim& c) { return c.key == key; });
    // SetList without Store, since Store would save before `onComplete` has added its own changes.
    SaveData::SetList(kSaveKey, claims);
    if (onComplete) onComplete();
    SaveData::Save();
    if (done) *done = true;
}

// Once a single reward has gone through, the claim stays and the rest remains due.
void RewardClaims::DropUngranted(const std::string& key) {
    std::vector<RewardClaim> claims = Load();
    const auto before = claims.size();
    std::erase_if(claims, [&key](const RewardClaim& c) { return c.key == key && c.granted == 0; });
    if (claims.size() != before) Store(claims);
}
