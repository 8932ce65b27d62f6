#pragma once
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// One SQLite connection of the message store, with the few calls the store
// makes: run a statement, read its rows, count. Not thread-safe by itself:
// the store holds `mutex` around every use. Only Store uses it.
namespace chat {

// How long a statement waits for the other connection to let go of the file.
inline constexpr int kBusyMilliseconds = 5000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A binder for one statement's parameters, from 1.
class Binder {
public:
    explicit Binder(sqlite3_stmt* statement) : m_statement(statement) {}
    Binder& text(const std::string& value)
    {
        sqlite3_bind_text(m_statement, ++m_index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Binder& integer(int64_t value)
    {
        sqlite3_bind_int64(m_statement, ++m_index, value);
        return *this;
    }

private:
    sqlite3_stmt* m_statement;
    int m_index = 0;
};

struct SqliteConnection {
    sqlite3* db = nullptr;
    mutable std::mutex mutex;
    // A statement found the file not a database, or damaged (SQLITE_NOTADB,
    // SQLITE_CORRUPT): the store then replaces the file. Any thread.
    mutable std::atomic<bool> damaged{false};
    // Statements that failed so far, on a closed connection too: a write
    // whose statements all ran leaves it as it was.
    mutable uint64_t failures = 0;

    ~SqliteConnection() { close(); }

    // Opens the connection on `path`, closing the one it had; false (logged)
    // when the file cannot be opened.
    bool open(const std::string& path);
    void close();

    // Every statement fails (logged) with false, no rows or 0; on a closed
    // connection (a damaged file that could not be replaced) quietly, as the
    // replacement said so once.
    bool execute(const std::string& sql) const;
    // Ends a transaction whose statements or COMMIT failed; nothing when
    // SQLite has ended it already (a full disk at COMMIT rolls it back).
    void rollBack() const;
    Statement prepare(const std::string& sql) const;
    // Runs a statement to its end. The statement is prepared once and kept,
    // so a delivery of thousands of messages runs its few statements
    // thousands of times without compiling them again.
    bool run(const std::string& sql, const std::function<void(Binder&)>& bind) const;
    // Calls `row` for every result row.
    void query(const std::string& sql, const std::function<void(Binder&)>& bind,
               const std::function<void(sqlite3_stmt*)>& row) const;
    int64_t count(const std::string& sql, const std::function<void(Binder&)>& bind) const;
    // Rows the last statement changed.
    int64_t changes() const { return db ? sqlite3_changes(db) : 0; }
    int userVersion() const { return static_cast<int>(count("PRAGMA user_version", [](Binder&) {})); }

private:
    // Logs a failed statement and notes a damaged file.
    void failed(int result, const std::string& sql, const char* error) const;
    sqlite3_stmt* preparedOnce(const std::string& sql) const;

    // Finalized before the connection closes.
    mutable std::map<std::string, Statement> m_prepared;
};

} // namespace chat
