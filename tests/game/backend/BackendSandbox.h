#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "backend/GS2Client.h"
#include "backend/GS2DataBank.h"
#include "core/Handle.h"
#include "core/World.h"

// The backend of one test: its database and latency settings (put back afterwards), and the
// run's GS2Client and GS2DataBank in `world`, the service in process behind the client. The
// login needs a player record (UserData::DataBank). Reward rates are free of what earns them,
// so tests fund wallets with Grant; `Grants::Earned` keeps the shipped binding.
class BackendSandbox {
public:
    enum class Grants { Free, Earned };
    explicit BackendSandbox(eng::World& world, int latencyFrames = 0,
                            std::string database = ":memory:", Grants grants = Grants::Free);
    ~BackendSandbox();
    BackendSandbox(const BackendSandbox&) = delete;
    BackendSandbox& operator=(const BackendSandbox&) = delete;

    // A new player in `world`: a fresh record with no account yet, then `backend` built on it and
    // its login, whose outcome this is.
    static LoginState NewPlayer(eng::World& world, std::optional<BackendSandbox>& backend);

    // A start of the game: the client and the bank.
    void Start();
    // The end of a run: both go, the service closes after its queued calls.
    void Stop();

    GS2Client* client() const { return client_.Get(); }
    GS2DataBank* bank() const { return bank_.Get(); }
    gamebackend::Client& service() const { return *client_->Backend(); }

    void Step(int frames = 1);
    // Runs `routine` on the client's object, a frame at a time, to its end; the frames it took,
    // or -1 when it had not ended after `maxFrames`.
    int Run(eng::Routine routine, int maxFrames = 600);
    // Profile, login and the caches, as the login screen does them; the login's outcome.
    LoginState Login(std::string* text = nullptr);
    // A reward exchange that must succeed (its stamp sheet run, the cache refreshed).
    void Grant(const std::string& rate, int count = 1);
    // The service holds `value` in a stage counter and the cache has read it. A count up earns
    // what clears or stars earn; a count down needs the reset reward, so not with Grants::Earned.
    void SetCounter(const std::string& counter, int value);
    // What the service holds, read past the cache.
    int64_t Balance(const std::string& wallet);
    int64_t Lives();

private:
    eng::World& world_;
    eng::Handle<GS2Client> client_;
    eng::Handle<GS2DataBank> bank_;
    std::string keptDatabase_;
    int64_t keptLatency_ = 0;
};
