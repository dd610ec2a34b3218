/*
 * Runs real-money purchases against the in-process store, from setting up its products to
 * confirming a delivered transaction. Awake builds the store, InitializePurchasing registers the
 * products, and the store answers through listener callbacks that move purchaseState. Buy starts a
 * purchase and waits frame by frame until that state leaves Process, then hands the receipt or an
 * error to its callback. A paid purchase that matches no running Buy goes into undelivered_, where
 * DeliverWaiting works through it and ConfirmTransaction takes it out. The controller pointers and
 * the current purchase are static, so they outlive an instance unless it clears them.
 */
#include "backend/shop/Purchaser.h"

#include <algorithm>

#include "backend/GS2Client.h"
#include "backend/LocalServices.h"
#include "foundation/shell/SceneManager.h"
#include "foundation/support/Loggeer.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "store/StoreReceipt.h"

namespace {

constexpr const char* kCataloguePath = "Store/catalogue.json";
constexpr const char* kDefaultDatabaseFile = "store.sqlite";

// The comparison is exact: "Cancel" with a capital letter is unknown and therefore approves.
store::Answer AnswerSetting() {
    const std::string answer = eng::GameSettings().GetString("storeAnswer", "approve");
    if (answer == "cancel") return store::Answer::Cancel;
    if (answer == "decline") return store::Answer::Decline;
    if (answer != "approve") Loggeer::ErrorLog("Purchaser: storeAnswer \"" + answer + "\" is unknown; approving");
    return store::Answer::Approve;
}

void HideStandby() {
    if (SceneManager* manager = SceneManager::Instance()) manager->SetstandbyScreen(false);
}

// Callers get this one error for every failed purchase; the particular reason is kept in
// purchaseFailureReason.
gamebackend::Error PurchaseError() {
    return gamebackend::MakeError(gamebackend::ErrorKind::Internal, "購入に失敗", "Error", "購入に失敗");
}

}  // namespace

Purchaser::~Purchaser() {
    // The static pointers are cleared only when they point to this object's store, so a duplicate
    // that goes away does not cut off the instance in use.
    if (m_StoreController == store_.get()) m_StoreController = m_StoreExtensionProvider = nullptr;
}

void Purchaser::Awake() {
    // Must come first: a duplicate would otherwise open a second store on the same database.
    if (RemoveIfDuplicate()) return;
    MoveToRootNextFrame();
    const eng::Settings& settings = eng::GameSettings();
    // This build has no real store behind it: without simulated billing nothing can be sold.
    if (!settings.GetBool("simulatedBilling", true)) {
        Loggeer::ErrorLog("Purchaser: simulated billing is off and no real store is built in; the shop sells nothing");
        return;
    }
    std::vector<std::string> problems;
    std::optional<std::string> text = eng::LoadText(kCataloguePath);
    // Without a catalogue file the store is still built, only with no entries. Problems in single
    // entries are logged and do not stop the setup either.
    std::vector<store::CatalogueEntry> catalogue =
        text ? store::Store::ParseCatalogue(*text, &problems) : std::vector<store::CatalogueEntry>{};
    if (!text) Loggeer::ErrorLog(std::string("Purchaser: the store catalogue ") + kCataloguePath + " is missing");
    for (const std::string& p : problems) Loggeer::ErrorLog("Purchaser: " + p);
    store::StoreConfig config;
    config.databasePath = LocalServiceDatabase("storeDatabase", kDefaultDatabaseFile);
    config.signingKey = settings.GetString("storeSigningKey");
    // Negative settings are raised to 0, so -5 frames means 0 ticks.
    config.answerTicks = static_cast<int>(std::max<int64_t>(0, settings.GetInt("storeAnswerFrames", 30)));
    config.answer = AnswerSetting();
    config.clock = eng::NowUnixMillis;
    config.log = [](store::LogLevel level, const std::string& line) {
        if (level == store::LogLevel::Error)
            Loggeer::ErrorLog(line);
        else
            Loggeer::DebugLog(line);
    };
    store_ = std::make_unique<store::Store>(std::move(config), std::move(catalogue));
}

void Purchaser::Update() {
    // There is no store in a duplicate or when simulated billing is off, as Awake returns before
    // making one.
    if (store_) store_->Tick();
}

void Purchaser::OnDestroy() {
    if (m_StoreController == store_.get()) m_StoreController = m_StoreExtensionProvider = nullptr;
    // Being static, these would otherwise carry an unfinished purchase over to the next instance.
    currentShopID.clear();
    currentProduct.reset();
}

bool Purchaser::IsInitialized() { return m_StoreController && m_StoreExtensionProvider; }

// Ends once the store has been asked, not once it is ready. Callers have to test IsInitialized,
// which turns true in OnInitialized.
eng::Routine Purchaser::InitializePurchasing(std::vector<ProductGS2> products) {
    if (IsInitialized()) co_return;
    Purchaser* self = Instance();
    if (!self || !self->store_) {
        Loggeer::ErrorLog("Purchaser: no store to set up");
        co_return;
    }
    std::vector<store::ProductDefinition> definitions;
    for (const ProductGS2& p : products) {
        Loggeer::DebugLog("Add product : " + p.ContentsId);
        // A product without a store id is bought with coins, so the store is not told of it. It
        // still stays in catalogue_, which takes the whole list below.
        if (p.ContentsId.empty()) continue;
        // The product's name becomes the store definition's id. BuyProductID and CatalogueProduct
        // both search by it.
        definitions.push_back({p.name, p.ContentsId});
    }
    self->catalogue_ = std::move(products);
    self->purchaseState = PurchaseState::None;
    if (self->initializing_) co_return;
    // Set before the store is called: if it answers during the call, the listener clears the flag,
    // and setting it afterwards would leave it on for good.
    self->initializing_ = true;
    // The callbacks hold a handle instead of a plain pointer, so an answer that comes after the
    // component is gone does nothing.
    eng::Handle<Purchaser> handle = eng::HandleOf(self);
    store::StoreListener listener;
    listener.onInitialized = [handle](const std::vector<store::Product>& list) {
        if (Purchaser* p = handle.Get()) p->OnInitialized(list);
    };
    listener.onInitializeFailed = [handle](store::InitializationFailureReason reason) {
        if (Purchaser* p = handle.Get()) p->OnInitializeFailed(reason);
    };
    listener.processPurchase = [handle](const store::Product& product) {
        if (Purchaser* p = handle.Get()) p->ProcessPurchase(product);
    };
    listener.onPurchaseFailed = [handle](const store::Product& product, store::PurchaseFailureReason reason) {
        if (Purchaser* p = handle.Get()) p->OnPurchaseFailed(product, reason);
    };
    self->store_->Initialize(std::move(definitions), std::move(listener));
}

void Purchaser::OnInitialized(const std::vector<store::Product>& products) {
    initializing_ = false;
    Loggeer::DebugLog("OnInitialized: PASS");
    m_StoreController = store_.get();
    m_StoreExtensionProvider = store_.get();
    for (const store::Product& p : products) {
        Loggeer::DebugLog(p.definition.id + " : " + p.definition.storeSpecificId);
        productList.push_back(p);
    }
}

void Purchaser::OnInitializeFailed(store::InitializationFailureReason reason) {
    // With the flag cleared and the controller still null, a later InitializePurchasing can try
    // again.
    initializing_ = false;
    Loggeer::DebugLog(std::string("OnInitializeFailed InitializationFailureReason:") + store::ToString(reason));
}

// Calls the callback once on each path. BuyConsumable sets Process, and the loop ends when a store
// callback, a failure or the frame limit changes that state, or when the component is destroyed;
// whatever is not Receipt is reported as an error.
eng::Routine Purchaser::Buy(std::function<void(const ReceiptRecord&)> callback, std::string productID) {
    Purchaser* self = Instance();
    if (!self) {
        Loggeer::ErrorLog("Purchaser: no store client");
        HideStandby();
        if (callback) callback(ReceiptRecord::Fail(PurchaseError()));
        co_return;
    }
    eng::Handle<Purchaser> handle = eng::HandleOf(self);
    self->BuyConsumable(productID);
    int frames = 0;
    // Tested at once: a store that answered during the start needs no frame.
    while (handle && handle->purchaseState == PurchaseState::Process) {
        // The limit is 60 * 120 = 7200 frames, which is two minutes at 60 frames a second.
        if (++frames > kBuyFrameLimit) {
            Loggeer::ErrorLog("Purchaser: the store did not answer the purchase of " + productID);
            // Leaving Process also matters for a late answer: ProcessPurchase no longer takes it
            // for this purchase and puts it with the undelivered ones.
            handle->Fail(store::PurchaseFailureReason::Unknown);
            break;
        }
        co_await eng::NextFrame();
    }
    if (handle && handle->purchaseState == PurchaseState::Receipt) {
        if (callback) callback(ReceiptRecord::Ok(handle->receipt));
        co_return;
    }
    if (callback) callback(ReceiptRecord::Fail(PurchaseError()));
}

// The result is true even when the purchase fails at once; the outcome is in purchaseState.
bool Purchaser::BuyConsumable(const std::string& _shopID) {
    currentShopID = _shopID;
    // Set before BuyProductID, which may already fail or be answered; set afterwards, it would
    // overwrite that outcome and Buy would wait for nothing.
    purchaseState = PurchaseState::Process;
    BuyProductID(_shopID);
    return true;
}

void Purchaser::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        Loggeer::DebugLog("BuyProductID FAIL. Not initialized.");
        Fail(store::PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    auto found = std::find_if(productList.begin(), productList.end(), [&productId](const store::Product& p) {
        return p.definition.id == productId && p.availableToPurchase;
    });
    if (found == productList.end()) {
        Loggeer::DebugLog(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        Fail(store::PurchaseFailureReason::ProductUnavailable);
        return;
    }
    GS2Client* client = GS2Client::Instance();
    // The session is needed for the user id that goes into the account tag below.
    if (!client || !client->gs2GameSession) {
        Loggeer::DebugLog("BuyProductID FAIL. Not logged in.");
        Fail(store::PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    Loggeer::DebugLog("Purchasing product asychronously: '" + found->definition.id + "' - '" +
                      found->definition.storeSpecificId + "'");
    // Kept before the store is asked: it may answer during the call.
    currentProduct = *found;
    currentShopID = productId;
    // The receipt names the player by a tag, so the backend can refuse it for anyone else.
    std::optional<std::string> refused =
        store_->InitiatePurchase(productId, store::AccountTag(client->gs2GameSession->userId));
    // A text means the store refused at once. Without one, the outcome arrives through
    // ProcessPurchase or OnPurchaseFailed.
    if (refused) {
        Loggeer::DebugLog("BuyProductID: FAIL. Exception during purchase. " + *refused);
        Fail(store::PurchaseFailureReason::Unknown);
    }
}

void Purchaser::Fail(store::PurchaseFailureReason reason) {
    purchaseState = PurchaseState::Failure;
    purchaseFailureReason = reason;
    HideStandby();
}

// Accepts a paid product as the running purchase only if its id matches and the state is still
// Process. Anything else is treated as a paid purchase without a buyer and queued for delivery.
void Purchaser::ProcessPurchase(const store::Product& product) {
    if (product.definition.id == currentShopID && purchaseState == PurchaseState::Process) {
        Loggeer::DebugLog("ProcessPurchase: PASS. Product: '" + product.definition.id + "'");
        purchaseState = PurchaseState::Receipt;
        receipt = product.receipt;
        transactionId = product.transactionID;
        // Replaces the copy taken from productList, because this one carries the transaction id
        // that ConfirmTransaction and KeepForDelivery compare.
        currentProduct = product;
        return;
    }
    Loggeer::DebugLog("ProcessPurchase: FAIL. Unrecognized product: '" + product.definition.id + "' : '" +
                      currentShopID + "'");
    // The purchase under way did not get its answer; the overlay is that purchase's to hide.
    if (purchaseState == PurchaseState::Process) Fail(store::PurchaseFailureReason::Unknown);
    // Delivery needs the receipt and confirmation needs the transaction id, so a product lacking
    // either cannot be queued.
    if (product.transactionID.empty() || product.receipt.empty()) return;
    const bool known = std::any_of(undelivered_.begin(), undelivered_.end(), [&product](const store::Product& p) {
        return p.transactionID == product.transactionID;
    });
    // Paid, and not delivered by anyone: it waits for its delivery.
    if (!known) undelivered_.push_back(product);
    // A delivery run already going works on its own copy of the list, so this purchase then waits
    // for the next CheckUndelivered.
    if (!delivering_ && GS2Client::IsInitialize()) StartRoutine(DeliverWaiting());
}

void Purchaser::OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason reason) {
    Loggeer::DebugLog("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
                      "', PurchaseFailureReason: " + store::ToString(reason));
    currentProduct.reset();
    currentShopID.clear();
    Fail(reason);
}

void Purchaser::OnPurchaseSuccess() {
    // Has to come before the reset below, which discards the transaction id.
    if (currentProduct && store_) store_->ConfirmPendingPurchase(currentProduct->transactionID);
    purchaseState = PurchaseState::Success;
    currentProduct.reset();
    currentShopID.clear();
    Loggeer::DebugLog("ProcessPurchase Success");
}

void Purchaser::RestorePurchases() {
    if (!IsInitialized()) {
        Loggeer::DebugLog("RestorePurchases FAIL. Not initialized.");
        return;
    }
    // No Apple store on this platform.
    Loggeer::DebugLog("RestorePurchases FAIL. Not supported on this platform. Current = Linux");
}

// The purchase under way goes through OnPurchaseSuccess, which also closes its state; a queued one
// is only confirmed with the store.
void Purchaser::ConfirmTransaction(const std::string& transactionId) {
    Purchaser* self = Instance();
    if (!self || transactionId.empty()) return;
    if (currentProduct && currentProduct->transactionID == transactionId) {
        self->OnPurchaseSuccess();
    } else if (self->store_) {
        self->store_->ConfirmPendingPurchase(transactionId);
    }
    // Done in both cases, since KeepForDelivery may have queued the purchase under way as well.
    std::erase_if(self->undelivered_,
                  [&transactionId](const store::Product& p) { return p.transactionID == transactionId; });
}

// Does nothing unless the id belongs to the current purchase, and adds it at most once.
void Purchaser::KeepForDelivery(const std::string& transactionId) {
    Purchaser* self = Instance();
    if (!self || !currentProduct || currentProduct->transactionID != transactionId) return;
    const bool known =
        std::any_of(self->undelivered_.begin(), self->undelivered_.end(),
                    [&transactionId](const store::Product& p) { return p.transactionID == transactionId; });
    if (!known) self->undelivered_.push_back(*currentProduct);
}

void Purchaser::CheckUndelivered() {
    Purchaser* self = Instance();
    if (!self || !self->store_ || !GS2Client::IsInitialize()) return;
    if (!IsInitialized()) {
        // Only starts the setup; what waits is delivered at a later call or when the store reports
        // a purchase. settingUp_ covers the time the product list is being read, when
        // initializing_ is not yet set.
        if (!self->settingUp_ && !self->initializing_) self->StartRoutine(self->SetUpFromCatalogue());
        return;
    }
    if (!self->undelivered_.empty() && !self->delivering_) self->StartRoutine(self->DeliverWaiting());
}

eng::Routine Purchaser::SetUpFromCatalogue() {
    settingUp_ = true;
    std::optional<std::vector<ProductGS2>> list;
    eng::Routine read = GS2Client::GetProductList([&list](const GS2Client::ProductListRecord& r) {
        if (r.result) list = *r.result;
    });
    co_await read;
    // If the list could not be read, setup is skipped and the flag below is still cleared, so the
    // next check starts over.
    if (list) co_await InitializePurchasing(std::move(*list));
    settingUp_ = false;
}

// The pointer leads into catalogue_ and holds only until InitializePurchasing replaces that list.
const ProductGS2* Purchaser::CatalogueProduct(const std::string& name) const {
    for (const ProductGS2& p : catalogue_)
        if (p.name == name) return &p;
    return nullptr;
}

eng::Routine Purchaser::DeliverWaiting() {
    delivering_ = true;
    // A copy, because ConfirmTransaction may erase from undelivered_ while a delivery is awaited.
    // Nothing is removed here, so a purchase that is not confirmed stays queued for a later run.
    const std::vector<store::Product> waiting = undelivered_;
    for (const store::Product& paid : waiting) {
        const ProductGS2* product = CatalogueProduct(paid.definition.id);
        if (!product) {
            Loggeer::ErrorLog("Purchaser: the paid purchase " + paid.transactionID + " of " + paid.definition.id +
                              " has no product in the shop; it waits");
            continue;
        }
        Loggeer::DebugLog("Purchaser: delivering the paid purchase " + paid.transactionID + " of " +
                          paid.definition.id);
        eng::Routine deliver =
            GS2Client::DeliverStorePurchase({}, *product, paid.receipt, paid.transactionID, "Purchaser");
        co_await deliver;
    }
    delivering_ = false;
}
