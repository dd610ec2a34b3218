#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/LoginState.h"
#include "backend/shop/ProductGS2.h"
#include "core/Routine.h"
#include "foundation/support/SingletonMonoBehaviour.h"
#include "gamebackend/Client.h"

// The game's only gateway to the hosted backend. One per run, on an object outside every screen.
// It owns the backend's client library (the service runs in process behind it) and ticks it once
// a frame, so result records arrive in the frame loop.
//
// Every operation is a static routine working on the run's client: start it and go on, or await
// it. Each reports in its own fixed way (a record always, a record only on success, a flag, or
// nothing) and never retries; without a client an operation ends at once the way it ends on a
// failure, and makes no request.
class GS2Client : public SingletonMonoBehaviour<GS2Client> {
public:
    using WalletRecord = gamebackend::Result<gamebackend::Wallet>;
    using StaminaRecord = gamebackend::Result<gamebackend::Stamina>;
    using CounterRecord = gamebackend::Result<gamebackend::Counter>;
    using TakeOverRecord = gamebackend::Result<gamebackend::TakeOverSetting>;
    using AccountRecord = gamebackend::Result<gamebackend::Account>;
    using EmptyRecord = gamebackend::Result<gamebackend::Empty>;
    using LoginAction = std::function<void(LoginState, const std::string&)>;
    using ProductListRecord = gamebackend::Result<std::vector<ProductGS2>>;
    using BuyCallback = std::function<void(const EmptyRecord&)>;

    // An id and password typed by the player, tried before they replace the record's.
    struct Credentials {
        std::string userId;
        std::string password;
    };

    static constexpr const char* accountNamespaceName = "lumo-user001";
    // The wallet slot of every wallet operation, also passed to exchanges as "slot".
    static constexpr int Slot = 2;
    static constexpr const char* kGatewayNamespace = "gateway";
    static constexpr const char* kDistributorNamespace = "coin-distributor";
    static constexpr const char* kShowcaseNamespace = "coin-showcase";
    static constexpr const char* kShowcaseName = "coin-showcase";
    // Seconds between the grants of an item set.
    static constexpr double kSetGrantInterval = 0.35;
    // The header's coin display; the home hub plugs it in (the backend cannot see the header).
    static inline std::function<void()> walletDisplay;

    // From the settings, never from code.
    std::string clientId;
    std::string clientSecret;
    std::string accountEncryptionKeyId;
    std::string showcaseEncryptionKeyId;

    // Null until a profile was initialised; then the library, reached over that profile.
    gamebackend::Client* gs2Client = nullptr;
    // Set by CreateGS2Client, also when its initialisation then fails (no token then).
    std::optional<gamebackend::Profile> gs2Profile;
    // Set by a successful login, cleared at the start of every login.
    std::optional<gamebackend::GameSession> gs2GameSession;
    int requestCount = 0;
    // Raised by OnError. Stamp-sheet runs keep their own flag, so this only says that some
    // error reached OnError.
    bool stampSheetError = false;

    ~GS2Client() override;
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // The client library, for tests (fault injection, latency, call counts); null when the
    // service could not be set up.
    gamebackend::Client* Backend() const { return backend_.get(); }

    // Tests: changes the master data of the backends opened while it is set (a fixture that funds
    // wallets through reward rates frees them of what earns them).
    static inline std::function<void(gamebackend::MasterData&)> adjustMasterDataForTest;

    // A client and a game session.
    static bool IsInitialize();
    static void OnError(const gamebackend::Error& e);
    static void IncrementRequestCount(const std::string& addMessage, const std::string& caller);

    // Session (GS2ClientSession.cpp).
    static eng::Routine CreateGS2Client();
    // `action` exactly once. With `typed`, logs in with those and makes them the record's
    // credentials only after the login succeeded; without, uses the record's (creating an account
    // when either is empty).
    static eng::Routine CreateAndLoginAction(LoginAction action, std::optional<Credentials> typed = std::nullopt);
    static eng::Routine SetLoginUserID();
    static eng::Routine SetTakeOver(std::function<void(const TakeOverRecord&)> callback, std::string userIdentifier,
                                    std::string password);
    static eng::Routine DoTakeOver(std::function<void(const AccountRecord&)> callback, std::string userIdentifier,
                                   std::string password);
    static eng::Routine Finalize();

    // Player resources (GS2ClientResources.cpp).
    static eng::Routine GetWallet(std::function<void(const WalletRecord&)> callback, std::string namespaceName);
    static eng::Routine ConsumeWallet(std::function<void(bool)> callback, std::string namespaceName, int value);
    static eng::Routine GetLife(std::function<void(const StaminaRecord&)> callback);
    static eng::Routine LifeConsume();
    // The record carries the exchange's error or the stamp-sheet run's, or none.
    static eng::Routine LifeRecovery(std::function<void(const EmptyRecord&)> callback);
    static eng::Routine AddReward(std::function<void(bool)> callback, std::string rewardName, int count);
    static eng::Routine GetLimitCounter(std::function<void(const CounterRecord&)> callback, std::string limitNamespace,
                                        std::string limitName, std::string counterName);
    static eng::Routine LimitCountUp(std::function<void(const CounterRecord&)> callback, std::string limitNamespace,
                                     std::string limitName, std::string counterName, int countUpValue, int maxValue);
    static eng::Routine JobqueueRunning(std::function<void(bool)> callback);

    // Shop (shop/GS2ClientShop.cpp). The catalogue in the showcase's order; a display item that
    // does not read is skipped and logged.
    static eng::Routine GetProductList(std::function<void(const ProductListRecord&)> callback);
    // One display item as a product (its bought count not yet read), or none with the reason.
    static std::optional<ProductGS2> ReadProduct(const gamebackend::DisplayItem& item, std::string* why);
    // The purchase cap's counter of a display item, when it has one that reads.
    static std::optional<CountUpRequest> ReadCap(const gamebackend::DisplayItem& item);
    // The first action of that identifier, its "#" placeholders nulled, as a request record;
    // none when the item has no such action, or its request does not read (`broken` then set).
    template <class T>
    static std::optional<T> GetAcquireAction(const gamebackend::SalesItem& salesItem, const std::string& action,
                                             bool* broken = nullptr);
    template <class T>
    static std::optional<T> GetConsumeAction(const gamebackend::SalesItem& salesItem, const std::string& action,
                                             bool* broken = nullptr);
    // Each calls back once, with the error of the step that failed or none; the standby overlay
    // is hidden at every end.
    static eng::Routine BuyItemWithCoin(BuyCallback callback, ProductGS2 product);
    static eng::Routine BuyStoreProduct(BuyCallback callback, ProductGS2 product);
    // The delivery of a paid store purchase: the showcase purchase with its receipt (a receipt
    // the backend already recorded counts as delivered), an item set's grants under its delivery
    // record, and only then the store's confirmation. A failure leaves the purchase pending.
    static eng::Routine DeliverStorePurchase(BuyCallback callback, ProductGS2 product, std::string receipt,
                                             std::string transactionId, std::string caller);

private:
    // How one stamp-sheet run ended: its own first error, none when it succeeded.
    struct SheetRun {
        bool ended = false;
        std::optional<gamebackend::Error> error;
    };

    // Runs a stamp sheet with an error channel of its own; `run` tells how it ended.
    static eng::Routine RunStampSheet(std::string stampSheet, std::string keyId, std::string caller,
                                      std::string addMessage, std::shared_ptr<SheetRun> run);
    // The showcase purchase and its sheet; the record carries the first error.
    static eng::Routine BuyFromShowcase(std::string displayItemId, std::vector<gamebackend::ConfigEntry> config,
                                        std::string caller, std::shared_ptr<SheetRun> run);
    // The library when a profile is up, else null.
    static gamebackend::Client* Connected(GS2Client* self) { return self ? self->gs2Client : nullptr; }
    static gamebackend::Error NoClient(const std::string& operation);
    gamebackend::GameSession Session() const { return gs2GameSession.value_or(gamebackend::GameSession{}); }
    gamebackend::Profile CurrentProfile() const { return gs2Profile.value_or(gamebackend::Profile{}); }

    // Sets up the library and its service from the settings.
    void OpenBackend();
    // Lets every queued call finish, then closes the service; the profile is finalised first when
    // the app is quitting.
    void CloseBackend();

    std::unique_ptr<gamebackend::Client> backend_;
    bool quitting_ = false;
    // While the library drains at close, listeners must not look for the instance.
    static inline bool closing_ = false;
};
