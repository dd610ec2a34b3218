#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/LoginState.h"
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

private:
    // How one stamp-sheet run ended: its own first error, none when it succeeded.
    struct SheetRun {
        bool ended = false;
        std::optional<gamebackend::Error> error;
    };

    // Runs a stamp sheet with an error channel of its own; `run` tells how it ended.
    static eng::Routine RunStampSheet(std::string stampSheet, std::string keyId, std::string caller,
                                      std::string addMessage, std::shared_ptr<SheetRun> run);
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
