#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gamebackend/Database.h"
#include "gamebackend/MasterData.h"
#include "gamebackend/Models.h"

namespace gamebackend {

// The player resources of one user, read and changed inside the caller's transaction. Every
// refusal throws a ServiceError before anything is written, so a refused change changes nothing.
class Ledger {
public:
    Ledger(Database& db, const MasterData& master, int64_t now) : db_(db), master_(master), now_(now) {}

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
    // Sets the count to 0 and keeps the counter.
    Counter ResetCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                         const std::string& counter);

    void PushJob(const std::string& userId, const std::string& ns, const std::string& scriptId,
                 const std::string& args);
    std::optional<Job> NextJob(const std::string& userId, const std::string& ns);
    void RemoveJob(const std::string& jobId);
    bool HasJobs(const std::string& userId, const std::string& ns);

    int64_t Now() const { return now_; }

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
    void CheckWallet(const std::string& ns, int64_t slot) const;
    void CheckCount(int64_t count, const char* component, int64_t minimum) const;

    Database& db_;
    const MasterData& master_;
    int64_t now_;
};

}  // namespace gamebackend
