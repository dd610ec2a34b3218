#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamebackend/Config.h"
#include "gamebackend/Crypto.h"
#include "gamebackend/Database.h"
#include "gamebackend/Ledger.h"
#include "gamebackend/MasterData.h"
#include "gamebackend/Models.h"
#include "gamebackend/Result.h"
#include "gamebackend/StampSheet.h"

namespace gamebackend {

// The hosted service itself: synchronous, one SQLite transaction per operation. The Client puts
// the latency and the delivery order in front of it.
class Service {
public:
    Service(ServiceConfig config, MasterData master);

    // False when the configuration is incomplete or the database cannot be opened; every
    // operation then ends Unavailable.
    bool IsAvailable() const { return available_; }
    void Close();

    Result<Profile> InitializeProfile(const std::string& clientId, const std::string& clientSecret, bool reopen,
                                      bool checkRevocation);
    // Ends the profile's sessions and their gateway registrations.
    Result<Empty> FinalizeProfile(const Profile& profile);

    Result<Account> CreateAccount(const Profile& profile, const std::string& ns);
    Result<GameSession> Login(const Profile& profile, const std::string& ns, const std::string& keyId,
                              const std::string& userId, const std::string& password);
    // With concurrent access disallowed, every other session of the user ends.
    Result<GatewayUser> SetUserId(const GameSession& session, const std::string& ns, bool allowConcurrentAccess);
    Result<TakeOverSetting> AddTakeOverSetting(const GameSession& session, const std::string& ns, int type,
                                               const std::string& userIdentifier, const std::string& password);
    Result<Account> DoTakeOver(const Profile& profile, const std::string& ns, int type,
                               const std::string& userIdentifier, const std::string& password);

    Result<Wallet> GetWallet(const GameSession& session, const std::string& ns, int slot);
    Result<Withdrawal> Withdraw(const GameSession& session, const std::string& ns, int slot, int64_t count,
                                bool paidOnly);
    Result<Stamina> GetStamina(const GameSession& session, const std::string& ns, const std::string& name);
    Result<Stamina> ConsumeStamina(const GameSession& session, const std::string& ns, const std::string& name,
                                   int64_t count);

    Result<StampSheetIssue> Exchange(const GameSession& session, const std::string& ns, const std::string& rate,
                                     int64_t count, const std::vector<ConfigEntry>& config);
    Result<Showcase> GetShowcase(const GameSession& session, const std::string& ns, const std::string& showcase);
    Result<StampSheetIssue> BuyShowcase(const GameSession& session, const std::string& ns, const std::string& showcase,
                                        const std::string& displayItemId, const std::vector<ConfigEntry>& config);
    // All actions or none; the errors of a refused run (empty when it succeeded).
    std::vector<Error> RunStampSheet(const GameSession& session, const std::string& distributorNs,
                                     const std::string& keyId, const std::string& stampSheet);

    Result<Counter> GetCounter(const GameSession& session, const std::string& ns, const std::string& limit,
                               const std::string& counter);
    Result<Counter> CountUp(const GameSession& session, const std::string& ns, const std::string& limit,
                            const std::string& counter, int64_t value, int64_t maxValue);
    Result<JobRun> RunJob(const GameSession& session, const std::string& ns);

    // The clock as configured (stamina recovers by it).
    int64_t Now() const;
    // The latest time the service has seen, kept in the database: expiry (sessions, stamp sheets,
    // sign-in delays) and daily grants go by it, so setting the clock back undoes none of them.
    int64_t SteadyNow() const { return steadyNow_; }
    const MasterData& Master() const { return master_; }

private:
    // Runs `body` in one transaction; a ServiceError or any other failure rolls it back.
    template <class T, class F>
    Result<T> Transact(const char* operation, F&& body);
    void Log(LogLevel level, const std::string& line) const;
    // At the start of a transaction: the steady clock moves on to the stored and the configured
    // time; before its commit the new time is stored.
    void AdvanceClock();
    void StoreClock();
    // A refused operation rolled its transaction back; the time it saw is kept all the same.
    void KeepClockAfterRollback() noexcept;
    Ledger Books();
    // Sign-in throttling of one account (or take-over identifier) in `ns`.
    void CheckSignInDelay(const std::string& ns, const std::string& subject);
    void NoteFailedSignIn(const std::string& ns, const std::string& subject);
    void ForgetFailedSignIns(const std::string& ns, const std::string& subject);

    void RequireProfile(const Profile& profile);
    // The session's user; refuses unknown, ended or expired sessions and a userId not the token's.
    std::string Authenticate(const GameSession& session);
    void EndOtherSessions(const std::string& userId, const std::string& keepTokenHash);
    crypto::Bytes SealPassword(const std::string& ns, const std::string& userId, const std::string& password) const;
    std::optional<std::string> OpenPassword(const std::string& ns, const std::string& userId,
                                            const crypto::Bytes& sealed) const;
    // `leading` comes before the consume actions (a grant's claim on what earned it).
    StampSheetIssue Issue(const std::string& userId, const std::string& keyId, const std::vector<MasterAction>& consume,
                          const std::vector<MasterAction>& acquire, int64_t count,
                          const std::vector<ConfigEntry>& config, std::vector<SheetAction> leading = {});
    const std::string& KeyMaterial(const std::string& keyId) const;
    void CreateSchema();

    ServiceConfig config_;
    MasterData master_;
    Database db_;
    crypto::Bytes passwordKey_;
    bool available_ = false;
    int64_t steadyNow_ = 0;
    int64_t storedClock_ = 0;
};

}  // namespace gamebackend
