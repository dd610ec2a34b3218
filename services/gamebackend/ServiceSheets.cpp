/*
 * Issues signed stamp sheets for exchanges and showcase items, runs such sheets, and works off
 * queued jobs. Exchange and BuyShowcase check the request, then Issue writes down and signs what
 * is to be consumed and acquired. Those actions take effect when the text comes back through
 * RunStampSheet, which verifies it and applies them to the Ledger. RunJob applies one queued
 * action without a sheet. Each entry point runs its body inside Transact, so a refusal that
 * escapes the body rolls the work back and becomes an error result.
 */
#include <map>

#include "gamebackend/Actions.h"
#include "gamebackend/Ledger.h"
#include "gamebackend/Receipts.h"
#include "gamebackend/Service.h"
#include "gamebackend/ServiceTransact.h"
#include "gamebackend/StampSheet.h"

namespace gamebackend {

namespace {

// Sheet times are in milliseconds while master data gives the lifetime in minutes.
constexpr int64_t kMsPerMinute = 60 * 1000;

// The requests are shown as master data holds them, not passed through PrepareRequest, so the text
// is the same for every user and count.
std::vector<Action> Describe(const std::vector<MasterAction>& actions) {
    std::vector<Action> out;
    for (const auto& a : actions) out.push_back({a.action, a.request.dump()});
    return out;
}

// Gives a failed job its HTTP-style status. Insufficient and Overflow share 402, so the status
// alone does not tell them apart; Internal falls out of the switch to 500.
int StatusOf(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::BadRequest: return 400;
        case ErrorKind::Unauthorized: return 401;
        case ErrorKind::NotFound: return 404;
        case ErrorKind::Conflict: return 409;
        case ErrorKind::Insufficient:
        case ErrorKind::Overflow: return 402;
        case ErrorKind::Unavailable: return 503;
        case ErrorKind::Throttled: return 429;
        case ErrorKind::Internal: break;
    }
    return 500;
}

}  // namespace

// Builds and signs a sheet but applies none of its actions. The caller must already have
// authenticated the user and checked the count. The actions in `leading` go in as they are,
// without PrepareRequest, so they must be complete when passed.
StampSheetIssue Service::Issue(const std::string& userId, const std::string& keyId,
                               const std::vector<MasterAction>& consume, const std::vector<MasterAction>& acquire,
                               int64_t count, const std::vector<ConfigEntry>& config,
                               std::vector<SheetAction> leading) {
    std::map<std::string, std::string> values;
    for (const ConfigEntry& entry : config) {
        // The subject is the session's user: a client-given user id would aim the sheet elsewhere.
        if (entry.key == "userId") Refuse(ErrorKind::BadRequest, "config may not name a user", "config", "userId");
        // emplace keeps the first value and reports false for a repeated key. Refusing here means
        // that "slot"=1 followed by "slot"=2 is an error and not a silent choice of 1.
        if (!values.emplace(entry.key, entry.value).second)
            Refuse(ErrorKind::BadRequest, "config key given twice", "config", entry.key);
    }
    // The loop has refused any "userId" entry, so this sets the session's user and overwrites
    // nothing.
    values["userId"] = userId;
    StampSheet sheet;
    // RunStampSheet allows each transaction id one run. A fresh id per issue lets a user make the
    // same exchange again with a new sheet.
    sheet.transactionId = crypto::NewUuid();
    sheet.userId = userId;
    sheet.keyId = keyId;
    // RunStampSheet compares expiresAt with SteadyNow too; both ends must use the same clock.
    sheet.issuedAt = SteadyNow();
    // With a lifetime of 10 minutes the sheet expires 10 * 60000 = 600000 ms after issuedAt.
    sheet.expiresAt = sheet.issuedAt + master_.stampSheetLifetimeMinutes * kMsPerMinute;
    // Leading actions come first in the consume list, and RunStampSheet keeps that order, so a
    // grant claim is applied before any price is taken.
    sheet.consumeActions = std::move(leading);
    for (const auto& a : consume) sheet.consumeActions.push_back({a.action, PrepareRequest(a, values, count)});
    for (const auto& a : acquire) sheet.acquireActions.push_back({a.action, PrepareRequest(a, values, count)});
    // The key id travels beside the text because RunStampSheet needs it to find the key material
    // before it can verify the body.
    return StampSheetIssue{sheet.Sign(KeyMaterial(keyId)), keyId};
}

Result<StampSheetIssue> Service::Exchange(const GameSession& session, const std::string& ns, const std::string& rate,
                                          int64_t count, const std::vector<ConfigEntry>& config) {
    return Transact<StampSheetIssue>("Exchange", [&] {
        const std::string user = Authenticate(session);
        auto space = master_.exchanges.find(ns);
        if (space == master_.exchanges.end())
            Refuse(ErrorKind::NotFound, "exchange namespace not found", "namespaceName", ns);
        auto model = space->second.rates.find(rate);
        if (model == space->second.rates.end()) Refuse(ErrorKind::NotFound, "rate not found", "rateName", rate);
        // With a maxCount of 100, counts 1 and 100 pass while 0 and 101 are refused, before the
        // count reaches the claim or the requests.
        if (count < 1 || count > master_.maxCount)
            Refuse(ErrorKind::BadRequest, "count out of range", "count",
                   "1 to " + std::to_string(master_.maxCount) + " allowed");
        const ExchangeRateModel& r = model->second;
        std::vector<SheetAction> claim;
        if (!r.earnedBy.empty()) {
            // Refused here already when nothing pays for it; the sheet's claim is what really counts.
            Ledger books = Books();
            if (!books.CanClaimGrant(user, rate, r.earnedBy, count))
                Refuse(ErrorKind::Conflict, "reward not earned, or already granted for what earned it", "rateName",
                       rate);
            // Becomes the sheet's first consume action. For a rate with an empty earnedBy the
            // vector stays empty and the sheet holds only the master data's actions.
            claim.push_back(ClaimGrantAction(user, rate, r.earnedBy, count));
        }
        StampSheetIssue issue =
            Issue(user, space->second.keyId, r.consumeActions, r.acquireActions, count, config, std::move(claim));
        // Every grant leaves a trace.
        Log(LogLevel::Info, "exchange " + ns + "/" + rate + " x" + std::to_string(count) + " issued to " + user);
        return issue;
    });
}

Result<Showcase> Service::GetShowcase(const GameSession& session, const std::string& ns, const std::string& showcase) {
    return Transact<Showcase>("GetShowcase", [&] {
        // Only a valid session is required; the user id is dropped because the showcase does not
        // depend on it.
        Authenticate(session);
        auto space = master_.showcases.find(ns);
        if (space == master_.showcases.end())
            Refuse(ErrorKind::NotFound, "showcase namespace not found", "namespaceName", ns);
        auto model = space->second.showcases.find(showcase);
        if (model == space->second.showcases.end())
            Refuse(ErrorKind::NotFound, "showcase not found", "showcaseName", showcase);
        Showcase out{showcase, model->second.metadata, {}};
        for (const auto& item : model->second.displayItems) {
            const SalesItemModel& s = item.salesItem;
            out.displayItems.push_back({item.displayItemId,
                                        item.type,
                                        {s.name, s.metadata, Describe(s.consumeActions), Describe(s.acquireActions)}});
        }
        return out;
    });
}

Result<StampSheetIssue> Service::BuyShowcase(const GameSession& session, const std::string& ns,
                                             const std::string& showcase, const std::string& displayItemId,
                                             const std::vector<ConfigEntry>& config) {
    return Transact<StampSheetIssue>("BuyShowcase", [&] {
        const std::string user = Authenticate(session);
        auto space = master_.showcases.find(ns);
        if (space == master_.showcases.end())
            Refuse(ErrorKind::NotFound, "showcase namespace not found", "namespaceName", ns);
        auto model = space->second.showcases.find(showcase);
        if (model == space->second.showcases.end())
            Refuse(ErrorKind::NotFound, "showcase not found", "showcaseName", showcase);
        for (const auto& item : model->second.displayItems) {
            if (item.displayItemId != displayItemId) continue;
            // Runs before Issue, so a purchase refused here never gets a signed sheet. `config_`
            // is the service's own configuration, `config` the entries sent with this request.
            CheckPurchaseReceipt(db_, config_, Now(), user, item.salesItem, config);
            // A display item is sold one at a time, so the count is fixed at 1 and no range check
            // is needed.
            StampSheetIssue issue = Issue(user, space->second.keyId, item.salesItem.consumeActions,
                                          item.salesItem.acquireActions, 1, config);
            Log(LogLevel::Info, "showcase " + ns + "/" + showcase + " item " + displayItemId + " issued to " + user);
            return issue;
        }
        // Reached only when no display item has the id. Refuse throws, so the lambda needs no
        // return value here.
        Refuse(ErrorKind::NotFound, "display item not found", "displayItemId", displayItemId);
    });
}

// Returns an empty list on success and a list of one error on failure. The same sheet may be sent
// again after a failed run, as long as it has not expired.
std::vector<Error> Service::RunStampSheet(const GameSession& session, const std::string& distributorNs,
                                          const std::string& keyId, const std::string& stampSheet) {
    Result<Empty> run = Transact<Empty>("RunStampSheet", [&] {
        const std::string user = Authenticate(session);
        if (!master_.distributorNamespaces.count(distributorNs))
            Refuse(ErrorKind::NotFound, "distributor namespace not found", "namespaceName", distributorNs);
        const StampSheet sheet = StampSheet::Verify(stampSheet, KeyMaterial(keyId));
        // The key id in the body is covered by the signature, the argument is not; they must agree
        // before the sheet is accepted.
        if (sheet.keyId != keyId)
            Refuse(ErrorKind::Unauthorized, "stamp sheet was signed for another key", "keyId", "mismatch");
        if (sheet.userId != user)
            Refuse(ErrorKind::Unauthorized, "stamp sheet belongs to another user", "userId", "mismatch");
        // The comparison is strict: a sheet still runs at exactly expiresAt and is refused one
        // millisecond later.
        if (SteadyNow() > sheet.expiresAt)
            Refuse(ErrorKind::BadRequest, "stamp sheet has expired", "expiresAt", "past");
        {
            // The inner block ends this query before the ledger starts writing. A row exists only
            // for a sheet whose run was committed.
            Query q(db_, "SELECT 1 FROM stamp_sheets WHERE transaction_id = ?");
            q.Bind(sheet.transactionId);
            if (q.Next())
                Refuse(ErrorKind::Conflict, "stamp sheet was already run", "transactionId", sheet.transactionId);
        }
        // Consumption first, so an unaffordable sheet grants nothing; any refusal undoes it all.
        Ledger ledger = Books();
        for (const auto& a : sheet.consumeActions) ApplyAction(ledger, user, a.action, a.request);
        for (const auto& a : sheet.acquireActions) ApplyAction(ledger, user, a.action, a.request);
        // Written in the same transaction as the actions, so the mark and the effects are stored
        // together or not at all. Without this row the lookup above would let the sheet run again.
        Query(db_, "INSERT INTO stamp_sheets(transaction_id, user_id, executed_at) VALUES(?, ?, ?)")
            .Bind(sheet.transactionId)
            .Bind(user)
            .Bind(Now())
            .Run();
        Log(LogLevel::Info, "stamp sheet " + sheet.transactionId + " run for " + user);
        return Empty{};
    });
    if (run.error) return {*run.error};
    return {};
}

// Takes at most one job per call. A job that fails with a ServiceError still gives a successful
// JobRun, with the failure in its result.
Result<JobRun> Service::RunJob(const GameSession& session, const std::string& ns) {
    return Transact<JobRun>("RunJob", [&] {
        const std::string user = Authenticate(session);
        Ledger ledger = Books();
        JobRun out;
        out.job = ledger.NextJob(user, ns);
        // With nothing queued the result goes back with an empty job.
        if (!out.job) return out;
        try {
            // Limits the undo to the job's own writes: if the action is refused the savepoint is
            // never released, while the outer transaction goes on to remove the job.
            Database::Savepoint unit(db_);
            // With exceptions turned off, bad JSON gives a discarded value, which the next line
            // turns into a ServiceError so that it counts as a failed job.
            nlohmann::json args = nlohmann::json::parse(out.job->args, nullptr, false);
            if (args.is_discarded()) Refuse(ErrorKind::BadRequest, "job arguments are not JSON", "args", "unreadable");
            out.result = JobResult{200, ApplyAction(ledger, user, out.job->scriptId, args).dump()};
            unit.Release();
        } catch (const ServiceError& e) {
            // A failed job is used up all the same; its result tells why.
            out.result = JobResult{StatusOf(e.error().kind), e.error().FullText()};
        }
        // Reached after success and after a ServiceError. Any other exception goes on to Transact,
        // which rolls everything back and so leaves the job queued.
        ledger.RemoveJob(out.job->jobId);
        // Asked after the removal, so it sees only what remains: with one job queued, HasJobs is
        // now false and isLastJob true.
        out.isLastJob = !ledger.HasJobs(user, ns);
        return out;
    });
}

}  // namespace gamebackend
