#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamebackend/Client.h"

namespace backendtest {

using namespace gamebackend;

inline const std::string kAccountNs = "lumo-user001";
inline const std::string kAccountKeyId =
    "qqs:kf9:es-kgkvkfwer-6:cs2Bz3Yw-kmwa_vrbvqeq:key:account-encryption-key-namespace:key:account-encryption-key";
inline const std::string kShowcaseKeyId =
    "bfa:xr5:zo-sxdhemnkr-2:sp0Mg4Gf-sqhj_qoficxt:roe:fzkc-qjhnkhzw-dlb:gsx:bikll-gukwl-jxf";
inline const std::string kClientId = "Vn2Qe7Tz4Mw9Rb1Kx6Ys3Lh8Pd5Uf0Ja2Gc7Nq4Wt9Ez1Hm6Ro3Bs8Xk5Dv0Ci-2Zu_";
inline const std::string kClientSecret = "Rk3bWq8ZpL0sYt5HnC2xVg7JdM4eUa9QfB6iKo1TrN0=";
inline const std::string kAccountKeyMaterial = "test-account-key-material-0123456789abcdef";
inline const std::string kShowcaseKeyMaterial = "test-showcase-key-material-0123456789abcdef";
inline const std::string kCipherKey = "test-password-cipher-key-0123456789";
inline const std::vector<ConfigEntry> kSlotConfig{{"slot", "2"}};
constexpr int kSlot = 2;
constexpr int64_t kMinute = 60 * 1000;
// 2026-01-01 00:00 UTC.
constexpr int64_t kStartMs = 1767225600000;

nlohmann::json ShippedMasterJson();
MasterData ShippedMaster();
// The shipped master data with `change` applied to its JSON first.
MasterData MasterWith(const std::function<void(nlohmann::json&)>& change);
// `master` with every rate free of what earns it: for the tests that fund wallets through reward
// rates to test something else. The binding's own tests open the shipped master as it is.
MasterData FreeGrants(MasterData master);

struct User {
    Account account;
    GameSession session;
};

// One client over the shipped master data (by default with its grants unbound, see FreeGrants), a
// fake clock and (by default) an in-memory database.
class BackendTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    ServiceConfig Config(const std::string& path = ":memory:");
    void Open(const std::string& path = ":memory:", std::optional<MasterData> master = std::nullopt);
    void Open(ServiceConfig config, std::optional<MasterData> master = std::nullopt);

    // Issues one call and ticks until its result arrives.
    template <class T, class Call>
    Result<T> Wait(Call&& call) {
        std::optional<Result<T>> out;
        call([&out](const Result<T>& r) { out = r; });
        for (int i = 0; i < 1000 && !out; ++i) client->Tick();
        if (!out) {
            ADD_FAILURE() << "call never ended";
            return Result<T>::Fail(MakeError(ErrorKind::Internal, "never ended"));
        }
        return *out;
    }

    Profile NewProfile();
    // A new account, logged in and registered with the gateway (concurrent access refused).
    User NewUser();
    GameSession LoginAs(const Account& account);

    Result<Wallet> GetWallet(const GameSession& s, const std::string& ns = "coin");
    int64_t Balance(const GameSession& s, const std::string& ns = "coin");
    Result<Withdrawal> Withdraw(const GameSession& s, int64_t count, const std::string& ns = "coin");
    Result<Stamina> Lives(const GameSession& s);
    Result<Stamina> LoseLife(const GameSession& s, int64_t count = 1);
    Result<StampSheetIssue> Exchange(const GameSession& s, const std::string& ns, const std::string& rate,
                                     int64_t count = 1, std::vector<ConfigEntry> config = kSlotConfig);
    // Errors of the run, in the order the error channel reported them.
    std::vector<Error> Run(const GameSession& s, const std::string& sheet, const std::string& keyId = kAccountKeyId);
    // Exchange plus run, expecting both to succeed.
    void Grant(const GameSession& s, const std::string& rate, int64_t count = 1);
    Result<Counter> GetCounter(const GameSession& s, const std::string& counter);
    Result<Counter> CountUp(const GameSession& s, const std::string& counter, int64_t value, int64_t maxValue);

    int64_t now = kStartMs;
    std::vector<std::string> logLines;
    std::unique_ptr<Client> client;
};

// A database file that is removed with the test.
class TempFile {
public:
    explicit TempFile(const std::string& name);
    ~TempFile();
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace backendtest
