/*
 * Keeps purchases as rows in SQLite and answers the game through a queue of delayed callbacks.
 * Initialize, and a purchase with positive answerTicks, only queue their work; Tick delivers what
 * is due, so queued answers arrive only while the owner keeps ticking. An approved purchase goes
 * from InitiatePurchase through Respond to Pay, which signs a receipt and writes a pending row,
 * and then to processPurchase. ConfirmPendingPurchase closes the row; until then, each successful
 * initialisation reports it again or, once it is too old, refunds it.
 */
#include "store/Store.h"

#include <chrono>
#include <exception>
#include <iostream>

#include <nlohmann/json.hpp>

#include "gamebackend/Crypto.h"
#include "store/StoreReceipt.h"

namespace store {

namespace {

using gamebackend::Database;
using gamebackend::Query;

// The receipt is stored with the row so that a later run can report the purchase with the same
// text. The index serves ReportPending, which selects by state and orders by purchase time.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS purchases(transaction_id TEXT PRIMARY KEY, product_id TEXT NOT NULL,
  store_specific_id TEXT NOT NULL, receipt TEXT NOT NULL, state TEXT NOT NULL,
  purchased_at INTEGER NOT NULL, updated_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS purchases_by_state ON purchases(state, purchased_at);
)sql";

// A row starts as pending and moves once, to confirmed or refunded; both updates demand the
// pending state. The words are stored in the file, so renaming one would orphan existing rows.
constexpr const char* kPending = "pending";
constexpr const char* kConfirmed = "confirmed";
constexpr const char* kRefunded = "refunded";

int64_t SystemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The text after the switch covers a value outside the enum.
const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: break;
    }
    return "Unknown";
}

// Each failed step logs and returns with available_ still false. The object stays usable, and
// Initialize then answers PurchasingUnavailable.
Store::Store(StoreConfig config, std::vector<CatalogueEntry> catalogue)
    : config_(std::move(config)), catalogue_(std::move(catalogue)) {
    if (!config_.clock) config_.clock = SystemNowMs;
    // Checked before the database is opened, since without a usable key no receipt could be
    // signed.
    if (!PublicKeyOf(config_.signingKey)) {
        Log(LogLevel::Error, "store unavailable: the signing key setting is missing or not a key");
        return;
    }
    std::string error;
    if (!db_.Open(config_.databasePath, &error)) {
        Log(LogLevel::Error, "store unavailable, cannot open " + config_.databasePath + ": " + error);
        return;
    }
    try {
        // SQLite cannot use a write-ahead log for an in-memory database, so only a file gets it.
        if (config_.databasePath != ":memory:") db_.Exec("PRAGMA journal_mode = WAL");
        db_.Exec(kSchema);
    } catch (const std::exception& e) {
        Log(LogLevel::Error, std::string("store unavailable: ") + e.what());
        db_.Close();
        return;
    }
    available_ = true;
}

Store::~Store() { db_.Close(); }

int64_t Store::Now() const { return config_.clock(); }

void Store::Log(LogLevel level, const std::string& line) const {
    if (config_.log) {
        config_.log(level, line);
        return;
    }
    // Without a sink, errors go to stderr and Info lines are dropped.
    if (level == LogLevel::Error) std::cerr << "[store] " << line << '\n';
}

// Queues a callback at least one tick ahead. At tick 10, a delay of 30 is due at tick 40, and a
// delay of 0 or less at tick 11.
void Store::Later(int ticks, std::function<void()> deliver) {
    queue_.push_back({tick_ + static_cast<uint64_t>(ticks < 1 ? 1 : ticks), std::move(deliver)});
}

// Entries are delivered in queue order, and counting stops at the first one not yet due. With due
// ticks 5, 5 and 8, tick 5 delivers two and leaves the third.
void Store::Tick() {
    ++tick_;
    // Answers may queue more answers; those wait for a later tick.
    size_t due = 0;
    while (due < queue_.size() && queue_[due].dueTick <= tick_) ++due;
    // The count is fixed before delivery starts. The empty check covers a callback that calls Tick
    // itself and drains entries counted here.
    for (size_t i = 0; i < due && !queue_.empty(); ++i) {
        // Moved out and popped before the call, so the callback can add to the queue while its own
        // captured data stays alive.
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        next.deliver();
    }
}

const CatalogueEntry* Store::Find(const std::string& storeSpecificId) const {
    for (const CatalogueEntry& e : catalogue_)
        if (e.storeSpecificId == storeSpecificId) return &e;
    return nullptr;
}

// The pointer leads into products_ and is valid only until the next initialisation rebuilds that
// list.
Product* Store::FindProduct(const std::string& id) {
    for (Product& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

// The leading bytes are the yen sign in UTF-8; a price of 120 is shown as that sign followed by
// 120. Yen has no smaller unit, so nothing is divided.
std::string Store::PriceText(int64_t price) { return "\xC2\xA5" + std::to_string(price); }

// The listener is replaced at once, the products only when the answer arrives. Answers already
// queued therefore go to the new listener, and a failed repeat leaves the earlier product list in
// place.
void Store::Initialize(std::vector<ProductDefinition> products, StoreListener listener) {
    listener_ = std::move(listener);
    Later(config_.answerTicks, [this, products = std::move(products)] {
        std::optional<InitializationFailureReason> fail = failInitialize_;
        // A failure set by FailNextInitialize applies to one answer only, and is used up even when
        // the store is unavailable and the next line replaces its reason.
        failInitialize_.reset();
        if (!available_) fail = InitializationFailureReason::PurchasingUnavailable;
        if (fail) {
            if (listener_.onInitializeFailed) listener_.onInitializeFailed(*fail);
            return;
        }
        products_.clear();
        for (const ProductDefinition& d : products) {
            Product p;
            p.definition = d;
            // A product the catalogue lacks is still listed, with availableToPurchase false, so
            // the game sees it and InitiatePurchase refuses it.
            if (const CatalogueEntry* e = Find(d.storeSpecificId)) {
                p.availableToPurchase = true;
                p.price = e->price;
                p.localizedPriceString = PriceText(e->price);
            } else {
                Log(LogLevel::Error, "store: the catalogue has no product " + d.storeSpecificId);
            }
            products_.push_back(std::move(p));
        }
        initialized_ = true;
        if (listener_.onInitialized) listener_.onInitialized(products_);
        // Runs after onInitialized, so the game has its products before any old purchase reaches
        // it.
        ReportPending();
    });
}

// Refunds overdue purchases first, then reports what is still pending, oldest first. A database
// error is logged and nothing is reported this time.
void Store::ReportPending() {
    std::vector<Product> report;
    try {
        Query expire(db_, "UPDATE purchases SET state = ?, updated_at = ? WHERE state = ? AND purchased_at < ?");
        // With the default lifetime of 259200000 ms, a purchase exactly three days old stays
        // pending; one millisecond more and it is refunded.
        expire.Bind(kRefunded).Bind(Now()).Bind(kPending).Bind(Now() - config_.pendingLifetimeMs).Run();
        if (db_.Changes() > 0)
            Log(LogLevel::Info, "store: " + std::to_string(db_.Changes()) + " unconfirmed purchase(s) refunded");
        Query q(db_,
                "SELECT transaction_id, product_id, store_specific_id, receipt FROM purchases WHERE state = ? "
                "ORDER BY purchased_at, transaction_id");
        q.Bind(kPending);
        while (q.Next()) {
            Product p;
            // A product no longer set up is still reported, with only its ids, receipt and
            // transaction id filled in, because it has been paid for.
            if (Product* known = FindProduct(q.Text(1))) p = *known;
            p.definition = {q.Text(1), q.Text(2)};
            p.transactionID = q.Text(0);
            p.receipt = q.Text(3);
            report.push_back(std::move(p));
        }
    } catch (const std::exception& e) {
        Log(LogLevel::Error, std::string("store: pending purchases unreadable: ") + e.what());
        return;
    }
    // Callbacks start only after all rows are read, so a listener may confirm a purchase at once
    // without writing under an open query.
    for (const Product& p : report) {
        Log(LogLevel::Info, "store: purchase " + p.transactionID + " of " + p.definition.id + " is still pending");
        if (listener_.processPurchase) listener_.processPurchase(p);
    }
}

// A returned text means the purchase never started and no callback follows. nullopt means the
// listener hears the outcome, even when that is a failure.
std::optional<std::string> Store::InitiatePurchase(const std::string& productId, const std::string& accountTag) {
    if (!initialized_) return "the store is not set up";
    Product* product = FindProduct(productId);
    if (!product || !product->availableToPurchase) return "no product " + productId + " to buy";
    // The answer may come many ticks later, when an initialisation may have rebuilt products_; a
    // kept pointer would then dangle.
    const Product copy = *product;
    // Failures found here always go through the queue. With answerTicks 0 they arrive at the next
    // Tick, not during this call.
    auto fail = [this, copy](PurchaseFailureReason reason) {
        Later(config_.answerTicks, [this, copy, reason] {
            if (listener_.onPurchaseFailed) listener_.onPurchaseFailed(copy, reason);
        });
    };
    try {
        // Matches on the game's product id, so one unconfirmed purchase blocks that product and
        // leaves others free to buy.
        Query q(db_, "SELECT 1 FROM purchases WHERE product_id = ? AND state = ?");
        q.Bind(productId).Bind(kPending);
        if (q.Next()) {
            // The real store refuses a second purchase of a product whose first is not confirmed.
            fail(PurchaseFailureReason::ExistingPurchasePending);
            return std::nullopt;
        }
    } catch (const std::exception& e) {
        return std::string("purchases unreadable: ") + e.what();
    }
    // Later would delay by at least one tick, so an immediate answer has to call Respond directly.
    // The listener is then called before this function returns.
    if (config_.answerTicks <= 0) {
        Respond(copy, accountTag);
        return std::nullopt;
    }
    Later(config_.answerTicks, [this, copy, accountTag] { Respond(copy, accountTag); });
    return std::nullopt;
}

// Decides the outcome when the answer falls due: a SetAnswer or FailNextPurchase made while the
// purchase is waiting still affects it.
void Store::Respond(const Product& product, const std::string& accountTag) {
    auto failed = [this, &product](PurchaseFailureReason reason) {
        if (listener_.onPurchaseFailed) listener_.onPurchaseFailed(product, reason);
    };
    if (failPurchase_) {
        const PurchaseFailureReason reason = *failPurchase_;
        // Cleared before the listener is called, so a new purchase started from that callback does
        // not fail for the same reason.
        failPurchase_.reset();
        failed(reason);
        return;
    }
    switch (config_.answer) {
        case Answer::Cancel: failed(PurchaseFailureReason::UserCancelled); return;
        case Answer::Decline: failed(PurchaseFailureReason::PaymentDeclined); return;
        case Answer::Approve: break;
    }
    // No paid product means signing or writing failed. Pay has logged the cause, and the game
    // hears only Unknown.
    std::optional<Product> paid = Pay(product, accountTag);
    if (!paid) {
        failed(PurchaseFailureReason::Unknown);
        return;
    }
    if (listener_.processPurchase) listener_.processPurchase(*paid);
}

std::optional<Product> Store::Pay(const Product& product, const std::string& accountTag) {
    Receipt r;
    r.store = config_.storeName;
    r.transactionId = "GPA." + gamebackend::crypto::NewUuid();
    // The account tag given at the start is signed into the receipt, which ties the receipt to
    // that account.
    r.payload = {r.transactionId, product.definition.storeSpecificId, Now(), gamebackend::crypto::RandomToken(24),
                 accountTag};
    // Signed before the insert because the row holds the signed text; if signing fails, no row is
    // left behind.
    std::optional<std::string> text = SignReceipt(r, config_.signingKey);
    if (!text) {
        Log(LogLevel::Error, "store: the purchase could not be signed");
        return std::nullopt;
    }
    try {
        // Written before it is reported: money taken is on file whatever happens to the game.
        Query(db_,
              "INSERT INTO purchases(transaction_id, product_id, store_specific_id, receipt, state, purchased_at, "
              "updated_at) VALUES(?, ?, ?, ?, ?, ?, ?)")
            .Bind(r.transactionId)
            .Bind(product.definition.id)
            .Bind(product.definition.storeSpecificId)
            .Bind(*text)
            .Bind(kPending)
            .Bind(Now())
            .Bind(Now())
            .Run();
    } catch (const std::exception& e) {
        Log(LogLevel::Error, std::string("store: the purchase could not be written: ") + e.what());
        return std::nullopt;
    }
    Log(LogLevel::Info, "store: purchase " + r.transactionId + " of " + product.definition.id + " paid");
    // The caller's product is left as it was; only the copy carries the receipt and transaction
    // id.
    Product out = product;
    out.receipt = *text;
    out.transactionID = r.transactionId;
    return out;
}

// Returns true only for the call that moves the purchase out of pending. A second confirmation, an
// unknown id or a refunded purchase gives false and a log line.
bool Store::ConfirmPendingPurchase(const std::string& transactionId) {
    try {
        Query q(db_, "UPDATE purchases SET state = ?, updated_at = ? WHERE transaction_id = ? AND state = ?");
        q.Bind(kConfirmed).Bind(Now()).Bind(transactionId).Bind(kPending).Run();
        // The transaction id is the primary key, so the update touches one row or none.
        if (db_.Changes() == 1) {
            Log(LogLevel::Info, "store: purchase " + transactionId + " confirmed");
            return true;
        }
    } catch (const std::exception& e) {
        Log(LogLevel::Error, std::string("store: confirmation not written: ") + e.what());
        return false;
    }
    Log(LogLevel::Error, "store: no pending purchase " + transactionId + " to confirm");
    return false;
}

std::vector<PurchaseRecord> Store::Purchases() {
    std::vector<PurchaseRecord> out;
    // The database may not be open when the store is unavailable, so no query is tried.
    if (!available_) return out;
    Query q(db_,
            "SELECT transaction_id, store_specific_id, state FROM purchases ORDER BY purchased_at, transaction_id");
    while (q.Next()) out.push_back({q.Text(0), q.Text(1), q.Text(2)});
    return out;
}

// Keeps the good entries and reports the rest; `problems` may be null, and then they are skipped
// silently.
std::vector<CatalogueEntry> Store::ParseCatalogue(std::string_view jsonText, std::vector<std::string>* problems) {
    std::vector<CatalogueEntry> out;
    auto problem = [problems](const std::string& text) {
        if (problems) problems->push_back(text);
    };
    // With exceptions off, broken JSON gives a discarded value that is not an object, so the check
    // below covers it too.
    nlohmann::json root = nlohmann::json::parse(jsonText, nullptr, false);
    if (!root.is_object() || !root.contains("products") || !root["products"].is_array()) {
        problem("catalogue: not an object with a list of products");
        return out;
    }
    size_t i = 0;
    for (const nlohmann::json& p : root["products"]) {
        // The index advances for skipped entries as well, so a message about products[1] always
        // means the second entry in the file.
        const std::string where = "catalogue: products[" + std::to_string(i++) + "]";
        // contains must come before each [] because reading a missing key of a const object is not
        // allowed. A price of 120 passes; 120.5, "120" and 0 do not.
        if (!p.is_object() || !p.contains("storeSpecificId") || !p["storeSpecificId"].is_string() ||
            !p.contains("price") || !p["price"].is_number_integer() || p["price"].get<int64_t>() <= 0) {
            problem(where + " needs a storeSpecificId and a positive whole price; skipped");
            continue;
        }
        CatalogueEntry e{p["storeSpecificId"].get<std::string>(), p["price"].get<int64_t>()};
        bool twice = false;
        // Of two entries with the same id the first is kept and the later one reported.
        for (const CatalogueEntry& other : out) twice = twice || other.storeSpecificId == e.storeSpecificId;
        if (twice || e.storeSpecificId.empty()) {
            problem(where + " repeats or lacks its id; skipped");
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace store
