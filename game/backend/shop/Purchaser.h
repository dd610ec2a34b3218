#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/shop/ProductGS2.h"
#include "backend/shop/PurchaseState.h"
#include "core/Routine.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "gamebackend/Result.h"
#include "store/Store.h"

// The game's client of the app store: sets the store's products up once a run, buys one product
// at a time for money and hands its receipt on, and confirms a purchase once it is delivered.
// One per run, outside every screen; it owns the simulated store (in process) and ticks it.
//
// A paid purchase the store reports when none is under way (one left pending by an earlier run,
// or one whose delivery failed) is kept and delivered through the backend with its receipt, then
// confirmed: money taken is never left undelivered.
class Purchaser : public SingletonMonoBehaviour<Purchaser> {
public:
    using ReceiptRecord = gamebackend::Result<std::string>;

    // Frames Buy waits for the store's answer before it gives up.
    static constexpr int kBuyFrameLimit = 60 * 120;

    // Set by OnInitialized; the simulated store is both controller and extension provider.
    static inline store::Store* m_StoreController = nullptr;
    static inline store::Store* m_StoreExtensionProvider = nullptr;
    static inline std::string currentShopID;
    static inline std::optional<store::Product> currentProduct;

    std::string receipt;
    std::vector<store::Product> productList;
    PurchaseState purchaseState = PurchaseState::None;
    std::optional<store::PurchaseFailureReason> purchaseFailureReason;
    // Beyond the Part's fields: the store transaction of `receipt`.
    std::string transactionId;

    ~Purchaser() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The store itself, for tests (answers, faults, its purchases); null without one.
    store::Store* Store() const { return store_.get(); }

    // Sets the store up from the catalogue; at most once a run (the first that succeeds).
    static eng::Routine InitializePurchasing(std::vector<ProductGS2> products);
    static bool IsInitialized();
    // Buys the product of that id: the receipt, or an error whose one detail is "購入に失敗".
    static eng::Routine Buy(std::function<void(const ReceiptRecord&)> callback, std::string productID);
    bool BuyConsumable(const std::string& _shopID);
    void BuyProductID(const std::string& productId);
    // The purchase under way is delivered: the store forgets it.
    void OnPurchaseSuccess();
    void RestorePurchases();

    void OnInitialized(const std::vector<store::Product>& products);
    void OnInitializeFailed(store::InitializationFailureReason reason);
    void ProcessPurchase(const store::Product& product);
    void OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason);

    // Confirms a delivered purchase (the one under way, or one kept for delivery).
    static void ConfirmTransaction(const std::string& transactionId);
    // The purchase under way was paid but not delivered: it waits with the others.
    static void KeepForDelivery(const std::string& transactionId);
    // At a screen change with a session: sets the store up if no shop has yet (so purchases left
    // pending are reported), and delivers what waits, one at a time.
    static void CheckUndelivered();
    size_t UndeliveredCount() const { return undelivered_.size(); }

private:
    eng::Routine SetUpFromCatalogue();
    eng::Routine DeliverWaiting();
    void Fail(store::PurchaseFailureReason reason);
    const ProductGS2* CatalogueProduct(const std::string& name) const;

    std::unique_ptr<store::Store> store_;
    std::vector<ProductGS2> catalogue_;
    // Paid purchases that wait for their delivery, each once.
    std::vector<store::Product> undelivered_;
    bool initializing_ = false;
    bool delivering_ = false;
    bool settingUp_ = false;
};
