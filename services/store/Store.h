#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamebackend/Database.h"

// A simulated app store: the store's own catalogue (prices by store-specific product id), a
// purchase that completes after a simulated confirmation, receipts signed with the store's key,
// and purchases kept pending in the store's own SQLite file until the game confirms them; pending
// ones are reported again after every later initialisation. Like the real store it refunds a
// purchase left unconfirmed too long (its receipt then counts as expired). Callbacks come from
// Tick(), on the caller's thread.
namespace store {

enum class LogLevel { Info, Error };
using LogSink = std::function<void(LogLevel, const std::string&)>;
using UtcClockMs = std::function<int64_t()>;

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

// What the simulated confirmation answers.
enum class Answer { Approve, Cancel, Decline };

// One product the store sells: its store-specific id and its price.
struct CatalogueEntry {
    std::string storeSpecificId;
    // In the currency's smallest unit (yen).
    int64_t price = 0;
};

// A product the game sets up: its own id and its id in the store.
struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
};

struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    std::string localizedPriceString;
    int64_t price = 0;
    // Set on a reported purchase.
    std::string receipt;
    std::string transactionID;
};

struct StoreListener {
    std::function<void(const std::vector<Product>&)> onInitialized;
    std::function<void(InitializationFailureReason)> onInitializeFailed;
    // Every paid purchase, also ones pending from an earlier run; it stays pending until
    // ConfirmPendingPurchase.
    std::function<void(const Product&)> processPurchase;
    std::function<void(const Product&, PurchaseFailureReason)> onPurchaseFailed;
};

struct StoreConfig {
    // A file path, or ":memory:".
    std::string databasePath = ":memory:";
    // The store's Ed25519 private key (URL-safe Base64); never logged.
    std::string signingKey;
    // "GooglePlay": the store whose ids the products carry.
    std::string storeName = "GooglePlay";
    // Ticks before the store answers an initialisation or a purchase; a purchase answers during
    // its start with 0.
    int answerTicks = 30;
    Answer answer = Answer::Approve;
    // An unconfirmed purchase is refunded after this long (the real store's three days).
    int64_t pendingLifetimeMs = 3LL * 24 * 60 * 60 * 1000;
    // Empty: the system clock.
    UtcClockMs clock;
    LogSink log;
};

// Counts of the store's purchases, for tests and the log.
struct PurchaseRecord {
    std::string transactionId;
    std::string storeSpecificId;
    std::string state;
};

class Store {
public:
    Store(StoreConfig config, std::vector<CatalogueEntry> catalogue);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // False when the key is missing or the database does not open; initialisation then fails.
    bool IsAvailable() const { return available_; }

    void Tick();
    // Sets the products up; the listener hears at a later Tick. Pending purchases follow the
    // answer, each through processPurchase.
    void Initialize(std::vector<ProductDefinition> products, StoreListener listener);
    // Starts the purchase of the product with that game id. Refused at once (the text says why)
    // when the store is not set up or the product cannot be bought; else the answer comes later
    // (approve: the purchase is paid and written pending before it is reported).
    std::optional<std::string> InitiatePurchase(const std::string& productId, const std::string& accountTag);
    // The game has delivered the purchase: the store forgets it. False for an unknown one.
    bool ConfirmPendingPurchase(const std::string& transactionId);

    // Tests.
    void SetAnswer(store::Answer answer) { config_.answer = answer; }
    void SetAnswerTicks(int ticks) { config_.answerTicks = ticks; }
    void FailNextInitialize(InitializationFailureReason reason) { failInitialize_ = reason; }
    void FailNextPurchase(PurchaseFailureReason reason) { failPurchase_ = reason; }
    std::vector<PurchaseRecord> Purchases();

    // The catalogue file: {"currency": "JPY", "products": [{"storeSpecificId", "price"}]}; a
    // broken entry is skipped and named in `problems`.
    static std::vector<CatalogueEntry> ParseCatalogue(std::string_view jsonText, std::vector<std::string>* problems);
    static std::string PriceText(int64_t price);

private:
    struct Pending {
        uint64_t dueTick = 0;
        std::function<void()> deliver;
    };

    void Later(int ticks, std::function<void()> deliver);
    void Respond(const Product& product, const std::string& accountTag);
    // Writes the paid purchase; the product with its receipt, or nullopt (logged).
    std::optional<Product> Pay(const Product& product, const std::string& accountTag);
    void ReportPending();
    const CatalogueEntry* Find(const std::string& storeSpecificId) const;
    Product* FindProduct(const std::string& id);
    int64_t Now() const;
    void Log(LogLevel level, const std::string& line) const;

    StoreConfig config_;
    std::vector<CatalogueEntry> catalogue_;
    gamebackend::Database db_;
    bool available_ = false;
    bool initialized_ = false;
    std::vector<Product> products_;
    StoreListener listener_;
    std::deque<Pending> queue_;
    uint64_t tick_ = 0;
    std::optional<InitializationFailureReason> failInitialize_;
    std::optional<PurchaseFailureReason> failPurchase_;
};

}  // namespace store
