/*
 * Builds the client, the master data and the users that the service tests work with. Open makes a
 * client from a configuration, and Config ties its clock and log to the fixture's now and
 * logLines. NewUser goes from profile to account to LoginAs, and Grant uses Exchange and Run to
 * put coins in a wallet. Thin wrappers such as Withdraw hand back the whole Result, so a test can
 * look at a refusal, while NewUser, Balance and Grant record a test failure themselves.
 */
#include "BackendFixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace backendtest {

nlohmann::json ShippedMasterJson() {
    std::ifstream in(std::string(PUZZLE_ASSETS_DIR) + "/Backend/master.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

MasterData ShippedMaster() {
    std::string error;
    auto master = MasterData::Load(std::string(PUZZLE_ASSETS_DIR) + "/Backend/master.json", &error);
    if (!master) throw std::runtime_error(error);
    return *master;
}

// The change is made on freshly read JSON, so it reaches no other test. earnedBy is kept here,
// unlike in the master data that Open uses by default.
MasterData MasterWith(const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j = ShippedMasterJson();
    change(j);
    std::string error;
    auto master = MasterData::Parse(j.dump(), &error);
    if (!master) throw std::runtime_error(error);
    return *master;
}

MasterData FreeGrants(MasterData master) {
    for (auto& [name, space] : master.exchanges)
        for (auto& [rate, model] : space.rates) model.earnedBy.clear();
    return master;
}

ServiceConfig BackendTest::Config(const std::string& path) {
    ServiceConfig c;
    c.clientId = kClientId;
    c.clientSecret = kClientSecret;
    c.keyMaterial = {{kAccountKeyId, kAccountKeyMaterial}, {kShowcaseKeyId, kShowcaseKeyMaterial}};
    c.passwordCipherKey = kCipherKey;
    c.databasePath = path;
    // Both lambdas hold this, so the client must not outlive the fixture. now is read at each
    // call, which is how a test moves time by assigning to it.
    c.clock = [this] { return now; };
    c.log = [this](LogLevel, const std::string& line) { logLines.push_back(line); };
    c.takeOverHashIterations = 1000;
    return c;
}

void BackendTest::Open(const std::string& path, std::optional<MasterData> master) {
    Open(Config(path), std::move(master));
}

void BackendTest::Open(ServiceConfig config, std::optional<MasterData> master) {
    // The old client goes first: make_unique would otherwise build the new one while the old was
    // still alive, which matters when both use the same database file.
    client.reset();
    client = std::make_unique<Client>(std::move(config), master ? std::move(*master) : FreeGrants(ShippedMaster()));
}

Profile BackendTest::NewProfile() {
    auto r = Wait<Profile>([&](auto cb) { client->InitializeProfile(kClientId, kClientSecret, true, true, cb); });
    EXPECT_TRUE(r.IsOk()) << (r.error ? r.error->FullText() : "");
    return r.result.value_or(Profile{});
}

// The false passed to SetUserId ends the account's other session, so after two calls for one
// account only the second session is usable.
GameSession BackendTest::LoginAs(const Account& account) {
    const Profile profile = NewProfile();
    auto login = Wait<GameSession>(
        [&](auto cb) { client->Login(profile, kAccountNs, kAccountKeyId, account.userId, account.password, cb); });
    EXPECT_TRUE(login.IsOk()) << (login.error ? login.error->FullText() : "");
    GameSession session = login.result.value_or(GameSession{});
    auto gateway = Wait<GatewayUser>([&](auto cb) { client->SetUserId(session, "gateway", false, cb); });
    EXPECT_TRUE(gateway.IsOk());
    return session;
}

User BackendTest::NewUser() {
    const Profile profile = NewProfile();
    auto created = Wait<Account>([&](auto cb) { client->CreateAccount(profile, kAccountNs, cb); });
    EXPECT_TRUE(created.IsOk()) << (created.error ? created.error->FullText() : "");
    User user{created.result.value_or(Account{}), {}};
    user.session = LoginAs(user.account);
    return user;
}

Result<Wallet> BackendTest::GetWallet(const GameSession& s, const std::string& ns) {
    return Wait<Wallet>([&](auto cb) { client->GetWallet(s, ns, kSlot, cb); });
}

// Paid and free coins count together. A failed read gives -1, which can't be mistaken for an empty
// wallet's 0.
int64_t BackendTest::Balance(const GameSession& s, const std::string& ns) {
    auto r = GetWallet(s, ns);
    EXPECT_TRUE(r.IsOk()) << (r.error ? r.error->FullText() : "");
    return r.result ? r.result->paid + r.result->free : -1;
}

Result<Withdrawal> BackendTest::Withdraw(const GameSession& s, int64_t count, const std::string& ns) {
    return Wait<Withdrawal>([&](auto cb) { client->Withdraw(s, ns, kSlot, count, false, cb); });
}

Result<Stamina> BackendTest::Lives(const GameSession& s) {
    return Wait<Stamina>([&](auto cb) { client->GetStamina(s, "life", "life", cb); });
}

Result<Stamina> BackendTest::LoseLife(const GameSession& s, int64_t count) {
    return Wait<Stamina>([&](auto cb) { client->ConsumeStamina(s, "life", "life", count, cb); });
}

Result<StampSheetIssue> BackendTest::Exchange(const GameSession& s, const std::string& ns, const std::string& rate,
                                              int64_t count, std::vector<ConfigEntry> config) {
    return Wait<StampSheetIssue>([&](auto cb) { client->Exchange(s, ns, rate, count, config, cb); });
}

// Only the end callback stops the loop early, so more than one error can be collected. The limit
// of 1000 ticks keeps a run that never ends from hanging the test.
std::vector<Error> BackendTest::Run(const GameSession& s, const std::string& sheet, const std::string& keyId) {
    std::vector<Error> errors;
    bool ended = false;
    client->RunStampSheet(
        s, "coin-distributor", keyId, sheet, [&](const Error& e) { errors.push_back(e); }, [&] { ended = true; });
    for (int i = 0; i < 1000 && !ended; ++i) client->Tick();
    EXPECT_TRUE(ended) << "stamp-sheet run never ended";
    return errors;
}

// Takes two steps: the exchange only issues a sheet, and running it is what pays. The ASSERTs need
// a void function and return from Grant only, so the calling test goes on after a failure.
void BackendTest::Grant(const GameSession& s, const std::string& rate, int64_t count) {
    auto issue = Exchange(s, "Reward", rate, count);
    ASSERT_TRUE(issue.IsOk()) << rate << ": " << (issue.error ? issue.error->FullText() : "");
    auto errors = Run(s, issue.result->stampSheet);
    ASSERT_TRUE(errors.empty()) << rate << ": " << errors.front().FullText();
}

Result<Counter> BackendTest::GetCounter(const GameSession& s, const std::string& counter) {
    return Wait<Counter>([&](auto cb) { client->GetCounter(s, "MainStageLimit", "MainStageLimit", counter, cb); });
}

Result<Counter> BackendTest::CountUp(const GameSession& s, const std::string& counter, int64_t value,
                                     int64_t maxValue) {
    return Wait<Counter>(
        [&](auto cb) { client->CountUp(s, "MainStageLimit", "MainStageLimit", counter, value, maxValue, cb); });
}

// Process id and object address keep apart files of the same name made at the same time; a
// leftover under the same path is removed first.
TempFile::TempFile(const std::string& name)
    : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(reinterpret_cast<uintptr_t>(this)) + ".sqlite3")) {
    std::filesystem::remove(path_);
}

// SQLite can leave side files next to the database, so they go too. The error_code form of remove
// is used because a destructor must not throw.
TempFile::~TempFile() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path_.string() + suffix, ec);
}

}  // namespace backendtest
