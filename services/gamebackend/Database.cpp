/*
 * Runs SQL over one SQLite connection. Query borrows a prepared statement from the Database cache,
 * binds, steps, and resets it on destruction for the next use. Transaction and Savepoint undo
 * their work unless Commit() or Release() succeeded. Close() finalizes the cached statements, so
 * no Query may outlive it.
 */
#include "gamebackend/Database.h"

#include <sqlite3.h>

#include "gamebackend/ServiceError.h"

namespace gamebackend {

namespace {

[[noreturn]] void StorageFailure(sqlite3* db) {
    Refuse(ErrorKind::Internal, "storage failure", "database", db ? sqlite3_errmsg(db) : "not open");
}

}  // namespace

Database::~Database() { Close(); }

bool Database::Open(const std::string& path, std::string* error) {
    Close();
    // NOMUTEX leaves out SQLite's connection lock, so threads must not use this connection at the
    // same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle; its message must be read before Close() frees
        // it.
        if (error) *error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return false;
    }
    // Waits up to 2 seconds for another connection's lock before failing.
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

void Database::Close() {
    // Statements go first, because sqlite3_close refuses a connection that still has any.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Database::Exec(const char* sql) {
    if (!db_) StorageFailure(nullptr);
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) StorageFailure(db_);
}

int64_t Database::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

// Equal text returns the same statement, so two live Query objects must not share their SQL.
sqlite3_stmt* Database::Statement(const char* sql) {
    if (!db_) StorageFailure(nullptr);
    auto found = statements_.find(sql);
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) StorageFailure(db_);
    statements_.emplace(sql, stmt);
    return stmt;
}

// IMMEDIATE takes the write lock now rather than at the first write.
Database::Transaction::Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    // Bypasses Exec, which throws on failure; a destructor must not.
    if (!done_ && db_.db_) sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::Commit() {
    db_.Exec("COMMIT");
    // Set after COMMIT succeeds, so a failed one is still rolled back.
    done_ = true;
}

Database::Savepoint::Savepoint(Database& db) : db_(db) { db_.Exec("SAVEPOINT unit"); }

Database::Savepoint::~Savepoint() {
    // ROLLBACK TO keeps the savepoint open, hence the RELEASE.
    if (!done_ && db_.db_) sqlite3_exec(db_.db_, "ROLLBACK TO unit; RELEASE unit", nullptr, nullptr, nullptr);
}

void Database::Savepoint::Release() {
    db_.Exec("RELEASE unit");
    done_ = true;
}

Query::Query(Database& db, const char* sql) : db_(db), stmt_(db.Statement(sql)) {}

Query::~Query() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

Query& Query::Bind(int64_t value) {
    // SQLite numbers parameters from 1, so index_ rises before use.
    if (sqlite3_bind_int64(stmt_, ++index_, value) != SQLITE_OK) StorageFailure(db_.db_);
    return *this;
}

Query& Query::Bind(std::string_view value) {
    // TRANSIENT makes SQLite copy the text, so temporaries may be bound.
    if (sqlite3_bind_text(stmt_, ++index_, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        StorageFailure(db_.db_);
    return *this;
}

Query& Query::BindBlob(const std::vector<uint8_t>& value) {
    if (sqlite3_bind_blob(stmt_, ++index_, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        StorageFailure(db_.db_);
    return *this;
}

bool Query::Next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    StorageFailure(db_.db_);
}

void Query::Run() {
    while (Next()) {}
}

int64_t Query::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

// NULL reads as an empty string; the byte count keeps embedded zeros.
std::string Query::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

std::vector<uint8_t> Query::Blob(int column) const {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// Separates NULL from the 0 or empty value the other readers return for it.
bool Query::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace gamebackend
