#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gamebackend/Config.h"
#include "gamebackend/Crypto.h"
#include "gamebackend/Database.h"
#include "gamebackend/MasterData.h"
#include "gamebackend/Models.h"
#include "gamebackend/Result.h"

namespace gamebackend {

class Ledger;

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

    int64_t Now() const;
    const MasterData& Master() const { return master_; }

private:
    // Runs `body` in one transaction; a ServiceError or any other failure rolls it back.
    template <class T, class F>
    Result<T> Transact(const char* operation, F&& body);
    void Log(LogLevel level, const std::string& line) const;

    void RequireProfile(const Profile& profile);
    // The session's user; refuses unknown, ended or expired sessions and a userId not the token's.
    std::string Authenticate(const GameSession& session);
    void EndOtherSessions(const std::string& userId, const std::string& keepTokenHash);
    crypto::Bytes SealPassword(const std::string& ns, const std::string& userId, const std::string& password) const;
    std::optional<std::string> OpenPassword(const std::string& ns, const std::string& userId,
                                            const crypto::Bytes& sealed) const;
    StampSheetIssue Issue(const std::string& userId, const std::string& keyId, const std::vector<MasterAction>& consume,
                          const std::vector<MasterAction>& acquire, int64_t count,
                          const std::vector<ConfigEntry>& config);
    const std::string& KeyMaterial(const std::string& keyId) const;
    void CreateSchema();

    ServiceConfig config_;
    MasterData master_;
    Database db_;
    crypto::Bytes passwordKey_;
    bool available_ = false;
};

}  // namespace gamebackend
