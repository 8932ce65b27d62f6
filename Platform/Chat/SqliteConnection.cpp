/*
 * Wraps one SQLite handle for the message store: it opens and closes the handle, runs statements,
 * reads rows and counts. Every failure goes through failed(), which bumps the failure counter that
 * a caller compares before and after a write, and flags a damaged file. run() prepares each SQL
 * text once and keeps it in m_prepared. close() finalizes those statements before closing the
 * handle, so a reopened connection starts with none kept.
 */
#include "Chat/SqliteConnection.h"

#include "Foundation/Log.h"

namespace chat {

bool SqliteConnection::open(const std::string& path)
{
    // Closing first drops the statements and the damaged flag of any earlier file.
    close();
    // NOMUTEX: SQLite does no locking of its own here, since callers hold `mutex`.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle that carries the error text; it is null only when
        // memory ran out, and close() releases it either way.
        fnd::logf("chat store: cannot open %s: %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        close();
        return false;
    }
    // A statement waits up to 5000 ms for the other connection's lock before failing busy.
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    return true;
}

void SqliteConnection::close()
{
    // Finalizing the kept statements first lets sqlite3_close_v2 free the handle now rather than
    // leave it open until they go.
    m_prepared.clear();
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
    damaged = false;
}

bool SqliteConnection::execute(const std::string& sql) const
{
    if (!db) {
        // A closed connection fails without a log line, but it still counts, so a write's
        // before/after comparison sees it.
        ++failures;
        return false;
    }
    char* error = nullptr;
    const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK)
        failed(result, sql.substr(0, 60), error ? error : "?");
    sqlite3_free(error);
    return result == SQLITE_OK;
}

void SqliteConnection::rollBack() const
{
    // Outside a transaction, autocommit is on and a ROLLBACK would itself fail and count as a
    // failure.
    if (db && !sqlite3_get_autocommit(db))
        execute("ROLLBACK");
}

Statement SqliteConnection::prepare(const std::string& sql) const
{
    if (!db) {
        ++failures;
        return nullptr;
    }
    sqlite3_stmt* statement = nullptr;
    if (const int result = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr); result != SQLITE_OK) {
        failed(result, "preparing " + sql, sqlite3_errmsg(db));
        return nullptr;
    }
    return Statement(statement);
}

bool SqliteConnection::run(const std::string& sql, const std::function<void(Binder&)>& bind) const
{
    sqlite3_stmt* statement = preparedOnce(sql);
    if (!statement)
        return false;
    Binder binder(statement);
    bind(binder);
    const int result = sqlite3_step(statement);
    // The reset and cleared bindings leave the kept statement ready for its next call, holding no
    // copy of the bound text.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (result != SQLITE_DONE && result != SQLITE_ROW) {
        failed(result, sql, sqlite3_errmsg(db));
        return false;
    }
    return true;
}

void SqliteConnection::query(const std::string& sql, const std::function<void(Binder&)>& bind,
                             const std::function<void(sqlite3_stmt*)>& row) const
{
    Statement statement = prepare(sql);
    if (!statement)
        return;
    Binder binder(statement.get());
    bind(binder);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW)
        row(statement.get());
    if (result != SQLITE_DONE)
        failed(result, sql, sqlite3_errmsg(db));
}

int64_t SqliteConnection::count(const std::string& sql, const std::function<void(Binder&)>& bind) const
{
    int64_t result = 0;
    // The last row's first column wins; no row, a NULL or a failure gives 0.
    query(sql, bind, [&result](sqlite3_stmt* statement) { result = sqlite3_column_int64(statement, 0); });
    return result;
}

void SqliteConnection::failed(int result, const std::string& sql, const char* error) const
{
    ++failures;
    // The mask keeps the primary code, so an extended code such as SQLITE_CORRUPT_VTAB still
    // counts as SQLITE_CORRUPT.
    if ((result & 0xff) == SQLITE_CORRUPT || (result & 0xff) == SQLITE_NOTADB)
        damaged = true;
    fnd::logf("chat store: %s failed: %s", sql.c_str(), error);
}

sqlite3_stmt* SqliteConnection::preparedOnce(const std::string& sql) const
{
    // operator[] adds an empty entry for a new text; a failed prepare leaves it null, so the next
    // call tries to prepare it again.
    Statement& kept = m_prepared[sql];
    if (!kept)
        kept = prepare(sql);
    return kept.get();
}

} // namespace chat
