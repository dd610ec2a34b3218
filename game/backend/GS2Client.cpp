/*
 * Opens the in-process backend library from the settings and a master data resource, ticks it
 * every frame and closes it when the object goes away. Awake leads to OpenBackend, while OnDestroy
 * and the destructor both lead to CloseBackend. backend_ owns the library; gs2Client is a plain
 * pointer to the same object that stays null until a profile is up, and the operations test that
 * pointer. The static helpers at the end report errors, count requests and run stamp sheets for
 * those operations.
 */
#include "backend/GS2Client.h"

#include <algorithm>

#include "backend/LocalServices.h"
#include "backend/OnErrorCallback.h"
#include "core/Object.h"
#include "core/World.h"
#include "foundation/support/Loggeer.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

namespace {

constexpr const char* kMasterDataPath = "Backend/master.json";
constexpr const char* kDefaultDatabaseFile = "backend.sqlite";

// Built outside the co_await expression: see Arrival.
template <class Run>
eng::WaitUntil UntilEnded(std::shared_ptr<Run> run) {
    // The condition holds its own reference to the run, so the flag it polls lives as long as the
    // wait does.
    return eng::WaitUntil([run] { return run->ended; });
}

}  // namespace

// Covers an object destroyed without OnDestroy. After OnDestroy, backend_ is already null and the
// close returns at once.
GS2Client::~GS2Client() { CloseBackend(); }

void GS2Client::Awake() {
    // A duplicate leaves before opening anything, so its backend_ stays null and its own close
    // later touches nothing.
    if (RemoveIfDuplicate()) return;
    MoveToRootNextFrame();
    const eng::Settings& settings = eng::GameSettings();
    clientId = settings.GetString("backendClientId");
    clientSecret = settings.GetString("backendClientSecret");
    accountEncryptionKeyId = settings.GetString("backendAccountKeyId");
    showcaseEncryptionKeyId = settings.GetString("backendShowcaseKeyId");
    OpenBackend();
}

void GS2Client::OpenBackend() {
    std::optional<std::string> text = eng::LoadText(kMasterDataPath);
    std::string error;
    // Parsing is tried only when the text was loaded, so an empty text in the message below tells
    // a missing resource from an unreadable one.
    std::optional<gamebackend::MasterData> master = text ? gamebackend::MasterData::Parse(*text, &error) : std::nullopt;
    if (!master) {
        Loggeer::ErrorLog(std::string("GS2Client: no backend, the master data ") + kMasterDataPath +
                          (text ? " cannot be read: " + error : " is missing"));
        // With backend_ left null, Update does nothing, and CreateGS2Client reports NoClient and
        // never sets gs2Client.
        return;
    }
    if (adjustMasterDataForTest) adjustMasterDataForTest(*master);
    const eng::Settings& settings = eng::GameSettings();
    gamebackend::ServiceConfig config;
    config.clientId = clientId;
    config.clientSecret = clientSecret;
    // The material is filed under the id that Login and the stamp-sheet runs pass later, so both
    // sides must read the same setting.
    config.keyMaterial[accountEncryptionKeyId] = settings.GetString("backendAccountKeyMaterial");
    config.keyMaterial[showcaseEncryptionKeyId] = settings.GetString("backendShowcaseKeyMaterial");
    config.passwordCipherKey = settings.GetString("backendPasswordCipherKey");
    config.storePublicKey = settings.GetString("storePublicKey");
    config.databasePath = LocalServiceDatabase("backendDatabase", kDefaultDatabaseFile);
    // A negative setting is raised to zero: -5 gives 0, while 3 stays 3.
    config.latencyFrames = static_cast<int>(std::max<int64_t>(0, settings.GetInt("backendLatencyFrames", 3)));
    // The game's UTC clock, so tests move the service's time (lives, sheet expiry) with it.
    config.clock = eng::NowUnixMillis;
    config.log = [](gamebackend::LogLevel level, const std::string& line) {
        if (level == gamebackend::LogLevel::Error) {
            Loggeer::ErrorLog("backend: " + line);
        } else {
            Loggeer::DebugLog("backend: " + line);
        }
    };
    backend_ = std::make_unique<gamebackend::Client>(std::move(config), std::move(*master));
}

void GS2Client::Update() {
    if (backend_) backend_->Tick();
}

void GS2Client::OnApplicationQuit() {
    // The finalisation waits for the close: other quit handlers may still queue calls (a life
    // lost by quitting in a stage) that an ended session would refuse.
    quitting_ = true;
}

void GS2Client::OnDestroy() { CloseBackend(); }

void GS2Client::CloseBackend() {
    if (!backend_) return;
    // Must come before the calls below, because their callbacks can reach OnError, which then logs
    // without looking for the instance.
    closing_ = true;
    // An empty token means no profile was initialised, so there is nothing to finalise. Closing
    // without a quit skips this step.
    if (quitting_ && gs2Profile && !gs2Profile->token.empty()) {
        Loggeer::DebugLog("GS2Client: shutting down the backend client");
        backend_->FinalizeProfile(*gs2Profile, [](const EmptyRecord& record) {
            if (record.error) Loggeer::DebugLog(record.error->message);
        });
    }
    // Every queued call ends, in order, before the database closes.
    backend_->Shutdown();
    backend_.reset();
    // It pointed into the object just destroyed; left set, Connected would hand out a dangling
    // pointer.
    gs2Client = nullptr;
    gs2GameSession.reset();
    closing_ = false;
}

bool GS2Client::IsInitialize() {
    GS2Client* self = Instance();
    // Both halves are needed: CreateGS2Client sets the client and a login sets the session, so
    // this is false between the two and again during a new login.
    return self && self->gs2Client && self->gs2GameSession;
}

void GS2Client::OnError(const gamebackend::Error& e) {
    if (!closing_)
        if (GS2Client* self = Instance()) self->stampSheetError = true;
    Loggeer::DebugLog(e.FullText());
}

void GS2Client::IncrementRequestCount(const std::string& addMessage, const std::string& caller) {
    GS2Client* self = Instance();
    if (!self) return;
    ++self->requestCount;
    // The caller is printed before the message, the reverse of the parameter order: a third
    // request from GetWallet for "coin" ends in "(3 : GetWallet : coin)".
    Loggeer::DebugLog("リクエスト回数(" + std::to_string(self->requestCount) + " : " + caller + " : " + addMessage +
                      ")");
}

gamebackend::Error GS2Client::NoClient(const std::string& operation) {
    return gamebackend::MakeError(gamebackend::ErrorKind::Unavailable, "no backend client", "GS2Client", operation);
}

// Nothing is called back from here. The caller shares the run, awaits this routine and then reads
// the run's error, which is empty on success.
eng::Routine GS2Client::RunStampSheet(std::string stampSheet, std::string keyId, std::string caller,
                                      std::string addMessage, std::shared_ptr<SheetRun> run) {
    GS2Client* self = Instance();
    gamebackend::Client* client = Connected(self);
    if (!client) {
        run->error = NoClient(caller);
        OnError(*run->error);
        // Set on this path too, or a holder that polls the flag would wait forever.
        run->ended = true;
        co_return;
    }
    auto channel = std::make_shared<OnErrorCallback>();
    channel->AddListener(&GS2Client::OnError);
    // The run's own flag: an unrelated failure cannot fail it, and another run cannot clear it.
    channel->AddListener([run](const gamebackend::Error& e) {
        // Keeps the first error only. If a sheet reports A and then B, the run holds A, while both
        // reach OnError through the first listener.
        if (!run->error) run->error = e;
    });
    IncrementRequestCount(addMessage, caller);
    // The callbacks own the channel and the run, so both outlive this routine if it is dropped
    // while the library still works on the sheet.
    client->RunStampSheet(
        self->Session(), kDistributorNamespace, std::move(keyId), std::move(stampSheet),
        [channel](const gamebackend::Error& e) { channel->Invoke(e); }, [run] { run->ended = true; });
    co_await UntilEnded(run);
}
