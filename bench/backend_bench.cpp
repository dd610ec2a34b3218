// Throughput of the backend client and its in-process service at latency 0.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "gamebackend/Client.h"

namespace {

using namespace gamebackend;

const std::string kAccountKeyId =
    "qqs:kf9:es-kgkvkfwer-6:cs2Bz3Yw-kmwa_vrbvqeq:key:account-encryption-key-namespace:key:account-encryption-key";
const std::string kShowcaseKeyId =
    "bfa:xr5:zo-sxdhemnkr-2:sp0Mg4Gf-sqhj_qoficxt:roe:fzkc-qjhnkhzw-dlb:gsx:bikll-gukwl-jxf";

// A logged-in client over its own service. Benchmarks build it before their timed loop, and a
// set-up step that reports an error throws, so no timing starts without a session.
struct Bench {
    std::unique_ptr<Client> client;
    GameSession session;

    explicit Bench(const std::string& path) {
        std::string error;
        auto master = MasterData::Load(std::string(PUZZLE_ASSETS_DIR) + "/Backend/master.json", &error);
        if (!master) throw std::runtime_error(error);
        // The sheets below time the exchange and the run, not what earns a grant.
        for (auto& [name, space] : master->exchanges)
            for (auto& [rate, model] : space.rates) model.earnedBy.clear();
        ServiceConfig config;
        config.clientId = "bench-client";
        config.clientSecret = "bench-secret";
        // The ids here must be the ones passed later: Login and RunStampSheet both name
        // kAccountKeyId.
        config.keyMaterial = {{kAccountKeyId, "bench-account-key-material"},
                              {kShowcaseKeyId, "bench-showcase-key-material"}};
        config.passwordCipherKey = "bench-cipher-key";
        config.databasePath = path;
        // Discards log lines, so the timings hold no output cost.
        config.log = [](LogLevel, const std::string&) {};
        client = std::make_unique<Client>(std::move(config), std::move(*master));

        // Order matters: the account is created under this profile, and the login needs the user
        // id and password that creation returns.
        Profile profile =
            Await<Profile>([&](auto cb) { client->InitializeProfile("bench-client", "bench-secret", true, true, cb); });
        Account account = Await<Account>([&](auto cb) { client->CreateAccount(profile, "lumo-user001", cb); });
        session = Await<GameSession>([&](auto cb) {
            client->Login(profile, "lumo-user001", kAccountKeyId, account.userId, account.password, cb);
        });
    }

    // Starts a call, ticks once and returns a copy of its result. The callback writes to a local
    // by reference, so it must have run by the end of that one Tick, which holds at latency 0;
    // with a delay, out would still be empty when dereferenced. An error result is thrown from
    // inside the callback.
    template <class T, class Call>
    T Await(Call&& call) {
        std::optional<T> out;
        call([&out](const Result<T>& r) {
            if (!r.IsOk()) throw std::runtime_error(r.error->FullText());
            out = *r.result;
        });
        client->Tick();
        return *out;
    }
};

void BM_WalletReads(benchmark::State& state) {
    Bench b(":memory:");
    for (auto _ : state) {
        // The callback only keeps the compiler from dropping the result; the Tick after it is part
        // of the measured cost.
        b.client->GetWallet(b.session, "coin", 2, [](const Result<Wallet>& r) { benchmark::DoNotOptimize(r.result); });
        b.client->Tick();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WalletReads);

void BM_CounterCountUps(benchmark::State& state) {
    Bench b(":memory:");
    for (auto _ : state) {
        // Each iteration repeats the same arguments on one session, so all of them address the
        // same counter.
        b.client->CountUp(b.session, "MainStageLimit", "MainStageLimit", "ClearStarCount", 0, 20,
                          [](const Result<Counter>& r) { benchmark::DoNotOptimize(r.result); });
        b.client->Tick();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CounterCountUps);

// One reward exchange and the run of its stamp sheet per iteration; items are sheets run.
void RunSheets(benchmark::State& state, const std::string& path) {
    Bench b(path);
    for (auto _ : state) {
        // Issued inside the loop, so each run gets a new sheet and the timing covers both the
        // exchange and the run.
        auto issue = b.Await<StampSheetIssue>([&](auto cb) {
            b.client->Exchange(b.session, "Reward", "Reward_hammer1", 1, {{"slot", "2"}}, cb);
        });
        // Set by reference from the error callback, so it is read only after the Tick; success
        // needs no action.
        bool failed = false;
        b.client->RunStampSheet(
            b.session, "coin-distributor", kAccountKeyId, issue.stampSheet, [&](const Error&) { failed = true; },
            [] {});
        b.client->Tick();
        if (failed) state.SkipWithError("stamp-sheet run failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StampSheetRuns(benchmark::State& state) { RunSheets(state, ":memory:"); }
BENCHMARK(BM_StampSheetRuns);

void BM_StampSheetRunsOnFile(benchmark::State& state) {
    // The process id keeps simultaneous runs apart: process 4242 uses backend-bench-4242.sqlite3.
    const auto path =
        std::filesystem::temp_directory_path() / ("backend-bench-" + std::to_string(::getpid()) + ".sqlite3");
    RunSheets(state, path.string());
    // RunSheets has destroyed its client by now, so the database is no longer in use. The loop
    // removes the main file and SQLite's write-ahead log and shared-memory files; remove just
    // returns false for one that does not exist.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}
BENCHMARK(BM_StampSheetRunsOnFile);

}  // namespace

BENCHMARK_MAIN();
