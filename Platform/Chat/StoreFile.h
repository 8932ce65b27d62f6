#pragma once
#include <cstddef>
#include <string>

// The message store's database file: its schema, and how the store's two
// connections open it. A file that is not a regular file, does not open as
// a database or is found damaged is set aside beside itself under a
// ".corrupt-" name (fnd::setAside; its write-ahead log and shared-memory
// files go with it) and a fresh database takes its place, with a log line:
// a damaged file never stops messages being kept. Only Store uses it.
namespace chat {

struct SqliteConnection;

// The message table's columns, in the order the store writes and reads them.
inline constexpr const char* kMessageColumns =
    "id, conversation, chat_type, sender, receiver, direction, status, is_read, timestamp, body, ext";

// This client's own messages still on their way (direction Send, status
// Pending or Delivering), as both the index over them and the query that
// reads them spell it: SQLite uses a partial index only for a query whose
// condition names the same values.
inline constexpr const char* kUnfinishedSendCondition = "direction = 0 AND status IN (0, 1)";

// Ids bound in one statement: a few hundred, under every SQLite's limit of parameters.
inline constexpr size_t kIdsPerStatement = 500;
// "?,?,...,?": the parameters of an IN list of `count` ids.
std::string parameterList(size_t count);

enum class StoreFileOpening {
    Ready,
    Newer,    // written by a newer schema: left as it is, for the client that wrote it (logged)
    Unusable, // no database could be opened or made there (logged)
};

// Opens `writer` (in write-ahead-log mode, its schema made or migrated to
// Store::kSchemaVersion) and `reader` on the database at `path`, making its
// folder; a damaged file is replaced first. The database and its companions
// are the owner's alone (0600), whatever the umask or their earlier mode. A
// statement that fails on a full disk at the opening leaves the file where
// it is: only a file SQLite finds damaged is replaced.
[[nodiscard]] StoreFileOpening openStoreFile(const std::string& path, SqliteConnection& writer,
                                             SqliteConnection& reader);

// For a file found damaged while open: closes both connections, sets the
// file aside (logging `reason`) and opens them on a fresh database.
[[nodiscard]] bool replaceDamagedStoreFile(const std::string& path, const std::string& reason,
                                           SqliteConnection& writer, SqliteConnection& reader);

} // namespace chat
