/*
 * Turns calls into queued closures and runs them later on the thread that calls Tick(), Shutdown()
 * or the destructor. Typed methods go through Enqueue, which wraps the service call and its
 * callback; Enqueue and RunStampSheet both end in Push, which counts the call, claims an injected
 * fault, stamps a due tick and appends to queue_. The service is touched at delivery, not when the
 * call is made. DeliverFront is the single exit from the queue, and closed_, read at that moment,
 * decides between a real outcome and Unavailable.
 */
#include "gamebackend/Client.h"

#include <algorithm>
#include <iostream>

#include "gamebackend/Service.h"

namespace gamebackend {

namespace {

// Callbacks may keep issuing calls while the queue drains; past this many deliveries the rest
// end without running, so a shut-down always finishes.
constexpr size_t kDrainLimit = 100000;

}  // namespace

// log_ is copied from config before the body moves config away. service_ is declared ahead of log_
// and would be initialized first, so building it in the initializer list would leave log_ and
// latencyFrames_ reading a moved-from config.
Client::Client(ServiceConfig config, MasterData master)
    : log_(config.log), latencyFrames_(std::max(0, config.latencyFrames)) {
    service_ = std::make_unique<Service>(std::move(config), std::move(master));
}

// Shutdown() may stop at its limit, or may have run earlier with calls queued since. This second
// bounded pass runs with closed_ set, so those callbacks get Unavailable. Whatever still remains
// after it is dropped by clear() without a callback.
Client::~Client() {
    Shutdown();
    for (size_t n = 0; !queue_.empty() && n < kDrainLimit; ++n) DeliverFront();
    queue_.clear();
}

// The closed_ test comes first, so the service is not asked once it has been closed.
bool Client::IsAvailable() const { return !closed_ && service_->IsAvailable(); }

// Affects later calls only, because Push fixes dueTick when a call is made. Negative values count
// as 0.
void Client::SetLatencyFrames(int frames) { latencyFrames_ = std::max(0, frames); }

// Turns the relative n into an absolute call number. With 3 calls of op already made, n = 1 stores
// atCall 4, which the next Push reaches when it raises the count to 4. Values of n below 1 are
// ignored, as they would name a call already made.
void Client::FailNthCall(Operation op, int n, ErrorKind kind) {
    if (n < 1) return;
    faults_.push_back({op, callCounts_[static_cast<size_t>(op)] + static_cast<uint64_t>(n), kind});
}

// Drops faults not yet claimed. A queued call that took its fault in Push still fails with it.
void Client::ClearFaults() { faults_.clear(); }

Error Client::Unavailable() const { return MakeError(ErrorKind::Unavailable, "backend client is shut down"); }

// The entry is moved out and popped before it runs, because its callback may push new calls or
// drain the queue itself through Shutdown(). Left at the front, it could be delivered twice. The
// queue must not be empty here.
void Client::DeliverFront() {
    Pending p = std::move(queue_.front());
    queue_.pop_front();
    p.deliver();
}

void Client::Tick() {
    // A callback that ticks again must not deliver out of turn.
    if (ticking_) return;
    ticking_ = true;
    // Clears the flag on every way out, including an exception from a callback; otherwise each
    // later Tick would return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ticking_};
    // Advances before delivery, so a call made inside a callback is due at tick_ + 1 at the
    // earliest and this loop cannot pick it up. Only the front is checked, which keeps call order
    // when latency is lowered: a call due at 13 holds back a later one due at 11 until tick 13.
    ++tick_;
    while (!queue_.empty() && queue_.front().dueTick <= tick_) DeliverFront();
}

// A second call does nothing, so calls made after closing wait for a Tick or the destructor.
void Client::Shutdown() {
    if (closed_) return;
    size_t delivered = 0;
    // Ignores dueTick and runs while closed_ is still false, so queued calls reach the open
    // service and get their real results. Calls added by callbacks are drained too and count
    // towards the limit.
    while (!queue_.empty() && delivered < kDrainLimit) {
        DeliverFront();
        ++delivered;
    }
    // Entries left here stay queued; the next Tick that finds them due, or the destructor, ends
    // them with Unavailable.
    if (!queue_.empty()) {
        const std::string line = "backend drain stopped after " + std::to_string(kDrainLimit) + " calls";
        if (log_)
            log_(LogLevel::Warning, line);
        else
            std::cerr << "[gamebackend] " << line << '\n';
    }
    // Must follow the drain, since the closures delivered above use the service.
    service_->Close();
    closed_ = true;
}

// The count rises for each call, including ones that will fail or that come after shutdown, so
// fault positions and CallCount agree. op indexes callCounts_ and must be below kOperationCount.
Ticket Client::Push(Operation op, std::function<void(const std::optional<Error>&)> deliver) {
    const uint64_t call = ++callCounts_[static_cast<size_t>(op)];
    std::optional<Error> fault;
    auto hit =
        std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) { return f.op == op && f.atCall == call; });
    if (hit != faults_.end()) {
        fault = MakeError(hit->kind, "injected fault", "operation", std::string(ToString(op)));
        // A fault is used once: it leaves the list here and travels with the call.
        faults_.erase(hit);
    }
    Pending p;
    p.ticket = ++lastTicket_;
    // With tick_ at 10 and latency 2 the call is due at 13: two Ticks pass and the third delivers
    // it. Latency 0 gives 11, the next Tick.
    p.dueTick = tick_ + 1 + static_cast<uint64_t>(latencyFrames_);
    // closed_ is read at delivery, not at the call, so an entry queued before closing but
    // delivered after it gets Unavailable, even in place of an injected fault.
    p.deliver = [this, fault = std::move(fault), deliver = std::move(deliver)] {
        if (closed_)
            deliver(Unavailable());
        else
            deliver(fault);
    };
    queue_.push_back(std::move(p));
    return lastTicket_;
}

// Adapts a typed call to Push. A fault becomes a failed Result and run is skipped, so the service
// state stays as it was. An empty callback is allowed: the operation still runs and its result is
// discarded.
template <class T, class Run>
Ticket Client::Enqueue(Operation op, Callback<T> callback, Run run) {
    return Push(op, [this, callback = std::move(callback), run = std::move(run)](const std::optional<Error>& fault) {
        Result<T> result = fault ? Result<T>::Fail(*fault) : run(*service_);
        if (callback) callback(result);
    });
}

// The closure captures by value, here and in the methods below, because it runs after this
// function has returned and its parameters are gone.
Ticket Client::InitializeProfile(std::string clientId, std::string clientSecret, bool reopen, bool checkRevocation,
                                 Callback<Profile> callback) {
    return Enqueue<Profile>(Operation::InitializeProfile, std::move(callback), [=](Service& s) {
        return s.InitializeProfile(clientId, clientSecret, reopen, checkRevocation);
    });
}

Ticket Client::FinalizeProfile(Profile profile, Callback<Empty> callback) {
    return Enqueue<Empty>(Operation::FinalizeProfile, std::move(callback),
                          [=](Service& s) { return s.FinalizeProfile(profile); });
}

Ticket Client::CreateAccount(Profile profile, std::string namespaceName, Callback<Account> callback) {
    return Enqueue<Account>(Operation::CreateAccount, std::move(callback),
                            [=](Service& s) { return s.CreateAccount(profile, namespaceName); });
}

// Needs a Profile, which InitializeProfile delivers through its callback, so a login is issued
// from that callback or later.
Ticket Client::Login(Profile profile, std::string namespaceName, std::string keyId, std::string userId,
                     std::string password, Callback<GameSession> callback) {
    return Enqueue<GameSession>(Operation::Login, std::move(callback),
                                [=](Service& s) { return s.Login(profile, namespaceName, keyId, userId, password); });
}

Ticket Client::DoTakeOver(Profile profile, std::string namespaceName, int type, std::string userIdentifier,
                          std::string password, Callback<Account> callback) {
    return Enqueue<Account>(Operation::DoTakeOver, std::move(callback), [=](Service& s) {
        return s.DoTakeOver(profile, namespaceName, type, userIdentifier, password);
    });
}

Ticket Client::SetUserId(GameSession session, std::string namespaceName, bool allowConcurrentAccess,
                         Callback<GatewayUser> callback) {
    return Enqueue<GatewayUser>(Operation::SetUserId, std::move(callback),
                                [=](Service& s) { return s.SetUserId(session, namespaceName, allowConcurrentAccess); });
}

Ticket Client::AddTakeOverSetting(GameSession session, std::string namespaceName, int type, std::string userIdentifier,
                                  std::string password, Callback<TakeOverSetting> callback) {
    return Enqueue<TakeOverSetting>(Operation::AddTakeOverSetting, std::move(callback), [=](Service& s) {
        return s.AddTakeOverSetting(session, namespaceName, type, userIdentifier, password);
    });
}

Ticket Client::GetWallet(GameSession session, std::string namespaceName, int slot, Callback<Wallet> callback) {
    return Enqueue<Wallet>(Operation::GetWallet, std::move(callback),
                           [=](Service& s) { return s.GetWallet(session, namespaceName, slot); });
}

// Neither slot nor count is checked here; both reach the service unchanged at delivery.
Ticket Client::Withdraw(GameSession session, std::string namespaceName, int slot, int64_t count, bool paidOnly,
                        Callback<Withdrawal> callback) {
    return Enqueue<Withdrawal>(Operation::Withdraw, std::move(callback),
                               [=](Service& s) { return s.Withdraw(session, namespaceName, slot, count, paidOnly); });
}

Ticket Client::GetStamina(GameSession session, std::string namespaceName, std::string staminaName,
                          Callback<Stamina> callback) {
    return Enqueue<Stamina>(Operation::GetStamina, std::move(callback),
                            [=](Service& s) { return s.GetStamina(session, namespaceName, staminaName); });
}

Ticket Client::ConsumeStamina(GameSession session, std::string namespaceName, std::string staminaName, int64_t count,
                              Callback<Stamina> callback) {
    return Enqueue<Stamina>(Operation::ConsumeStamina, std::move(callback),
                            [=](Service& s) { return s.ConsumeStamina(session, namespaceName, staminaName, count); });
}

Ticket Client::Exchange(GameSession session, std::string namespaceName, std::string rateName, int64_t count,
                        std::vector<ConfigEntry> config, Callback<StampSheetIssue> callback) {
    return Enqueue<StampSheetIssue>(Operation::Exchange, std::move(callback), [=](Service& s) {
        return s.Exchange(session, namespaceName, rateName, count, config);
    });
}

Ticket Client::GetShowcase(GameSession session, std::string namespaceName, std::string showcaseName,
                           Callback<Showcase> callback) {
    return Enqueue<Showcase>(Operation::GetShowcase, std::move(callback),
                             [=](Service& s) { return s.GetShowcase(session, namespaceName, showcaseName); });
}

// An injected fault ends this before the service sees the purchase.
Ticket Client::BuyShowcase(GameSession session, std::string namespaceName, std::string showcaseName,
                           std::string displayItemId, std::vector<ConfigEntry> config,
                           Callback<StampSheetIssue> callback) {
    return Enqueue<StampSheetIssue>(Operation::BuyShowcase, std::move(callback), [=](Service& s) {
        return s.BuyShowcase(session, namespaceName, showcaseName, displayItemId, config);
    });
}

// Uses Push directly because a run yields a list of errors rather than one Result. A fault or a
// closed client becomes a list of one, so both take the same path as errors from the service. An
// empty list means onError is not called and onEnd alone reports the end.
Ticket Client::RunStampSheet(GameSession session, std::string distributorNamespace, std::string keyId,
                             std::string stampSheet, ErrorChannel onError, std::function<void()> onEnd) {
    return Push(Operation::RunStampSheet,
                [this, session = std::move(session), distributorNamespace = std::move(distributorNamespace),
                 keyId = std::move(keyId), stampSheet = std::move(stampSheet), onError = std::move(onError),
                 onEnd = std::move(onEnd)](const std::optional<Error>& fault) {
                    std::vector<Error> errors =
                        fault ? std::vector<Error>{*fault}
                              : service_->RunStampSheet(session, distributorNamespace, keyId, stampSheet);
                    if (onError)
                        for (const Error& e : errors) onError(e);
                    if (onEnd) onEnd();
                });
}

Ticket Client::GetCounter(GameSession session, std::string namespaceName, std::string limitName,
                          std::string counterName, Callback<Counter> callback) {
    return Enqueue<Counter>(Operation::GetCounter, std::move(callback),
                            [=](Service& s) { return s.GetCounter(session, namespaceName, limitName, counterName); });
}

Ticket Client::CountUp(GameSession session, std::string namespaceName, std::string limitName, std::string counterName,
                       int64_t countUpValue, int64_t maxValue, Callback<Counter> callback) {
    return Enqueue<Counter>(Operation::CountUp, std::move(callback), [=](Service& s) {
        return s.CountUp(session, namespaceName, limitName, counterName, countUpValue, maxValue);
    });
}

Ticket Client::RunJob(GameSession session, std::string namespaceName, Callback<JobRun> callback) {
    return Enqueue<JobRun>(Operation::RunJob, std::move(callback),
                           [=](Service& s) { return s.RunJob(session, namespaceName); });
}

}  // namespace gamebackend
