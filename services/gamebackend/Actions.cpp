/*
 * Checks, fills in and applies the actions that change a user's data in the ledger.
 * CheckMasterAction vets an action as master data writes it, PrepareRequest turns it into a
 * concrete request, and ApplyAction carries such a request out. One table, kActions, decides which
 * ids master data and jobs may name, while ApplyAction also accepts the claim action that
 * ClaimGrantAction makes. Bad input is refused through ServiceError, except in CheckMasterAction,
 * which returns the trouble as text.
 */
#include "gamebackend/Actions.h"

#include <array>
#include <charconv>

#include "gamebackend/Receipts.h"
#include "gamebackend/ServiceError.h"

namespace gamebackend {

namespace {

using nlohmann::json;

constexpr std::string_view kDeposit = "Gs2Money:DepositByUserId";
constexpr std::string_view kWithdraw = "Gs2Money:WithdrawByUserId";
constexpr std::string_view kRecordReceipt = kRecordReceiptAction;
constexpr std::string_view kRecoverStamina = "Gs2Stamina:RecoverStaminaByUserId";
constexpr std::string_view kConsumeStamina = "Gs2Stamina:ConsumeStaminaByUserId";
constexpr std::string_view kCountUp = "Gs2Limit:CountUpByUserId";
constexpr std::string_view kResetCounter = "Gs2Limit:ResetCounterByUserId";
constexpr std::string_view kPushJob = "Gs2JobQueue:PushByUserId";
// Put on a free grant's sheet by the service itself, never by master data or a job.
constexpr std::string_view kClaimGrant = "Gs2Exchange:ClaimGrantByUserId";

struct ActionShape {
    std::string_view id;
    // The member an exchange count multiplies; empty when none.
    std::string_view amount;
};

// An id missing here is unknown to master data and jobs, which is how the claim action is kept
// from both. The size must match the rows: a spare slot would hold an empty id, and Find would
// then accept an empty action name.
constexpr std::array<ActionShape, 8> kActions{{
    {kDeposit, "count"},
    {kWithdraw, "count"},
    {kRecordReceipt, ""},
    {kRecoverStamina, "recoverValue"},
    {kConsumeStamina, "consumeValue"},
    {kCountUp, "countUpValue"},
    {kResetCounter, ""},
    {kPushJob, ""},
}};

const ActionShape* Find(std::string_view action) {
    for (const auto& shape : kActions)
        if (shape.id == action) return &shape;
    return nullptr;
}

std::string GetString(const json& request, const char* field) {
    auto it = request.find(field);
    if (it == request.end() || !it->is_string())
        Refuse(ErrorKind::BadRequest, "action request lacks a text", field, "missing");
    return it->get<std::string>();
}

// Placeholders arrive as text ("#{slot}" -> "2"), so a decimal text counts as a number.
int64_t GetInt(const json& request, const char* field) {
    auto it = request.find(field);
    if (it != request.end()) {
        if (it->is_number_integer()) return it->get<int64_t>();
        if (it->is_string()) {
            const std::string text = it->get<std::string>();
            int64_t value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be used up: "12" gives 12, while "12a", " 2", "+2" and a value
            // beyond 64 bits are refused.
            if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return value;
        }
    }
    Refuse(ErrorKind::BadRequest, "action request lacks a number", field, "missing or not a whole number");
}

// A missing member or one that is no boolean counts as false and is not refused. A placeholder
// fills in text, so it cannot turn a flag on.
bool GetBool(const json& request, const char* field) {
    auto it = request.find(field);
    return it != request.end() && it->is_boolean() && it->get<bool>();
}

// ApplyAction calls this before any branch, so a request naming someone else is refused before the
// ledger is touched.
void RequireUser(const json& request, const std::string& userId) {
    if (GetString(request, "userId") != userId)
        Refuse(ErrorKind::Unauthorized, "action names another user", "userId", "not the sheet's user");
}

// Returns a copy and walks arrays and objects to any depth, so placeholders inside a job's
// arguments object are filled too. Member names are left as they are.
json Fill(const json& value, const std::map<std::string, std::string>& values) {
    if (value.is_object() || value.is_array()) {
        json out = value;
        for (auto& member : out) member = Fill(member, values);
        return out;
    }
    if (!value.is_string()) return value;
    const std::string text = value.get<std::string>();
    // Only a text that is a placeholder from end to end is replaced; "x#{slot}" stays as written.
    if (text.rfind("#{", 0) != 0 || text.back() != '}') return value;
    // "#{slot}" has 7 characters: skipping 2 and taking 7 - 3 = 4 gives "slot".
    auto found = values.find(text.substr(2, text.size() - 3));
    if (found == values.end()) Refuse(ErrorKind::BadRequest, "a value the item needs is missing", "config", text);
    return found->second;
}

json WalletJson(const Wallet& w) { return {{"slot", w.slot}, {"paid", w.paid}, {"free", w.free}}; }

json StaminaJson(const Stamina& s) {
    return {{"value", s.value}, {"maxValue", s.maxValue}, {"nextRecoverAt", s.nextRecoverAt}};
}

json CounterJson(const Counter& c) { return {{"counterName", c.counterName}, {"count", c.count}}; }

}  // namespace

bool IsKnownAction(std::string_view action) { return Find(action) != nullptr; }

std::string CheckMasterAction(const MasterAction& action) {
    if (!IsKnownAction(action.action)) return "unknown action \"" + action.action + "\"";
    if (!action.request.is_object()) return "request of \"" + action.action + "\" is not an object";
    auto user = action.request.find("userId");
    // Compared as JSON, so a fixed user id or a value that is no text is rejected. The real user
    // comes in when PrepareRequest fills the placeholder.
    if (user == action.request.end() || *user != "#{userId}")
        return "request of \"" + action.action + "\" must name the user as \"#{userId}\"";
    return {};
}

json PrepareRequest(const MasterAction& action, const std::map<std::string, std::string>& values, int64_t count) {
    const ActionShape* shape = Find(action.action);
    if (!shape) Refuse(ErrorKind::Internal, "master data names an unknown action", "action", action.action);
    // Placeholders go first, because the amount itself may be one. With countUpValue "#{n}", n =
    // "2" and count 3, the request asks for 6, stored as a number. Other members are not scaled,
    // so maxValue keeps its limit.
    json request = Fill(action.request, values);
    if (!shape->amount.empty()) {
        const std::string field(shape->amount);
        int64_t scaled = 0;
        // An overflow is refused; it must not wrap into a wrong, perhaps negative, amount.
        if (__builtin_mul_overflow(GetInt(request, field.c_str()), count, &scaled))
            Refuse(ErrorKind::BadRequest, "count out of range", field, "too large");
        request[field] = scaled;
    }
    return request;
}

// The member names match what the claim branch of ApplyAction reads; renaming one here needs the
// same change there.
SheetAction ClaimGrantAction(const std::string& userId, const std::string& rate,
                             const std::vector<std::string>& earnedBy, int64_t count) {
    return {std::string(kClaimGrant),
            {{"userId", userId}, {"rateName", rate}, {"earnedBy", earnedBy}, {"count", count}}};
}

// Apart from the job push, each branch reads the members it needs before the ledger is called, so
// a missing or malformed one refuses the action with nothing written by it.
json ApplyAction(Ledger& ledger, const std::string& userId, const std::string& action, const json& request) {
    if (!request.is_object()) Refuse(ErrorKind::BadRequest, "action request is not an object", "action", action);
    RequireUser(request, userId);
    if (action == kClaimGrant) {
        auto earnedBy = request.find("earnedBy");
        if (earnedBy == request.end() || !earnedBy->is_array())
            Refuse(ErrorKind::BadRequest, "action request lacks its conditions", "earnedBy", "missing");
        std::vector<std::string> names;
        // Entries that are not text are skipped, not refused.
        for (const json& n : *earnedBy)
            if (n.is_string()) names.push_back(n.get<std::string>());
        ledger.ClaimGrant(userId, GetString(request, "rateName"), names, GetInt(request, "count"));
        return {{"claimed", GetInt(request, "count")}};
    }
    if (action == kDeposit)
        return {{"item", WalletJson(ledger.Deposit(userId, GetString(request, "namespaceName"), GetInt(request, "slot"),
                                                   GetInt(request, "price"), GetInt(request, "count")))}};
    if (action == kWithdraw) {
        Withdrawal w = ledger.Withdraw(userId, GetString(request, "namespaceName"), GetInt(request, "slot"),
                                       GetInt(request, "count"), GetBool(request, "paidOnly"));
        return {{"item", WalletJson(w.wallet)}, {"withdrawnPaid", w.withdrawnPaid}, {"withdrawnFree", w.withdrawnFree}};
    }
    if (action == kRecordReceipt)
        return {{"transactionId",
                 ledger.RecordReceipt(userId, GetString(request, "contentsId"), GetString(request, "receipt"))}};
    if (action == kRecoverStamina)
        return {{"item", StaminaJson(ledger.RecoverStamina(userId, GetString(request, "namespaceName"),
                                                           GetString(request, "staminaName"),
                                                           GetInt(request, "recoverValue")))}};
    if (action == kConsumeStamina)
        return {{"item", StaminaJson(ledger.ConsumeStamina(userId, GetString(request, "namespaceName"),
                                                           GetString(request, "staminaName"),
                                                           GetInt(request, "consumeValue")))}};
    if (action == kCountUp)
        return {{"item", CounterJson(ledger.CountUp(userId, GetString(request, "namespaceName"),
                                                    GetString(request, "limitName"), GetString(request, "counterName"),
                                                    GetInt(request, "countUpValue"), GetInt(request, "maxValue")))}};
    if (action == kResetCounter)
        return {{"item",
                 CounterJson(ledger.ResetCounter(userId, GetString(request, "namespaceName"),
                                                 GetString(request, "limitName"), GetString(request, "counterName")))}};
    if (action == kPushJob) {
        const std::string ns = GetString(request, "namespaceName");
        auto jobs = request.find("jobs");
        if (jobs == request.end() || !jobs->is_array())
            Refuse(ErrorKind::BadRequest, "action request lacks jobs", "jobs", "missing");
        for (const json& job : *jobs) {
            if (!job.is_object()) Refuse(ErrorKind::BadRequest, "job is not an object", "jobs", "not an object");
            const std::string scriptId = GetString(job, "scriptId");
            // The same table as for master data, so a job cannot name the claim action but may
            // itself push further jobs.
            if (!IsKnownAction(scriptId))
                Refuse(ErrorKind::BadRequest, "job names an unknown script", "scriptId", scriptId);
            auto args = job.find("args");
            // The ledger takes the arguments as text: none becomes "{}", a text passes unchanged
            // and unparsed, and anything else is written out as JSON.
            const std::string text = args == job.end()   ? "{}"
                                     : args->is_string() ? args->get<std::string>()
                                                         : args->dump();
            // A bad job later in the list is refused after earlier ones were pushed, so it falls
            // to the caller's transaction to undo them.
            ledger.PushJob(userId, ns, scriptId, text);
        }
        return {{"pushed", jobs->size()}};
    }
    // Reached only by an id that matched no branch; a row added to kActions needs a branch above,
    // or it ends here.
    Refuse(ErrorKind::BadRequest, "unknown action", "action", action);
}

}  // namespace gamebackend
