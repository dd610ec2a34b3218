/*
 * Sets up the backend service and answers its profile, wallet, stamina and counter calls. The
 * constructor checks the settings, opens the database and brings its schema up to date before it
 * marks the service available. Each call runs its body through Transact: session calls first turn
 * the token into a user id with Authenticate, then check client counts where there are any, and
 * leave the bookkeeping to a Ledger made for that call. Refusals are thrown from wherever they are
 * found. A stored clock that only moves forward is shared by the calls and judges session expiry.
 */
#include "gamebackend/Service.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "gamebackend/Ledger.h"
#include "gamebackend/ServiceError.h"
#include "gamebackend/ServiceTransact.h"

namespace gamebackend {

namespace {

// Has to agree with the number that CreateSchema writes to user_version.
constexpr int kSchemaVersion = 2;

// The tables of version 1. The statements have no IF NOT EXISTS and run once per database, so a
// change made here does not reach databases that already exist; that takes a new version step.
constexpr const char* kSchema = R"sql(
CREATE TABLE profiles(token_hash TEXT PRIMARY KEY, created_at INTEGER NOT NULL, finalized INTEGER NOT NULL DEFAULT 0);
CREATE TABLE accounts(namespace TEXT NOT NULL, user_id TEXT NOT NULL, password_sealed BLOB NOT NULL,
  created_at INTEGER NOT NULL, PRIMARY KEY(namespace, user_id));
CREATE TABLE sessions(token_hash TEXT PRIMARY KEY, namespace TEXT NOT NULL, user_id TEXT NOT NULL,
  profile_hash TEXT NOT NULL, issued_at INTEGER NOT NULL, expires_at INTEGER NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);
CREATE INDEX sessions_by_user ON sessions(user_id);
CREATE INDEX sessions_by_profile ON sessions(profile_hash);
CREATE TABLE gateway(namespace TEXT NOT NULL, user_id TEXT NOT NULL, session_hash TEXT NOT NULL,
  allow_concurrent INTEGER NOT NULL, registered_at INTEGER NOT NULL, PRIMARY KEY(namespace, user_id));
CREATE TABLE take_overs(namespace TEXT NOT NULL, type INTEGER NOT NULL, identifier TEXT NOT NULL, user_id TEXT NOT NULL,
  salt BLOB NOT NULL, hash BLOB NOT NULL, iterations INTEGER NOT NULL, created_at INTEGER NOT NULL,
  PRIMARY KEY(namespace, type, identifier));
CREATE TABLE wallets(user_id TEXT NOT NULL, namespace TEXT NOT NULL, slot INTEGER NOT NULL, paid INTEGER NOT NULL,
  free INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY(user_id, namespace, slot));
CREATE TABLE staminas(user_id TEXT NOT NULL, namespace TEXT NOT NULL, name TEXT NOT NULL, value INTEGER NOT NULL,
  last_recovered_at INTEGER NOT NULL, PRIMARY KEY(user_id, namespace, name));
CREATE TABLE counters(user_id TEXT NOT NULL, namespace TEXT NOT NULL, limit_name TEXT NOT NULL, counter_name TEXT NOT NULL,
  count INTEGER NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL,
  PRIMARY KEY(user_id, namespace, limit_name, counter_name));
CREATE TABLE stamp_sheets(transaction_id TEXT PRIMARY KEY, user_id TEXT NOT NULL, executed_at INTEGER NOT NULL);
CREATE TABLE jobs(id INTEGER PRIMARY KEY AUTOINCREMENT, job_id TEXT NOT NULL UNIQUE, user_id TEXT NOT NULL,
  namespace TEXT NOT NULL, script_id TEXT NOT NULL, args TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE INDEX jobs_by_user ON jobs(user_id, namespace, id);
)sql";

// Added by version 2: what earned free grants, failed sign-ins, the clock that never runs back.
constexpr const char* kSchemaVersion2 = R"sql(
CREATE TABLE earnings(user_id TEXT NOT NULL, condition TEXT NOT NULL, reached INTEGER NOT NULL,
  grants INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY(user_id, condition));
CREATE TABLE grant_claims(id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, condition TEXT NOT NULL,
  rate TEXT NOT NULL, earned_by TEXT NOT NULL, claimed_at INTEGER NOT NULL);
CREATE INDEX grant_claims_by_user ON grant_claims(user_id, condition);
CREATE TABLE failed_sign_ins(namespace TEXT NOT NULL, subject TEXT NOT NULL, failures INTEGER NOT NULL,
  last_failed_at INTEGER NOT NULL, blocked_until INTEGER NOT NULL, PRIMARY KEY(namespace, subject));
CREATE INDEX failed_sign_ins_by_time ON failed_sign_ins(last_failed_at);
CREATE TABLE service_clock(id INTEGER PRIMARY KEY CHECK (id = 1), latest INTEGER NOT NULL);
)sql";

// Counts a client sends directly are held to the master data's bound.
void CheckClientCount(const MasterData& master, int64_t count, const char* component, int64_t minimum) {
    // Both ends are allowed: with a minimum of 1 and the default maxCount of 1000, 1 and 1000 pass
    // while 0 and 1001 are refused.
    if (count < minimum || count > master.maxCount)
        Refuse(ErrorKind::BadRequest, "count out of range", component,
               std::to_string(minimum) + " to " + std::to_string(master.maxCount) + " allowed");
}

// Wall-clock time, which can jump back when the system clock is set; AdvanceClock makes up for
// that.
int64_t SystemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// A missing setting or an unusable database is logged and leaves the object built but not
// available, since available_ is set to true only after the last step.
Service::Service(ServiceConfig config, MasterData master) : config_(std::move(config)), master_(std::move(master)) {
    if (!config_.clock) config_.clock = SystemNowMs;
    std::string missing;
    // Collects the gaps instead of stopping at the first, so one log line names them together, as
    // in "client id, client secret".
    auto need = [&missing](bool ok, const std::string& what) {
        if (!ok) missing += (missing.empty() ? "" : ", ") + what;
    };
    need(!config_.clientId.empty(), "client id");
    need(!config_.clientSecret.empty(), "client secret");
    need(!config_.passwordCipherKey.empty(), "password cipher key");
    // Checked at start so that a key id named by the master data does not fail later, in the
    // middle of a call to KeyMaterial.
    for (const std::string& keyId : master_.KeyIds()) {
        auto found = config_.keyMaterial.find(keyId);
        need(found != config_.keyMaterial.end() && !found->second.empty(), "key material of key id " + keyId);
    }
    if (!missing.empty()) {
        Log(LogLevel::Error, "backend service unavailable, settings missing: " + missing);
        return;
    }
    // The prefix ties the derived key to this use. Changing it, or the setting, gives another key,
    // and anything sealed with the old one would no longer open.
    passwordKey_ = crypto::Sha256("gamebackend.accounts:" + config_.passwordCipherKey);
    std::string error;
    if (!db_.Open(config_.databasePath, &error)) {
        Log(LogLevel::Error, "backend service unavailable, cannot open " + config_.databasePath + ": " + error);
        return;
    }
    try {
        CreateSchema();
    } catch (const ServiceError& e) {
        Log(LogLevel::Error,
            "backend service unavailable, database " + config_.databasePath + ": " + e.error().FullText());
        db_.Close();
        return;
    }
    available_ = true;
}

// A new SQLite database reports version 0 and gets both scripts; version 1 gets only the second;
// version 2 returns before the transaction.
void Service::CreateSchema() {
    int64_t version = 0;
    {
        // The inner scope ends this read before the journal mode changes and the transaction
        // starts, as an open statement could get in their way.
        Query q(db_, "PRAGMA user_version");
        if (q.Next()) version = q.Int(0);
    }
    // Refused before anything is written, because this code does not know the layout of a later
    // version.
    if (version > kSchemaVersion)
        Refuse(ErrorKind::Internal, "database is of a newer version", "version", std::to_string(version));
    if (config_.databasePath != ":memory:") {
        // Survives a crash of the game; only a power cut may lose the last operations.
        db_.Exec("PRAGMA journal_mode = WAL");
        db_.Exec("PRAGMA synchronous = NORMAL");
    }
    if (version == kSchemaVersion) return;
    // The tables and the version number are committed together, so a database cannot claim a
    // version whose tables it lacks.
    Database::Transaction tx(db_);
    if (version < 1) db_.Exec(kSchema);
    db_.Exec(kSchemaVersion2);
    db_.Exec("PRAGMA user_version = 2");
    tx.Commit();
}

// Takes the latest of the time in memory, the stored time and the clock. With 100 in memory, 150
// stored and a clock at 120, steadyNow_ becomes 150, so a clock set back does not move it back.
// Without a stored row, 0 stands in.
void Service::AdvanceClock() {
    Query q(db_, "SELECT latest FROM service_clock WHERE id = 1");
    storedClock_ = q.Next() ? q.Int(0) : 0;
    steadyNow_ = std::max({steadyNow_, storedClock_, Now()});
}

// Writes only when time has moved past the stored value read by AdvanceClock: 150 against 150
// writes nothing, 170 against 150 does. The MAX in the upsert keeps the row from going down even
// if it already holds a later time.
void Service::StoreClock() {
    if (steadyNow_ <= storedClock_) return;
    Query(db_,
          "INSERT INTO service_clock(id, latest) VALUES(1, ?) "
          "ON CONFLICT(id) DO UPDATE SET latest = MAX(latest, excluded.latest)")
        .Bind(steadyNow_)
        .Run();
}

void Service::Close() {
    db_.Close();
    available_ = false;
}

int64_t Service::Now() const { return config_.clock(); }

// A rollback also undoes a clock row written inside it, so the time reached is stored again here.
// Failure is swallowed because the function is noexcept and an escaping exception would end the
// process.
void Service::KeepClockAfterRollback() noexcept {
    try {
        StoreClock();
        // Raised only after StoreClock returned; if that threw, the old value stays and a later
        // StoreClock still sees something to write.
        storedClock_ = std::max(storedClock_, steadyNow_);
    } catch (...) {
        // The next operation stores it.
    }
}

// A fresh ledger per call, given both the plain clock and the steady one as they stand at that
// moment.
Ledger Service::Books() { return Ledger(db_, master_, Now(), SteadyNow()); }

// A configured log function receives every level; without one, Info lines are dropped and the rest
// go to standard error.
void Service::Log(LogLevel level, const std::string& line) const {
    if (config_.log) {
        config_.log(level, line);
        return;
    }
    if (level != LogLevel::Info) std::cerr << "[gamebackend] " << line << '\n';
}

// Profiles are found by the hash of their token, as the table does not hold the token itself.
// Empty, unknown and finalised tokens get the same refusal.
void Service::RequireProfile(const Profile& profile) {
    Query q(db_, "SELECT finalized FROM profiles WHERE token_hash = ?");
    q.Bind(TokenHash(profile.token));
    if (profile.token.empty() || !q.Next() || q.Int(0) != 0)
        Refuse(ErrorKind::Unauthorized, "profile is not initialised", "profile", "initialise it first");
}

// Returns the user id stored with the session, and callers work with that one. Revocation is
// tested before expiry, so a session that is both is reported as ended.
std::string Service::Authenticate(const GameSession& session) {
    if (session.accessToken.empty()) Refuse(ErrorKind::Unauthorized, "a session is required", "session", "missing");
    Query q(db_, "SELECT user_id, expires_at, revoked FROM sessions WHERE token_hash = ?");
    q.Bind(TokenHash(session.accessToken));
    if (!q.Next()) Refuse(ErrorKind::Unauthorized, "session is not valid", "session", "unknown");
    std::string userId = q.Text(0);
    if (q.Int(2) != 0)
        Refuse(ErrorKind::Unauthorized, "session has ended", "session", "ended by a newer login or finalise");
    // Uses the steady time, so setting the system clock back does not revive a session. The end is
    // exclusive: with expires_at 5000, 4999 is accepted and 5000 is refused.
    if (SteadyNow() >= q.Int(1)) Refuse(ErrorKind::Unauthorized, "session has expired", "session", "log in again");
    // The subject is the token's user; a request that claims another user is refused.
    if (session.userId != userId)
        Refuse(ErrorKind::Unauthorized, "session does not belong to that user", "userId", "mismatch");
    return userId;
}

// Returns a reference into config_, so it is valid only as long as that map entry. An empty value
// is refused just like an absent key.
const std::string& Service::KeyMaterial(const std::string& keyId) const {
    auto found = config_.keyMaterial.find(keyId);
    if (found == config_.keyMaterial.end() || found->second.empty())
        Refuse(ErrorKind::Unauthorized, "unknown key id", "keyId", "no such key");
    return found->second;
}

// The two unnamed flags are accepted and ignored. The token leaves the service only in the
// returned profile; the database keeps its hash.
Result<Profile> Service::InitializeProfile(const std::string& clientId, const std::string& clientSecret, bool, bool) {
    return Transact<Profile>("InitializeProfile", [&] {
        // Both compared every time, so the timing tells nothing about which one was wrong.
        const bool idOk = crypto::ConstantTimeEquals(clientId, config_.clientId);
        const bool secretOk = crypto::ConstantTimeEquals(clientSecret, config_.clientSecret);
        if (!(idOk && secretOk))
            Refuse(ErrorKind::Unauthorized, "client id or client secret is wrong", "client", "credentials");
        // Finalised rows can go because RequireProfile refuses a missing row and a finalised one
        // alike, and sessions keep the profile hash in a column of their own.
        Query(db_, "DELETE FROM profiles WHERE finalized = 1").Run();
        Profile profile{crypto::RandomToken(32)};
        Query q(db_, "INSERT INTO profiles(token_hash, created_at) VALUES(?, ?)");
        q.Bind(TokenHash(profile.token)).Bind(Now()).Run();
        return profile;
    });
}

// Ends the profile and every session opened under it. A second call with the same token is refused
// by RequireProfile, since the row is then finalised or gone.
Result<Empty> Service::FinalizeProfile(const Profile& profile) {
    return Transact<Empty>("FinalizeProfile", [&] {
        RequireProfile(profile);
        const std::string hash = TokenHash(profile.token);
        Query(db_, "UPDATE profiles SET finalized = 1 WHERE token_hash = ?").Bind(hash).Run();
        // Gateway rows know only their session, so the profile's rows are found through the
        // sessions table.
        Query(db_, "DELETE FROM gateway WHERE session_hash IN (SELECT token_hash FROM sessions WHERE profile_hash = ?)")
            .Bind(hash)
            .Run();
        // Sessions are marked instead of deleted, which lets Authenticate answer "ended" where a
        // deleted row would read as unknown.
        Query(db_, "UPDATE sessions SET revoked = 1 WHERE profile_hash = ?").Bind(hash).Run();
        return Empty{};
    });
}

Result<Wallet> Service::GetWallet(const GameSession& session, const std::string& ns, int slot) {
    return Transact<Wallet>("GetWallet", [&] {
        const std::string user = Authenticate(session);
        return Books().GetWallet(user, ns, slot);
    });
}

Result<Withdrawal> Service::Withdraw(const GameSession& session, const std::string& ns, int slot, int64_t count,
                                     bool paidOnly) {
    return Transact<Withdrawal>("Withdraw", [&] {
        const std::string user = Authenticate(session);
        // The minimum of 1 keeps zero and negative counts from reaching the ledger.
        CheckClientCount(master_, count, "count", 1);
        return Books().Withdraw(user, ns, slot, count, paidOnly);
    });
}

Result<Stamina> Service::GetStamina(const GameSession& session, const std::string& ns, const std::string& name) {
    return Transact<Stamina>("GetStamina", [&] {
        const std::string user = Authenticate(session);
        return Books().GetStamina(user, ns, name);
    });
}

Result<Stamina> Service::ConsumeStamina(const GameSession& session, const std::string& ns, const std::string& name,
                                        int64_t count) {
    return Transact<Stamina>("ConsumeStamina", [&] {
        const std::string user = Authenticate(session);
        CheckClientCount(master_, count, "consumeValue", 1);
        return Books().ConsumeStamina(user, ns, name, count);
    });
}

Result<Counter> Service::GetCounter(const GameSession& session, const std::string& ns, const std::string& limit,
                                    const std::string& counter) {
    return Transact<Counter>("GetCounter", [&] {
        const std::string user = Authenticate(session);
        return Books().GetCounter(user, ns, limit, counter);
    });
}

// The only count here with a minimum of 0, so a call that adds nothing is allowed. The count is
// bounded here, while maxValue goes to the ledger as the client sent it.
Result<Counter> Service::CountUp(const GameSession& session, const std::string& ns, const std::string& limit,
                                 const std::string& counter, int64_t value, int64_t maxValue) {
    return Transact<Counter>("CountUp", [&] {
        const std::string user = Authenticate(session);
        CheckClientCount(master_, value, "countUpValue", 0);
        // Only a counter known to be purchase-only is refused at this point; one that the master
        // data does not list is passed on to the ledger.
        auto model = master_.counters.find({ns, limit, counter});
        if (model != master_.counters.end() && model->second.purchaseOnly)
            Refuse(ErrorKind::Unauthorized, "counter is moved by purchases only", "counterName", counter);
        return Books().CountUp(user, ns, limit, counter, value, maxValue);
    });
}

}  // namespace gamebackend
