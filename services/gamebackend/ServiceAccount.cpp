/*
 * Creates accounts, signs users in, registers sessions with the gateway and moves accounts through
 * take-over identifiers, each as one Transact call whose checks throw through Refuse. A client
 * gets its user id and password from CreateAccount or DoTakeOver, trades them for a token in
 * Login, and presents that token to SetUserId and AddTakeOverSetting. Login and DoTakeOver share
 * the failed_sign_ins table: the wait is checked before the password, success clears the count,
 * and a wrong password is recorded by a second transaction after the first has rolled back.
 */
#include <algorithm>

#include "gamebackend/Service.h"
#include "gamebackend/ServiceTransact.h"

namespace gamebackend {

namespace {

// 32 URL-safe characters.
constexpr size_t kPasswordBytes = 24;
constexpr size_t kTokenBytes = 32;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
// Bounds take-over passwords as well as identifiers, measured by std::string::size(), so in bytes.
constexpr size_t kMaxIdentifierLength = 128;
constexpr int64_t kMsPerMinute = 60 * 1000;
// A day without a failure forgets the failures before it.
constexpr int64_t kForgetFailuresAfterMs = 24 * 60 * kMsPerMinute;

const char* const kWrongCredentials = "user id or password is wrong";
// Used both for an unknown identifier and for a wrong password, so the answer does not reveal
// which identifiers exist.
const char* const kWrongTakeOver = "take-over identifier or password is wrong";

// The prefixes keep logins and take-overs apart in the one failed_sign_ins table. Check, note and
// forget must all build the subject the same way, or a count would never be found again.
std::string LoginSubject(const std::string& userId) { return "login:" + userId; }
std::string TakeOverSubject(int type, const std::string& identifier) {
    return "takeOver:" + std::to_string(type) + ":" + identifier;
}

// SealPassword and OpenPassword must pass the same text for the same account, so this format is
// tied to the passwords already stored.
std::string AccountBinding(const std::string& ns, const std::string& userId) { return "account:" + ns + ":" + userId; }

void CheckAccountNamespace(const MasterData& master, const std::string& ns) {
    if (!master.accountNamespaces.count(ns))
        Refuse(ErrorKind::NotFound, "account namespace not found", "namespaceName", ns);
}

// Both callers run this before touching take_overs. In DoTakeOver it also precedes the delay
// check, so malformed input is refused without counting as a failed sign-in.
void CheckTakeOverInput(int type, const std::string& identifier, const std::string& password) {
    if (type < 0) Refuse(ErrorKind::BadRequest, "take-over type must not be negative", "type", std::to_string(type));
    if (identifier.empty() || identifier.size() > kMaxIdentifierLength)
        Refuse(ErrorKind::BadRequest, "take-over identifier must have 1 to 128 characters", "userIdentifier", "length");
    if (password.empty() || password.size() > kMaxIdentifierLength)
        Refuse(ErrorKind::BadRequest, "take-over password must have 1 to 128 characters", "password", "length");
}

}  // namespace

// Throws when sealing fails, so it belongs inside a Transact body, where the refusal rolls the
// operation back. OpenPassword instead returns an empty optional and leaves the refusal to its
// caller.
crypto::Bytes Service::SealPassword(const std::string& ns, const std::string& userId,
                                    const std::string& password) const {
    auto sealed = crypto::Seal(passwordKey_, password, AccountBinding(ns, userId));
    if (!sealed) Refuse(ErrorKind::Internal, "cannot protect the password", "account", "cipher");
    return *sealed;
}

std::optional<std::string> Service::OpenPassword(const std::string& ns, const std::string& userId,
                                                 const crypto::Bytes& sealed) const {
    return crypto::Open(passwordKey_, sealed, AccountBinding(ns, userId));
}

Result<Account> Service::CreateAccount(const Profile& profile, const std::string& ns) {
    return Transact<Account>("CreateAccount", [&] {
        RequireProfile(profile);
        CheckAccountNamespace(master_, ns);
        // Id and password are both generated here, never chosen by the client. The returned
        // Account carries the password in plain form, while the row keeps only the sealed one.
        Account account{crypto::NewUuid(), crypto::RandomToken(kPasswordBytes), Now()};
        Query q(db_, "INSERT INTO accounts(namespace, user_id, password_sealed, created_at) VALUES(?, ?, ?, ?)");
        q.Bind(ns)
            .Bind(account.userId)
            .BindBlob(SealPassword(ns, account.userId, account.password))
            .Bind(account.createdAt)
            .Run();
        Log(LogLevel::Info, "account created: " + account.userId);
        return account;
    });
}

// Must run before any password comparison. Its refusal leaves the callers' wrongCredentials flag
// false, so attempts made during a wait neither raise the count nor lengthen the wait.
void Service::CheckSignInDelay(const std::string& ns, const std::string& subject) {
    Query q(db_, "SELECT blocked_until FROM failed_sign_ins WHERE namespace = ? AND subject = ?");
    q.Bind(ns).Bind(subject);
    if (!q.Next() || SteadyNow() >= q.Int(0)) return;
    // The password is not even looked at: a guess made while waiting tells nothing.
    const int64_t seconds = (q.Int(0) - SteadyNow() + 999) / 1000;
    // The remaining time was rounded up to whole seconds: 1 ms left gives (1 + 999) / 1000 = 1 and
    // 1500 ms gives 2, so a waiting client is never told 0.
    Refuse(ErrorKind::Throttled, "too many failed sign-ins; try again later", "retryAfterSeconds",
           std::to_string(seconds));
}

// Needs a transaction that will commit. Called from inside the refused sign-in, its row would be
// rolled back along with it.
void Service::NoteFailedSignIn(const std::string& ns, const std::string& subject) {
    const int64_t now = SteadyNow();
    // Clears stale rows of every namespace and subject, not just this one. It comes before the
    // count is read, so a subject whose last failure is over a day old starts again at 1.
    Query(db_, "DELETE FROM failed_sign_ins WHERE last_failed_at < ?").Bind(now - kForgetFailuresAfterMs).Run();
    int64_t failures = 1;
    {
        Query q(db_, "SELECT failures FROM failed_sign_ins WHERE namespace = ? AND subject = ?");
        q.Bind(ns).Bind(subject);
        if (q.Next()) failures += q.Int(0);
    }
    // Zero means no wait: below the threshold the failure is counted, but the next attempt goes
    // straight through.
    int64_t blockedUntil = 0;
    if (failures >= master_.failedSignInsBeforeDelay) {
        // The wait doubles with each failure past the threshold, up to the maximum. With a
        // threshold of 5, a delay of 30 s and a maximum of 3600 s, failure 5 waits 30 s, failure 7
        // waits 30 << 2 = 120 s, and failure 12 would wait 3840 s but is held to 3600. The limit
        // of 30 bounds the shift however long the failures go on.
        const int64_t doublings = std::min<int64_t>(failures - master_.failedSignInsBeforeDelay, 30);
        const int64_t seconds =
            std::min(master_.failedSignInDelaySeconds << doublings, master_.failedSignInMaxDelaySeconds);
        blockedUntil = now + seconds * 1000;
        Log(LogLevel::Warning, "sign-in " + subject + " waits " + std::to_string(seconds) + " s after " +
                                   std::to_string(failures) + " failures");
    }
    Query(db_,
          "INSERT INTO failed_sign_ins(namespace, subject, failures, last_failed_at, blocked_until) VALUES(?, ?, ?, ?, "
          "?) ON CONFLICT(namespace, subject) DO UPDATE SET failures = excluded.failures, "
          "last_failed_at = excluded.last_failed_at, blocked_until = excluded.blocked_until")
        .Bind(ns)
        .Bind(subject)
        .Bind(failures)
        .Bind(now)
        .Bind(blockedUntil)
        .Run();
}

// Runs inside the successful sign-in's transaction, so if a later step there refuses, the old
// count comes back with the rollback.
void Service::ForgetFailedSignIns(const std::string& ns, const std::string& subject) {
    Query(db_, "DELETE FROM failed_sign_ins WHERE namespace = ? AND subject = ?").Bind(ns).Bind(subject).Run();
}

Result<GameSession> Service::Login(const Profile& profile, const std::string& ns, const std::string& keyId,
                                   const std::string& userId, const std::string& password) {
    // Lives outside the lambda because it must survive the exception and rollback. It is set just
    // before the refusal, and only for wrong credentials, so other refusals are not counted.
    bool wrongCredentials = false;
    Result<GameSession> login = Transact<GameSession>("Login", [&] {
        RequireProfile(profile);
        CheckAccountNamespace(master_, ns);
        // The namespace check above guarantees that at() finds an entry.
        if (keyId != master_.accountNamespaces.at(ns))
            Refuse(ErrorKind::BadRequest, "key id does not match the namespace", "keyId", "mismatch");
        CheckSignInDelay(ns, LoginSubject(userId));
        std::optional<std::string> stored;
        {
            Query q(db_, "SELECT password_sealed FROM accounts WHERE namespace = ? AND user_id = ?");
            q.Bind(ns).Bind(userId);
            if (q.Next()) {
                stored = OpenPassword(ns, userId, q.Blob(0));
                // A stored password that cannot be opened is a server-side failure, so it is
                // reported as Internal and does not count against the user.
                if (!stored)
                    Refuse(ErrorKind::Internal, "stored password cannot be opened", "account", "cipher key changed?");
            }
        }
        // An unknown user and a wrong password get the same answer, and the same count.
        if (!stored || !crypto::ConstantTimeEquals(*stored, password)) {
            wrongCredentials = true;
            Refuse(ErrorKind::Unauthorized, kWrongCredentials, "account", "credentials");
        }
        ForgetFailedSignIns(ns, LoginSubject(userId));

        const int64_t now = SteadyNow();
        // Each successful login also sweeps out expired sessions of all users. The user's other
        // live sessions stay; only SetUserId without concurrent access ends those.
        Query(db_, "DELETE FROM sessions WHERE expires_at <= ?").Bind(now).Run();
        // Expiry goes by the steady clock, in milliseconds: a lifetime of 60 minutes adds 60 *
        // 60000 = 3600000 to now.
        GameSession session{crypto::RandomToken(kTokenBytes), userId,
                            now + master_.sessionLifetimeMinutes * kMsPerMinute};
        Query q(db_,
                "INSERT INTO sessions(token_hash, namespace, user_id, profile_hash, issued_at, expires_at) "
                "VALUES(?, ?, ?, ?, ?, ?)");
        // Only hashes of the session and profile tokens are stored. The plain access token exists
        // just in the returned session, so later lookups must hash what the client presents.
        q.Bind(TokenHash(session.accessToken))
            .Bind(ns)
            .Bind(userId)
            .Bind(TokenHash(profile.token))
            .Bind(now)
            .Bind(session.expiresAt)
            .Run();
        return session;
    });
    // Counted in a transaction of its own: the refused one above changed nothing.
    if (wrongCredentials)
        Transact<Empty>("FailedLogin", [&] {
            NoteFailedSignIn(ns, LoginSubject(userId));
            return Empty{};
        });
    // The caller gets the first transaction's result; the outcome of recording the failure is not
    // reported.
    return login;
}

// Matches by user id alone, so sessions and gateway rows in all namespaces are affected. Sessions
// are marked revoked rather than deleted.
void Service::EndOtherSessions(const std::string& userId, const std::string& keepTokenHash) {
    Query(db_, "UPDATE sessions SET revoked = 1 WHERE user_id = ? AND token_hash != ? AND revoked = 0")
        .Bind(userId)
        .Bind(keepTokenHash)
        .Run();
    // Changes() has to be read before the DELETE below replaces its value. The revoked = 0
    // condition above keeps sessions that had already ended out of it.
    if (db_.Changes() > 0) Log(LogLevel::Info, "older sessions ended for " + userId);
    Query(db_, "DELETE FROM gateway WHERE user_id = ? AND session_hash != ?").Bind(userId).Bind(keepTokenHash).Run();
}

Result<GatewayUser> Service::SetUserId(const GameSession& session, const std::string& ns, bool allowConcurrentAccess) {
    return Transact<GatewayUser>("SetUserId", [&] {
        const std::string user = Authenticate(session);
        if (!master_.gatewayNamespaces.count(ns))
            Refuse(ErrorKind::NotFound, "gateway namespace not found", "namespaceName", ns);
        const std::string hash = TokenHash(session.accessToken);
        // One row per namespace and user, so a later registration takes over the earlier one, even
        // when concurrent access is allowed.
        Query q(db_,
                "INSERT INTO gateway(namespace, user_id, session_hash, allow_concurrent, registered_at) VALUES(?, ?, "
                "?, ?, ?) "
                "ON CONFLICT(namespace, user_id) DO UPDATE SET session_hash = excluded.session_hash, "
                "allow_concurrent = excluded.allow_concurrent, registered_at = excluded.registered_at");
        q.Bind(ns).Bind(user).Bind(hash).Bind(int64_t{allowConcurrentAccess ? 1 : 0}).Bind(Now()).Run();
        // The row just written already carries this session's hash, so the gateway cleanup leaves
        // it in place.
        if (!allowConcurrentAccess) EndOtherSessions(user, hash);
        return GatewayUser{ns, user, allowConcurrentAccess};
    });
}

Result<TakeOverSetting> Service::AddTakeOverSetting(const GameSession& session, const std::string& ns, int type,
                                                    const std::string& userIdentifier, const std::string& password) {
    return Transact<TakeOverSetting>("AddTakeOverSetting", [&] {
        const std::string user = Authenticate(session);
        CheckAccountNamespace(master_, ns);
        CheckTakeOverInput(type, userIdentifier, password);
        {
            Query q(db_, "SELECT user_id FROM take_overs WHERE namespace = ? AND type = ? AND identifier = ?");
            q.Bind(ns).Bind(int64_t{type}).Bind(userIdentifier);
            // Finding the identifier under the same user is fine: the delete below removes that
            // row before the insert, which makes this a password change.
            if (q.Next() && q.Text(0) != user)
                Refuse(ErrorKind::Conflict, "take-over identifier is already in use", "userIdentifier", "taken");
        }
        // One identifier per user and type: a new one replaces the old.
        Query(db_, "DELETE FROM take_overs WHERE namespace = ? AND type = ? AND user_id = ?")
            .Bind(ns)
            .Bind(int64_t{type})
            .Bind(user)
            .Run();
        const crypto::Bytes salt = crypto::RandomBytes(kSaltBytes);
        // At least one iteration, whatever the configuration says. The number is stored with the
        // row, so changing the setting later leaves existing take-over passwords verifiable.
        const int iterations = std::max(1, config_.takeOverHashIterations);
        Query q(db_,
                "INSERT INTO take_overs(namespace, type, identifier, user_id, salt, hash, iterations, created_at) "
                "VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
        q.Bind(ns)
            .Bind(int64_t{type})
            .Bind(userIdentifier)
            .Bind(user)
            .BindBlob(salt)
            .BindBlob(crypto::Pbkdf2Sha256(password, salt, iterations, kHashBytes))
            .Bind(int64_t{iterations})
            .Bind(Now())
            .Run();
        return TakeOverSetting{type, userIdentifier};
    });
}

// Needs a profile but no session, since the caller has yet to sign in as this user. It returns the
// account's existing password unchanged and creates no session; the client goes on to Login with
// it.
Result<Account> Service::DoTakeOver(const Profile& profile, const std::string& ns, int type,
                                    const std::string& userIdentifier, const std::string& password) {
    bool wrongCredentials = false;
    Result<Account> takeOver = Transact<Account>("DoTakeOver", [&] {
        RequireProfile(profile);
        CheckAccountNamespace(master_, ns);
        CheckTakeOverInput(type, userIdentifier, password);
        CheckSignInDelay(ns, TakeOverSubject(type, userIdentifier));
        std::string user;
        {
            Query q(db_,
                    "SELECT user_id, salt, hash, iterations FROM take_overs WHERE namespace = ? AND type = ? AND "
                    "identifier = ?");
            q.Bind(ns).Bind(int64_t{type}).Bind(userIdentifier);
            if (!q.Next()) {
                wrongCredentials = true;
                Refuse(ErrorKind::Unauthorized, kWrongTakeOver, "takeOver", "credentials");
            }
            // Recomputes the hash with the row's own salt and iteration count, not the current
            // configuration.
            const crypto::Bytes hash =
                crypto::Pbkdf2Sha256(password, q.Blob(1), static_cast<int>(q.Int(3)), kHashBytes);
            if (!crypto::ConstantTimeEquals(hash, q.Blob(2))) {
                wrongCredentials = true;
                Refuse(ErrorKind::Unauthorized, kWrongTakeOver, "takeOver", "credentials");
            }
            user = q.Text(0);
        }
        ForgetFailedSignIns(ns, TakeOverSubject(type, userIdentifier));
        Query q(db_, "SELECT password_sealed, created_at FROM accounts WHERE namespace = ? AND user_id = ?");
        q.Bind(ns).Bind(user);
        // The identifier was right but its account row is gone, so this is not counted as a failed
        // sign-in.
        if (!q.Next()) Refuse(ErrorKind::NotFound, "account not found", "account", "removed");
        std::optional<std::string> stored = OpenPassword(ns, user, q.Blob(0));
        if (!stored) Refuse(ErrorKind::Internal, "stored password cannot be opened", "account", "cipher key changed?");
        Log(LogLevel::Info, "take-over to " + user);
        return Account{user, *stored, q.Int(1)};
    });
    if (wrongCredentials)
        Transact<Empty>("FailedTakeOver", [&] {
            NoteFailedSignIn(ns, TakeOverSubject(type, userIdentifier));
            return Empty{};
        });
    return takeOver;
}

}  // namespace gamebackend
