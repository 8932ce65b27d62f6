#include "Chat/StoreFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "Chat/SqliteConnection.h"
#include "Chat/Store.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/SetAside.h"

namespace chat {

namespace {

// What SQLite keeps beside a database in write-ahead-log mode. A log left
// beside a fresh database would be replayed into it, so they go with it.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// A message's columns after its seq, as every schema version declares them.
constexpr const char* kMessageColumnDefinitions =
    "id TEXT NOT NULL UNIQUE, conversation TEXT NOT NULL,"
    " chat_type INTEGER NOT NULL, sender TEXT NOT NULL, receiver TEXT NOT NULL, direction INTEGER NOT NULL,"
    " status INTEGER NOT NULL, is_read INTEGER NOT NULL, timestamp INTEGER NOT NULL, body TEXT NOT NULL,"
    " ext TEXT NOT NULL";
constexpr const char* kMessageIndexes =
    "CREATE INDEX messages_by_time ON messages (conversation, timestamp);"
    "CREATE INDEX messages_unread ON messages (conversation) WHERE is_read = 0;";

// Each step from one schema version to the next; index 0 makes version 1.
const std::string kMigrations[] = {
    std::string("CREATE TABLE conversations (id TEXT PRIMARY KEY, type INTEGER NOT NULL, ext TEXT NOT NULL);"
                "CREATE TABLE messages (seq INTEGER PRIMARY KEY, ")
        + kMessageColumnDefinitions + ");" + kMessageIndexes,
    // A seq is never given out twice, even after the newest message is
    // deleted: a read mark ("every seq up to N") must not cover a message
    // stored after it. SQLite cannot change a key in place, so the table is
    // copied whole, every message keeping its seq.
    std::string("CREATE TABLE messages_monotonic (seq INTEGER PRIMARY KEY AUTOINCREMENT, ")
        + kMessageColumnDefinitions + ");"
        + "INSERT INTO messages_monotonic (seq, " + kMessageColumns + ") SELECT seq, " + kMessageColumns
        + " FROM messages;"
          "DROP TABLE messages;"
          "ALTER TABLE messages_monotonic RENAME TO messages;"
        + kMessageIndexes,
    // Each conversation keeps its count of unread messages, counted once here
    // for the messages stored so far and kept by triggers from then on, so
    // that reading it never steps through the unread rows. The sends left
    // unfinished, read at every log-in, get an index of their own (a few
    // rows), so that reading them never steps through every message.
    std::string("ALTER TABLE conversations ADD COLUMN unread INTEGER NOT NULL DEFAULT 0;"
                "UPDATE conversations SET unread ="
                " (SELECT COUNT(*) FROM messages WHERE conversation = conversations.id AND is_read = 0);"
                "CREATE TRIGGER unread_counted_on_insert AFTER INSERT ON messages WHEN NEW.is_read = 0 BEGIN"
                " UPDATE conversations SET unread = unread + 1 WHERE id = NEW.conversation; END;"
                "CREATE TRIGGER unread_counted_on_delete AFTER DELETE ON messages WHEN OLD.is_read = 0 BEGIN"
                " UPDATE conversations SET unread = unread - 1 WHERE id = OLD.conversation; END;"
                "CREATE TRIGGER unread_counted_on_update AFTER UPDATE OF is_read ON messages"
                " WHEN (OLD.is_read = 0) <> (NEW.is_read = 0) BEGIN"
                " UPDATE conversations SET unread = unread + (CASE WHEN NEW.is_read = 0 THEN 1 ELSE -1 END)"
                " WHERE id = NEW.conversation; END;"
                // A conversation made again after it was deleted without its messages.
                "CREATE TRIGGER unread_counted_on_new_conversation AFTER INSERT ON conversations BEGIN"
                " UPDATE conversations SET unread ="
                " (SELECT COUNT(*) FROM messages WHERE conversation = NEW.id AND is_read = 0) WHERE id = NEW.id; END;"
                "CREATE INDEX messages_unfinished_sends ON messages (seq) WHERE ")
        + kUnfinishedSendCondition + ";",
};
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

// Failed: the file may be sound (a second connection did not open), so it stays.
enum class Opening { Ready, Damaged, Newer, Failed };

// What is wrong with the file at `path` or a companion when something other
// than a regular file lies there: SQLite would fail on a folder, write
// through a link to wherever it points, and wait for ever on a FIFO.
std::optional<std::string> irregularFile(const std::string& path)
{
    for (const std::string& file : {path, path + kCompanions[0], path + kCompanions[1]}) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            return file + " is not a regular file";
    }
    return std::nullopt;
}

// The messages are the account's own: the database is made 0600 before
// SQLite opens it, and SQLite makes its companions with the database's mode.
// Files an earlier version made with a wider mode are narrowed. Returns why
// when the database cannot be made (a read-only folder, say).
std::optional<std::string> keepPrivate(const std::string& path)
{
    if (fnd::FileWrite made = fnd::makePrivateFile(path, fnd::IfAbsent::Create); !made.ok)
        return "it cannot be made: " + made.error;
    for (const char* companion : kCompanions) {
        if (fnd::FileWrite narrowed = fnd::makePrivateFile(path + companion, fnd::IfAbsent::Leave); !narrowed.ok)
            fnd::logf("chat store: %s%s is left readable by others: %s", path.c_str(), companion,
                      narrowed.error.c_str());
    }
    return std::nullopt;
}

Opening openConnections(const std::string& path, SqliteConnection& writer, SqliteConnection& reader,
                        std::string& reason)
{
    if (std::optional<std::string> irregular = irregularFile(path)) {
        reason = *irregular;
        return Opening::Damaged;
    }
    if (std::optional<std::string> unwritable = keepPrivate(path)) {
        reason = *unwritable;
        return Opening::Failed;
    }
    auto because = [&reason, &writer](const char* what) {
        reason = std::string(what) + (writer.db ? std::string(": ") + sqlite3_errmsg(writer.db) : "");
    };
    auto damaged = [&because](const char* what) {
        because(what);
        return Opening::Damaged;
    };
    // A statement that failed on a full disk (or past the file-size limit)
    // says nothing of the file, which stays where it is.
    auto damagedOrFailed = [&because, &writer](const char* what) {
        because(what);
        return writer.damaged ? Opening::Damaged : Opening::Failed;
    };
    if (!writer.open(path))
        return damaged("it does not open");
    if (!writer.execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"))
        return damagedOrFailed("its write-ahead log cannot be set up");
    const int version = writer.userVersion();
    if (writer.damaged)
        return damaged("its schema cannot be read");
    if (version > Store::kSchemaVersion) {
        fnd::logf("chat store: %s has schema %d, newer than this client's %d; it is left as it is", path.c_str(),
                  version, Store::kSchemaVersion);
        return Opening::Newer;
    }
    for (int step = version; step < Store::kSchemaVersion; ++step) {
        const std::string migration =
            "BEGIN;" + kMigrations[step] + "PRAGMA user_version=" + std::to_string(step + 1) + ";COMMIT;";
        if (!writer.execute(migration)) {
            Opening failed = damagedOrFailed("its schema cannot be brought up to date");
            writer.rollBack();
            return failed;
        }
    }
    if (reader.open(path))
        return Opening::Ready;
    reason = "a second connection does not open";
    return Opening::Failed;
}

// Moves the database and its companions aside; false (logged) when the
// database stays in the way.
bool setAside(const std::string& path, const std::string& reason)
{
    struct stat status {};
    std::optional<std::string> aside;
    if (::lstat(path.c_str(), &status) == 0 && !(aside = fnd::setAside(path))) {
        fnd::logf("chat store: %s is damaged (%s) and could not be set aside: %s; nothing is written to it",
                  path.c_str(), reason.c_str(), std::strerror(errno));
        return false;
    }
    for (const char* companion : kCompanions) {
        const std::string file = path + companion;
        if (::lstat(file.c_str(), &status) != 0)
            continue;
        // Kept beside the database it belongs to; one that will not move is removed.
        const bool moved = aside ? std::rename(file.c_str(), (*aside + companion).c_str()) == 0
                                 : fnd::setAside(file).has_value();
        std::error_code ignored;
        if (!moved)
            std::filesystem::remove_all(file, ignored);
    }
    if (aside)
        fnd::logf("chat store: %s is damaged (%s); set aside as %s, starting a fresh store", path.c_str(),
                  reason.c_str(), aside->c_str());
    else
        fnd::logf("chat store: %s is damaged (%s); its files set aside as <file>.corrupt-<time>, starting a fresh store",
                  path.c_str(), reason.c_str());
    return true;
}

} // namespace

std::string parameterList(size_t count)
{
    std::string list = count > 0 ? "?" : "";
    for (size_t index = 1; index < count; ++index)
        list += ",?";
    return list;
}

StoreFileOpening openStoreFile(const std::string& path, SqliteConnection& writer, SqliteConnection& reader)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::string reason;
    StoreFileOpening opening = StoreFileOpening::Unusable;
    switch (openConnections(path, writer, reader, reason)) {
    case Opening::Ready:
        return StoreFileOpening::Ready;
    case Opening::Damaged:
        if (replaceDamagedStoreFile(path, reason, writer, reader))
            return StoreFileOpening::Ready;
        break;
    case Opening::Newer:
        opening = StoreFileOpening::Newer;
        break;
    case Opening::Failed:
        fnd::logf("chat store: %s cannot be used (%s); nothing is written to it", path.c_str(), reason.c_str());
        break;
    }
    writer.close();
    reader.close();
    return opening;
}

bool replaceDamagedStoreFile(const std::string& path, const std::string& reason, SqliteConnection& writer,
                             SqliteConnection& reader)
{
    writer.close();
    reader.close();
    if (!setAside(path, reason))
        return false;
    std::string failure;
    if (openConnections(path, writer, reader, failure) == Opening::Ready)
        return true;
    fnd::logf("chat store: a fresh %s does not open either (%s); nothing is written to it", path.c_str(), failure.c_str());
    writer.close();
    reader.close();
    return false;
}

} // namespace chat
