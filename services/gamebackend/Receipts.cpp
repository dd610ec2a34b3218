/*
 * Holds a purchase to a store receipt in two passes that share the same binding and reuse checks.
 * The first pass runs before a sheet is issued: it verifies the signature, then the product, the
 * user, the age and earlier use, and writes no record. The second runs with the sheet: it reads
 * the receipt's fields again, repeats the binding and reuse checks and inserts the record. Both
 * passes refuse by throwing, so code after a check can rely on it.
 */
#include "gamebackend/Receipts.h"

#include "gamebackend/Ledger.h"
#include "gamebackend/ServiceError.h"
#include "store/StoreReceipt.h"

namespace gamebackend {

namespace {

// Created on demand by Recorded, apart from the service's versioned schema. The primary key makes
// a second insert of one transaction id fail even if a lookup missed it.
constexpr const char* kReceiptTable = R"sql(
CREATE TABLE IF NOT EXISTS receipts(transaction_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, product_id TEXT NOT NULL,
  recorded_at INTEGER NOT NULL);
)sql";

// Marked noreturn because callers go on to use what they just checked, for example dereferencing
// the receipt, without an else branch.
[[noreturn]] void RefuseReceipt(ErrorKind kind, const std::string& message, const std::string& detail) {
    Refuse(kind, message, kReceiptComponent, detail);
}

// The receipt's own fields, checked against the user and the product; the signature is checked
// by the caller that has the store's key.
void CheckBinding(const store::Receipt& r, const std::string& userId, const std::string& contentsId) {
    if (r.payload.productId != contentsId)
        RefuseReceipt(ErrorKind::BadRequest, "receipt is for another product", "product mismatch");
    // The receipt carries a tag instead of the user id, so the expected tag is computed from
    // userId and compared.
    if (r.payload.obfuscatedAccountId != store::AccountTag(userId))
        RefuseReceipt(ErrorKind::Unauthorized, "receipt belongs to another user", "account mismatch");
}

// Looks up the transaction id alone, not the user, so a receipt recorded for one user counts as
// used for everyone.
bool Recorded(Database& db, const std::string& transactionId) {
    db.Exec(kReceiptTable);
    Query q(db, "SELECT 1 FROM receipts WHERE transaction_id = ?");
    q.Bind(transactionId);
    return q.Next();
}

}  // namespace

// An item without a record-receipt action passes untouched. One receipt can pass here twice while
// no sheet has run; RecordReceipt then refuses the second sheet.
void CheckPurchaseReceipt(Database& db, const ServiceConfig& service, int64_t now, const std::string& userId,
                          const SalesItemModel& item, const std::vector<ConfigEntry>& config) {
    for (const MasterAction& action : item.consumeActions) {
        if (action.action != kRecordReceiptAction) continue;
        const std::string* text = nullptr;
        // The loop goes on after a match, so with several "receipt" entries the last one counts.
        for (const ConfigEntry& e : config)
            if (e.key == "receipt") text = &e.value;
        if (!text || text->empty()) RefuseReceipt(ErrorKind::BadRequest, "a store receipt is required", "missing");
        // A service without the store's key reports Unavailable, so the player's receipt is not
        // blamed for a missing setting.
        if (service.storePublicKey.empty())
            RefuseReceipt(ErrorKind::Unavailable, "store receipts cannot be checked", "no store key");
        std::string why;
        std::optional<store::Receipt> r = store::VerifyReceipt(*text, service.storePublicKey, &why);
        if (!r) RefuseReceipt(ErrorKind::Unauthorized, "receipt is not valid", why);
        auto contents = action.request.find("contentsId");
        const std::string contentsId =
            contents != action.request.end() && contents->is_string() ? contents->get<std::string>() : "";
        CheckBinding(*r, userId, contentsId);
        // The limit itself still passes: with a lifetime of 1000 and a purchase at 5000, a check
        // at 6000 is accepted and one at 6001 is refused.
        if (now - r->payload.purchaseTime > service.receiptLifetimeMs)
            RefuseReceipt(ErrorKind::BadRequest, "receipt has expired", "expired");
        if (Recorded(db, r->transactionId)) RefuseReceipt(ErrorKind::Conflict, "receipt was already used", "recorded");
    }
}

std::string Ledger::RecordReceipt(const std::string& userId, const std::string& contentsId,
                                  const std::string& receiptText) {
    // The sheet is the service's own, signed when the receipt was checked: only its fields are
    // read again here, and the record makes it single-use.
    const std::string payloadKey = "Payload";
    // The false argument turns a parse failure into a discarded value instead of an exception;
    // is_object then rejects it like any other wrong shape.
    nlohmann::json outer = nlohmann::json::parse(receiptText, nullptr, false);
    if (!outer.is_object() || !outer.contains(payloadKey) || !outer[payloadKey].is_string() ||
        !outer.contains("TransactionID") || !outer["TransactionID"].is_string())
        RefuseReceipt(ErrorKind::BadRequest, "receipt is not valid", "not a store receipt");
    nlohmann::json payload = nlohmann::json::parse(outer[payloadKey].get<std::string>(), nullptr, false);
    store::Receipt r;
    r.transactionId = outer["TransactionID"].get<std::string>();
    // Must come before the value() calls below, which throw when the JSON is not an object.
    if (!payload.is_object()) RefuseReceipt(ErrorKind::BadRequest, "receipt is not valid", "unreadable payload");
    r.payload.productId = payload.value("productId", "");
    r.payload.obfuscatedAccountId = payload.value("obfuscatedAccountId", "");
    CheckBinding(r, userId, contentsId);
    if (Recorded(db_, r.transactionId)) RefuseReceipt(ErrorKind::Conflict, "receipt was already used", "recorded");
    Query(db_, "INSERT INTO receipts(transaction_id, user_id, product_id, recorded_at) VALUES(?, ?, ?, ?)")
        .Bind(r.transactionId)
        .Bind(userId)
        .Bind(contentsId)
        .Bind(now_)
        .Run();
    return r.transactionId;
}

}  // namespace gamebackend
