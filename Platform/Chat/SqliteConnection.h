#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Foundation/Log.h"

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

    ~SqliteConnection()
    {
        m_prepared.clear();
        if (db)
            sqlite3_close_v2(db);
    }

    static std::unique_ptr<SqliteConnection> open(const std::string& path)
    {
        auto connection = std::make_unique<SqliteConnection>();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) {
            fnd::logf("chat store: cannot open %s: %s", path.c_str(),
                      connection->db ? sqlite3_errmsg(connection->db) : "out of memory");
            return nullptr;
        }
        sqlite3_busy_timeout(connection->db, kBusyMilliseconds);
        return connection;
    }

    bool execute(const std::string& sql) const
    {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
            return true;
        fnd::logf("chat store: %s failed: %s", sql.substr(0, 60).c_str(), error ? error : "?");
        sqlite3_free(error);
        return false;
    }

    Statement prepare(const std::string& sql) const
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            fnd::logf("chat store: cannot prepare %s: %s", sql.c_str(), sqlite3_errmsg(db));
            return nullptr;
        }
        return Statement(statement);
    }

    // Runs a statement to its end; false (logged) on an error. The statement
    // is prepared once and kept, so a delivery of thousands of messages runs
    // its few statements thousands of times without compiling them again.
    bool run(const std::string& sql, const std::function<void(Binder&)>& bind) const
    {
        sqlite3_stmt* statement = preparedOnce(sql);
        if (!statement)
            return false;
        Binder binder(statement);
        bind(binder);
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (result != SQLITE_DONE && result != SQLITE_ROW) {
            fnd::logf("chat store: %s failed: %s", sql.c_str(), sqlite3_errmsg(db));
            return false;
        }
        return true;
    }

    // Calls `row` for every result row.
    void query(const std::string& sql, const std::function<void(Binder&)>& bind,
               const std::function<void(sqlite3_stmt*)>& row) const
    {
        Statement statement = prepare(sql);
        if (!statement)
            return;
        Binder binder(statement.get());
        bind(binder);
        while (sqlite3_step(statement.get()) == SQLITE_ROW)
            row(statement.get());
    }

    int64_t count(const std::string& sql, const std::function<void(Binder&)>& bind) const
    {
        int64_t result = 0;
        query(sql, bind, [&result](sqlite3_stmt* statement) { result = sqlite3_column_int64(statement, 0); });
        return result;
    }

    int userVersion() const { return static_cast<int>(count("PRAGMA user_version", [](Binder&) {})); }

private:
    sqlite3_stmt* preparedOnce(const std::string& sql) const
    {
        Statement& kept = m_prepared[sql];
        if (!kept)
            kept = prepare(sql);
        return kept.get();
    }

    // Finalized before the connection closes.
    mutable std::map<std::string, Statement> m_prepared;
};

} // namespace chat
