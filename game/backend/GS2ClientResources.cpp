// The player's resources on the backend: wallets, lives, exchanges, limit counters, job queue.
#include <memory>
#include <vector>

#include "backend/BackendRequest.h"
#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "backend/GS2Data_Life.h"
#include "foundation/support/Loggeer.h"

namespace {

constexpr const char* kLifeNamespace = "life";
constexpr const char* kLifeStamina = "life";
constexpr const char* kLifeRecoveryNamespace = "LifeRecovery";
constexpr const char* kLifeRecoveryRate = "LifeRecovery";
constexpr const char* kRewardNamespace = "Reward";
constexpr const char* kJobQueueNamespace = "ShowcaseQueue";

// The number travels as text: with Slot at 2 the list holds one entry, "slot" with "2". Exchanges
// thus name the same slot that GetWallet and ConsumeWallet pass directly.
std::vector<gamebackend::ConfigEntry> SlotConfig() { return {{"slot", std::to_string(GS2Client::Slot)}}; }

}  // namespace

// A given callback gets one record on every path that ends, and an error goes to OnError before
// the callback sees it.
eng::Routine GS2Client::GetWallet(std::function<void(const WalletRecord&)> callback, std::string namespaceName) {
    GS2Client* self = Instance();
    // Connected asks only for an initialised profile, not for a login. Before a login, Session()
    // yields a default session and the request is still sent.
    if (!Connected(self)) {
        const WalletRecord record = WalletRecord::Fail(NoClient("GetWallet"));
        OnError(*record.error);
        if (callback) callback(record);
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::Wallet>();
    IncrementRequestCount(namespaceName, "GetWallet");
    // The instance is not touched after the wait below, since the object may be gone by the time
    // the record arrives. OnError is static and looks the instance up again.
    self->gs2Client->GetWallet(self->Session(), namespaceName, Slot, FillOnArrival(pending));
    co_await Arrival(pending);
    // Valid only after the wait, because the callback made by FillOnArrival is what supplies the
    // record.
    const WalletRecord& record = **pending;
    if (record.error) OnError(*record.error);
    if (callback) callback(record);
}

// A refused withdrawal is reported before the cache refresh, a successful one after it. Without a
// client there is no refresh at all.
eng::Routine GS2Client::ConsumeWallet(std::function<void(bool)> callback, std::string namespaceName, int value) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        OnError(NoClient("ConsumeWallet"));
        if (callback) callback(false);
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::Withdrawal>();
    IncrementRequestCount("", "ConsumeWallet");
    self->gs2Client->Withdraw(self->Session(), namespaceName, Slot, value, false, FillOnArrival(pending));
    co_await Arrival(pending);
    // Kept in a local because the answer depends on the withdrawal alone; how the refresh below
    // goes does not change it.
    const bool withdrawn = (*pending)->IsOk();
    if (!withdrawn) {
        OnError(*(*pending)->error);
        if (callback) callback(false);
    }
    // Refreshed after a failure too, so the cache shows what the service holds.
    co_await GS2DataBank::UpdateData(namespaceName);
    // Called last so that a handler reading the data bank comes after the refresh. The failure
    // case has already had its callback, hence the test.
    if (withdrawn && callback) callback(true);
}

eng::Routine GS2Client::GetLife(std::function<void(const StaminaRecord&)> callback) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        // This path skips OnError as well, so a failed life read never raises stampSheetError.
        if (callback) callback(StaminaRecord::Fail(NoClient("GetLife")));
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::Stamina>();
    IncrementRequestCount("", "GetLife");
    self->gs2Client->GetStamina(self->Session(), kLifeNamespace, kLifeStamina, FillOnArrival(pending));
    co_await Arrival(pending);
    // Errors go to the caller in the record, not to OnError.
    if (callback) callback(**pending);
}

// There is no callback: success shows in GS2Data_Life, failure in OnError.
eng::Routine GS2Client::LifeConsume() {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        OnError(NoClient("LifeConsume"));
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::Stamina>();
    IncrementRequestCount("", "LifeConsume");
    self->gs2Client->ConsumeStamina(self->Session(), kLifeNamespace, kLifeStamina, 1, FillOnArrival(pending));
    co_await Arrival(pending);
    const StaminaRecord& record = **pending;
    if (record.error) {
        OnError(*record.error);
        co_return;
    }
    // Reached only on success, so after a refused consumption the stored life data stays as it
    // was.
    GS2Data_Life::SetLifeData(*record.result);
}

// Works in two steps: the exchange only issues a stamp sheet, and running that sheet carries the
// exchange out. Life data and the wallet cache are not refreshed here, so a caller that shows them
// has to read them again.
eng::Routine GS2Client::LifeRecovery(std::function<void(const EmptyRecord&)> callback) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        const EmptyRecord record = EmptyRecord::Fail(NoClient("LifeRecovery"));
        OnError(*record.error);
        if (callback) callback(record);
        co_return;
    }
    auto issued = NewPendingRecord<gamebackend::StampSheetIssue>();
    IncrementRequestCount("", "LifeRecovery");
    self->gs2Client->Exchange(self->Session(), kLifeRecoveryNamespace, kLifeRecoveryRate, 1, SlotConfig(),
                              FillOnArrival(issued));
    // Copied before the wait, because the instance may no longer exist when the sheet arrives.
    const std::string keyId = self->accountEncryptionKeyId;
    co_await Arrival(issued);
    if ((*issued)->error) {
        OnError(*(*issued)->error);
        if (callback) callback(EmptyRecord::Fail(*(*issued)->error));
        co_return;
    }
    auto run = std::make_shared<SheetRun>();
    co_await RunStampSheet((*issued)->result->stampSheet, keyId, "LifeRecovery", "", run);
    // A refused run is the caller's to know: the coins were not taken and no life came back.
    if (callback) callback(run->error ? EmptyRecord::Fail(*run->error) : EmptyRecord::Ok({}));
}

// Follows the same two steps as LifeRecovery, then refreshes the data bank. The callback gets true
// only when both steps succeeded.
eng::Routine GS2Client::AddReward(std::function<void(bool)> callback, std::string rewardName, int count) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        OnError(NoClient("AddReward"));
        if (callback) callback(false);
        co_return;
    }
    auto issued = NewPendingRecord<gamebackend::StampSheetIssue>();
    IncrementRequestCount("", "AddReward");
    // The count goes into one exchange: a count of 3 is one request and one sheet, not three.
    self->gs2Client->Exchange(self->Session(), kRewardNamespace, rewardName, count, SlotConfig(),
                              FillOnArrival(issued));
    const std::string keyId = self->accountEncryptionKeyId;
    co_await Arrival(issued);
    if ((*issued)->error) {
        OnError(*(*issued)->error);
        if (callback) callback(false);
        co_return;
    }
    auto run = std::make_shared<SheetRun>();
    co_await RunStampSheet((*issued)->result->stampSheet, keyId, "AddReward", "Stampsheet", run);
    // OnError already has this error from the run. The data bank is not refreshed on this path.
    if (run->error) {
        if (callback) callback(false);
        co_return;
    }
    // The reward name does double duty, as the exchange rate's name above and as the key refreshed
    // here, so a reward's rate must be named after the data it changes.
    co_await GS2DataBank::UpdateData(rewardName);
    if (callback) callback(true);
}

// The callback may never come, because only a successful read calls it. A caller that must go on
// in either case should await the routine rather than wait for the callback.
eng::Routine GS2Client::GetLimitCounter(std::function<void(const CounterRecord&)> callback, std::string limitNamespace,
                                        std::string limitName, std::string counterName) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        Loggeer::ErrorLog("GetLimitCounter: no backend client");
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::Counter>();
    IncrementRequestCount(counterName, "GetLimitCounter");
    self->gs2Client->GetCounter(self->Session(), limitNamespace, limitName, counterName, FillOnArrival(pending));
    co_await Arrival(pending);
    // A failed read, and a counter the service does not have yet, end without a word.
    if ((*pending)->IsOk() && callback) callback(**pending);
}

// Calls back on success only. Failures are just logged and do not reach OnError, so
// stampSheetError stays as it was.
eng::Routine GS2Client::LimitCountUp(std::function<void(const CounterRecord&)> callback, std::string limitNamespace,
                                     std::string limitName, std::string counterName, int countUpValue, int maxValue) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        Loggeer::DebugLog(NoClient("LimitCountUp").message);
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::Counter>();
    IncrementRequestCount(counterName, "LimitCountUp");
    // The maximum goes along with the request and is not compared here, so a caller needs no
    // earlier GetLimitCounter, whose value could be stale by now.
    self->gs2Client->CountUp(self->Session(), limitNamespace, limitName, counterName, countUpValue, maxValue,
                             FillOnArrival(pending));
    co_await Arrival(pending);
    const CounterRecord& record = **pending;
    if (record.error) {
        Loggeer::DebugLog(record.error->message);
        co_return;
    }
    if (callback) callback(record);
}

// Makes one RunJob request per call. An error or a missing client ends it without a callback, so a
// loop driven by the callback stops there.
eng::Routine GS2Client::JobqueueRunning(std::function<void(bool)> callback) {
    GS2Client* self = Instance();
    if (!Connected(self)) {
        Loggeer::DebugLog("JobRun : " + NoClient("JobqueueRunning").message);
        co_return;
    }
    auto pending = NewPendingRecord<gamebackend::JobRun>();
    IncrementRequestCount("", "JobqueueRunning");
    self->gs2Client->RunJob(self->Session(), kJobQueueNamespace, FillOnArrival(pending));
    co_await Arrival(pending);
    const gamebackend::Result<gamebackend::JobRun>& record = **pending;
    if (record.error) {
        Loggeer::DebugLog("JobRun : " + record.error->message);
        co_return;
    }
    // Refers into the pending record, which this routine keeps alive until its end.
    const gamebackend::JobRun& ran = *record.result;
    // The job and its result are tested separately, since either may be absent. An answer without
    // a job is no error and still reaches the callback.
    if (ran.job) {
        Loggeer::DebugLog(ran.job->scriptId);
        Loggeer::DebugLog(ran.job->args);
    } else {
        Loggeer::DebugLog("JobRun : no job");
    }
    if (ran.result) {
        Loggeer::DebugLog(ran.result->statusCode);
        Loggeer::DebugLog(ran.result->result);
    }
    // The flag tells the caller whether to start the routine again: false means that more jobs
    // wait.
    if (callback) callback(ran.isLastJob);
}
