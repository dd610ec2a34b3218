#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gamebackend {

// A small SQLite wrapper. Statements are prepared once and cached by their text; every failure
// throws a ServiceError of kind Internal (the SQLite message carries no bound values).
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool Open(const std::string& path, std::string* error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    void Exec(const char* sql);
    int64_t Changes() const;

    // One transaction: commits in Commit(), rolls back when destroyed uncommitted.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        Database& db_;
        bool done_ = false;
    };

    // A nested unit that can be undone without ending the transaction around it.
    class Savepoint {
    public:
        explicit Savepoint(Database& db);
        ~Savepoint();
        Savepoint(const Savepoint&) = delete;
        Savepoint& operator=(const Savepoint&) = delete;
        void Release();

    private:
        Database& db_;
        bool done_ = false;
    };

private:
    friend class Query;
    sqlite3_stmt* Statement(const char* sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// One use of a cached statement: bind in order, then Next() through the rows or Run().
class Query {
public:
    Query(Database& db, const char* sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(int64_t value);
    Query& Bind(std::string_view value);
    Query& Bind(const char* value) { return Bind(std::string_view(value)); }
    Query& Bind(const std::string& value) { return Bind(std::string_view(value)); }
    Query& BindBlob(const std::vector<uint8_t>& value);

    // True while there is a row to read.
    bool Next();
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    std::vector<uint8_t> Blob(int column) const;
    bool IsNull(int column) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_;
    int index_ = 0;
};

}  // namespace gamebackend
