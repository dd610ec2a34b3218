#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamebackend/Config.h"
#include "gamebackend/MasterData.h"
#include "gamebackend/Models.h"
#include "gamebackend/Operation.h"
#include "gamebackend/Result.h"

namespace gamebackend {

class Service;

using Ticket = uint64_t;
template <class T>
using Callback = std::function<void(const Result<T>&)>;
using ErrorChannel = std::function<void(const Error&)>;

// The client library of the hosted backend, with the service in process behind it. Every call
// returns a ticket at once; its result record is delivered by its callback from Tick(), in the
// order the calls were made, once `latencyFrames` Ticks have passed (0: at the next Tick). Every
// call ends: Shutdown() first delivers what is still queued, and a call made after it ends with
// Unavailable. Callbacks may make new calls; those are delivered at a later Tick.
class Client {
public:
    Client(ServiceConfig config, MasterData master);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // False when the settings were incomplete or the database would not open; calls then end
    // with Unavailable (the reason is logged once at construction).
    bool IsAvailable() const;

    void Tick();
    void Shutdown();
    size_t PendingCount() const { return queue_.size(); }
    int LatencyFrames() const { return latencyFrames_; }
    void SetLatencyFrames(int frames);

    // Tests: the n-th call of `op` from now on (1 = the next) fails with `kind` and changes nothing.
    void FailNthCall(Operation op, int n, ErrorKind kind);
    void ClearFaults();
    // Calls made of `op` since construction.
    uint64_t CallCount(Operation op) const { return callCounts_[static_cast<size_t>(op)]; }

    // Session-less: profile, account creation, login, take-over.
    Ticket InitializeProfile(std::string clientId, std::string clientSecret, bool reopen, bool checkRevocation,
                             Callback<Profile> callback);
    Ticket FinalizeProfile(Profile profile, Callback<Empty> callback);
    Ticket CreateAccount(Profile profile, std::string namespaceName, Callback<Account> callback);
    Ticket Login(Profile profile, std::string namespaceName, std::string keyId, std::string userId,
                 std::string password, Callback<GameSession> callback);
    Ticket DoTakeOver(Profile profile, std::string namespaceName, int type, std::string userIdentifier,
                      std::string password, Callback<Account> callback);

    // Session operations: the subject is always the session's user.
    Ticket SetUserId(GameSession session, std::string namespaceName, bool allowConcurrentAccess,
                     Callback<GatewayUser> callback);
    Ticket AddTakeOverSetting(GameSession session, std::string namespaceName, int type, std::string userIdentifier,
                              std::string password, Callback<TakeOverSetting> callback);
    Ticket GetWallet(GameSession session, std::string namespaceName, int slot, Callback<Wallet> callback);
    Ticket Withdraw(GameSession session, std::string namespaceName, int slot, int64_t count, bool paidOnly,
                    Callback<Withdrawal> callback);
    Ticket GetStamina(GameSession session, std::string namespaceName, std::string staminaName,
                      Callback<Stamina> callback);
    Ticket ConsumeStamina(GameSession session, std::string namespaceName, std::string staminaName, int64_t count,
                          Callback<Stamina> callback);
    Ticket Exchange(GameSession session, std::string namespaceName, std::string rateName, int64_t count,
                    std::vector<ConfigEntry> config, Callback<StampSheetIssue> callback);
    Ticket GetShowcase(GameSession session, std::string namespaceName, std::string showcaseName,
                       Callback<Showcase> callback);
    Ticket BuyShowcase(GameSession session, std::string namespaceName, std::string showcaseName,
                       std::string displayItemId, std::vector<ConfigEntry> config, Callback<StampSheetIssue> callback);
    // A refused run reports its error on `onError` only; `onEnd` follows in every case.
    Ticket RunStampSheet(GameSession session, std::string distributorNamespace, std::string keyId,
                         std::string stampSheet, ErrorChannel onError, std::function<void()> onEnd);
    Ticket GetCounter(GameSession session, std::string namespaceName, std::string limitName, std::string counterName,
                      Callback<Counter> callback);
    Ticket CountUp(GameSession session, std::string namespaceName, std::string limitName, std::string counterName,
                   int64_t countUpValue, int64_t maxValue, Callback<Counter> callback);
    Ticket RunJob(GameSession session, std::string namespaceName, Callback<JobRun> callback);

private:
    struct Pending {
        Ticket ticket = 0;
        uint64_t dueTick = 0;
        // Runs the operation (or its injected fault) and calls back.
        std::function<void()> deliver;
    };
    struct Fault {
        Operation op;
        uint64_t atCall;
        ErrorKind kind;
    };

    Ticket Push(Operation op, std::function<void(const std::optional<Error>&)> deliver);
    template <class T, class Run>
    Ticket Enqueue(Operation op, Callback<T> callback, Run run);
    void DeliverFront();
    Error Unavailable() const;

    std::unique_ptr<Service> service_;
    LogSink log_;
    std::deque<Pending> queue_;
    std::vector<Fault> faults_;
    std::array<uint64_t, kOperationCount> callCounts_{};
    uint64_t tick_ = 0;
    Ticket lastTicket_ = 0;
    int latencyFrames_ = 0;
    bool ticking_ = false;
    bool closed_ = false;
};

}  // namespace gamebackend
