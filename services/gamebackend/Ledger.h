#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamebackend/Database.h"
#include "gamebackend/MasterData.h"
#include "gamebackend/Models.h"

namespace gamebackend {

// The player resources of one user, read and changed inside the caller's transaction. Every
// refusal throws a ServiceError before anything is written, so a refused change changes nothing.
class Ledger {
public:
    // `steadyNow` is the service's clock that never runs back (daily grants go by it).
    Ledger(Database& db, const MasterData& master, int64_t now, int64_t steadyNow)
        : db_(db), master_(master), now_(now), steadyNow_(steadyNow) {}

    // Wallets exist from their first use, at 0/0.
    Wallet GetWallet(const std::string& userId, const std::string& ns, int64_t slot);
    // Free amounts first, then paid ones (paid only when asked).
    Withdrawal Withdraw(const std::string& userId, const std::string& ns, int64_t slot, int64_t count, bool paidOnly);
    // A price above 0 makes the amount paid, 0 free.
    Wallet Deposit(const std::string& userId, const std::string& ns, int64_t slot, int64_t price, int64_t count);
    // Records a store receipt once (Receipts.cpp); its transaction id.
    std::string RecordReceipt(const std::string& userId, const std::string& contentsId, const std::string& receiptText);

    // Recovery is computed lazily from the time of the last recovery; a stamina starts full.
    Stamina GetStamina(const std::string& userId, const std::string& ns, const std::string& name);
    Stamina ConsumeStamina(const std::string& userId, const std::string& ns, const std::string& name, int64_t count);
    // Never past the maximum.
    Stamina RecoverStamina(const std::string& userId, const std::string& ns, const std::string& name, int64_t count);

    // NotFound until the first count-up.
    Counter GetCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                       const std::string& counter);
    // The maximum is the lower of the caller's and the service's own.
    Counter CountUp(const std::string& userId, const std::string& ns, const std::string& limit,
                    const std::string& counter, int64_t value, int64_t maxValue);
    // Sets the count to 0 and keeps the counter; what its count earned and was not used stays.
    Counter ResetCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                         const std::string& counter);

    // Free grants. Each open earning (the latest of its condition) pays for that condition's number
    // of grants; each purchase not yet delivered for its payments of each rate. A claim of `count`
    // grants of `rate` is accepted when it and every claim already made on the open earnings can
    // all be paid, each by a condition its rate names; refused (Conflict) when not.
    void ClaimGrant(const std::string& userId, const std::string& rate, const std::vector<std::string>& earnedBy,
                    int64_t count);
    // Whether ClaimGrant would accept the claim now; records no claim.
    bool CanClaimGrant(const std::string& userId, const std::string& rate, const std::vector<std::string>& earnedBy,
                       int64_t count);

    void PushJob(const std::string& userId, const std::string& ns, const std::string& scriptId,
                 const std::string& args);
    std::optional<Job> NextJob(const std::string& userId, const std::string& ns);
    void RemoveJob(const std::string& jobId);
    bool HasJobs(const std::string& userId, const std::string& ns);

    int64_t Now() const { return now_; }
    int64_t SteadyNow() const { return steadyNow_; }

private:
    struct StaminaState {
        const StaminaModel* model;
        int64_t value;
        int64_t lastRecoveredAt;
    };
    StaminaState LoadStamina(const std::string& userId, const std::string& ns, const std::string& name);
    void StoreStamina(const std::string& userId, const std::string& ns, const std::string& name, const StaminaState& s);
    Stamina Describe(const std::string& name, const StaminaState& s) const;
    void StoreWallet(const std::string& userId, const std::string& ns, const Wallet& w);
    int64_t CounterMaximum(const std::string& ns, const std::string& limit, const std::string& counter) const;
    void StoreCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                      const std::string& counter, int64_t count);
    struct Earning {
        bool stored = false;
        // The step of the counter (or the day) of the latest earning.
        int64_t reached = 0;
        // What the open earning pays for; 0 when none is open. Of a purchase: the purchases whose
        // payments are not all claimed yet.
        int64_t grants = 0;
    };
    Earning LoadEarning(const std::string& userId, const GrantCondition& c);
    void StoreEarning(const std::string& userId, const GrantCondition& c, const Earning& e);
    // A new earning of `c` replaces the one before; the claims that one paid for are final.
    void OpenEarning(const std::string& userId, const GrantCondition& c, Earning& e, int64_t reached);
    // Daily conditions earn anew on each new day of the steady clock.
    void RollDaily(const std::string& userId);
    // Matches every claim on the open earnings, plus `count` new ones of `rate` naming `earnedBy`,
    // to the conditions; with `record`, records the new claims and the new matching. False when
    // they do not fit.
    bool Match(const std::string& userId, const std::string& rate, const std::vector<std::string>& earnedBy,
               int64_t count, bool record);
    // Closes the purchases whose payments are all claimed, with their claims (the table stays small).
    void SettlePurchases(const std::string& userId);
    // After a counter moved from `before` to `after` (a reset when `after` is below).
    void NoteCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                     const std::string& counter, int64_t before, int64_t after);
    void CheckWallet(const std::string& ns, int64_t slot) const;
    void CheckCount(int64_t count, const char* component, int64_t minimum) const;

    Database& db_;
    const MasterData& master_;
    int64_t now_;
    int64_t steadyNow_;
};

}  // namespace gamebackend
