#include "Chat/Store.h"

#include "Chat/SqliteConnection.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"

namespace chat {

namespace {

std::string dumped(const fnd::Value& value)
{
    return value.dump(-1, ' ', false, fnd::Value::error_handler_t::replace);
}

fnd::Value parsedObject(const unsigned char* text)
{
    std::optional<fnd::Value> value = fnd::parseJSON(text ? reinterpret_cast<const char*>(text) : "");
    return value && fnd::isObject(*value) ? *value : fnd::Value::object();
}

std::string textColumn(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}


constexpr const char* kMessageColumns =
    "id, conversation, chat_type, sender, receiver, direction, status, is_read, timestamp, body, ext";
// What a message is read back with: its columns, then its place in the store.
const std::string kStoredMessageColumns = std::string(kMessageColumns) + ", seq";

// Rows a read mark writes in one transaction: a few milliseconds, so a write
// waiting for the connection meanwhile waits no longer than a frame.
constexpr int kReadMarkBatch = 1000;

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
};
static_assert(std::size(kMigrations) == Store::kSchemaVersion);

// `readMark` is the conversation's newest message that counts read (0 for none).
std::optional<Message> messageFromRow(sqlite3_stmt* statement, int64_t readMark)
{
    std::optional<fnd::Value> body = fnd::parseJSON(textColumn(statement, 9));
    std::optional<MessageBody> parsed = body ? bodyFromStore(*body) : std::nullopt;
    if (!parsed)
        return std::nullopt;
    Message message;
    message.messageId = textColumn(statement, 0);
    message.conversationId = textColumn(statement, 1);
    message.chatType = static_cast<ConversationType>(std::clamp(sqlite3_column_int(statement, 2), 0, 2));
    message.from = textColumn(statement, 3);
    message.to = textColumn(statement, 4);
    message.direction = sqlite3_column_int(statement, 5) ? MessageDirection::Receive : MessageDirection::Send;
    message.status = static_cast<MessageStatus>(std::clamp(sqlite3_column_int(statement, 6), 0, 3));
    message.isRead = sqlite3_column_int(statement, 7) != 0 || sqlite3_column_int64(statement, 11) <= readMark;
    message.timestamp = sqlite3_column_int64(statement, 8);
    message.body = std::move(*parsed);
    message.ext = parsedObject(sqlite3_column_text(statement, 10));
    return message;
}

} // namespace

std::shared_ptr<Store> Store::open(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::unique_ptr<SqliteConnection> writer = SqliteConnection::open(path);
    if (!writer || !writer->execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"))
        return nullptr;
    const int version = writer->userVersion();
    if (version > kSchemaVersion) {
        fnd::logf("chat store: %s has schema %d, newer than this client's %d", path.c_str(), version, kSchemaVersion);
        return nullptr;
    }
    for (int step = version; step < kSchemaVersion; ++step) {
        const std::string migration = "BEGIN;" + kMigrations[step] +
                                      "PRAGMA user_version=" + std::to_string(step + 1) + ";COMMIT;";
        if (!writer->execute(migration)) {
            writer->execute("ROLLBACK");
            return nullptr;
        }
    }
    std::unique_ptr<SqliteConnection> reader = SqliteConnection::open(path);
    if (!reader)
        return nullptr;
    return std::shared_ptr<Store>(new Store(path, std::move(writer), std::move(reader)));
}

Store::Store(std::string path, std::unique_ptr<SqliteConnection> writer, std::unique_ptr<SqliteConnection> reader)
    : m_path(std::move(path))
    , m_writer(std::move(writer))
    , m_reader(std::move(reader))
    , m_queue(fnd::DispatchQueue::createSerial("chat store"))
{
}

Store::~Store() = default;

int Store::schemaVersion() const
{
    std::lock_guard lock(m_reader->mutex);
    return m_reader->userVersion();
}

bool Store::insertLocked(const Message& message)
{
    m_writer->run("INSERT OR IGNORE INTO conversations (id, type, ext) VALUES (?, ?, '{}')", [&](Binder& bind) {
        bind.text(message.conversationId).integer(static_cast<int>(message.chatType));
    });
    const std::string sql =
        std::string("INSERT OR IGNORE INTO messages (") + kMessageColumns + ") VALUES (?,?,?,?,?,?,?,?,?,?,?)";
    const bool ran = m_writer->run(sql, [&](Binder& bind) {
        bind.text(message.messageId)
            .text(message.conversationId)
            .integer(static_cast<int>(message.chatType))
            .text(message.from)
            .text(message.to)
            .integer(static_cast<int>(message.direction))
            .integer(static_cast<int>(message.status))
            .integer(message.isRead ? 1 : 0)
            .integer(message.timestamp)
            .text(dumped(storedBody(message.body)))
            .text(dumped(fnd::isObject(message.ext) ? message.ext : fnd::Value::object()));
    });
    return ran && sqlite3_changes(m_writer->db) > 0;
}

bool Store::insertMessage(const Message& message)
{
    std::lock_guard lock(m_writer->mutex);
    return insertLocked(message);
}

std::vector<Message> Store::insertMessages(const std::vector<Message>& messages)
{
    std::vector<Message> inserted;
    std::lock_guard lock(m_writer->mutex);
    m_writer->execute("BEGIN");
    for (const Message& message : messages)
        if (insertLocked(message))
            inserted.push_back(message);
    if (!m_writer->execute("COMMIT")) {
        m_writer->execute("ROLLBACK");
        inserted.clear();
    }
    return inserted;
}

bool Store::updateMessage(const Message& message)
{
    std::lock_guard lock(m_writer->mutex);
    const bool ran = m_writer->run(
        "UPDATE messages SET status = ?, is_read = ?, timestamp = ?, body = ?, ext = ? WHERE id = ?",
        [&](Binder& bind) {
            bind.integer(static_cast<int>(message.status))
                .integer(message.isRead ? 1 : 0)
                .integer(message.timestamp)
                .text(dumped(storedBody(message.body)))
                .text(dumped(fnd::isObject(message.ext) ? message.ext : fnd::Value::object()))
                .text(message.messageId);
        });
    return ran && sqlite3_changes(m_writer->db) > 0;
}

void Store::ensureConversation(const std::string& conversationId, ConversationType type, const fnd::Value& ext)
{
    // Asked at every opening of a chat: a conversation that exists needs no
    // write, so the opening never waits for the connection a read mark writes through.
    {
        std::lock_guard lock(m_reader->mutex);
        if (m_reader->count("SELECT COUNT(*) FROM conversations WHERE id = ?",
                            [&](Binder& bind) { bind.text(conversationId); }) > 0)
            return;
    }
    std::lock_guard lock(m_writer->mutex);
    m_writer->run("INSERT OR IGNORE INTO conversations (id, type, ext) VALUES (?, ?, ?)", [&](Binder& bind) {
        bind.text(conversationId)
            .integer(static_cast<int>(type))
            .text(dumped(fnd::isObject(ext) ? ext : fnd::Value::object()));
    });
}

bool Store::markMessageAsRead(const std::string& conversationId, const std::string& messageId)
{
    std::lock_guard lock(m_writer->mutex);
    const bool ran = m_writer->run("UPDATE messages SET is_read = 1 WHERE conversation = ? AND id = ? AND is_read = 0",
                                   [&](Binder& bind) { bind.text(conversationId).text(messageId); });
    return ran && sqlite3_changes(m_writer->db) > 0;
}

void Store::markMessagesAsRead(const std::string& conversationId, const std::vector<std::string>& messageIds)
{
    // A few hundred ids a statement: under every SQLite's limit of parameters.
    constexpr size_t kIdsPerStatement = 500;
    std::lock_guard lock(m_writer->mutex);
    m_writer->execute("BEGIN");
    for (size_t start = 0; start < messageIds.size(); start += kIdsPerStatement) {
        const size_t count = std::min(kIdsPerStatement, messageIds.size() - start);
        std::string sql = "UPDATE messages SET is_read = 1 WHERE conversation = ? AND is_read = 0 AND id IN (?";
        for (size_t index = 1; index < count; ++index)
            sql += ",?";
        sql += ")";
        m_writer->run(sql, [&](Binder& bind) {
            bind.text(conversationId);
            for (size_t index = start; index < start + count; ++index)
                bind.text(messageIds[index]);
        });
    }
    if (!m_writer->execute("COMMIT"))
        m_writer->execute("ROLLBACK");
}

int64_t Store::markAllMessagesAsRead(const std::string& conversationId)
{
    // Every message stored so far has a seq up to the largest, whatever its
    // conversation. A bare MAX reads it off the end of the table (an empty
    // table gives NULL, read as 0); wrapped in anything it would scan every row.
    int64_t lastSeq = 0;
    {
        std::lock_guard lock(m_reader->mutex);
        lastSeq = m_reader->count("SELECT MAX(seq) FROM messages", [](Binder&) {});
    }
    if (lastSeq <= 0)
        return 0;
    std::lock_guard lock(m_readMarksMutex);
    int64_t& mark = m_readMarks[conversationId];
    mark = std::max(mark, lastSeq);
    return lastSeq;
}

void Store::writeReadMark(const std::string& conversationId, int64_t lastSeq)
{
    // The task keeps the store open until the rows are written.
    m_queue->async([self = shared_from_this(), conversationId, lastSeq] {
        self->writeReadMarkRows(conversationId, lastSeq);
    });
}

void Store::writeReadMarkRows(const std::string& conversationId, int64_t lastSeq)
{
    for (bool more = true; more;) {
        std::lock_guard lock(m_writer->mutex);
        const bool ran = m_writer->run(
            "UPDATE messages SET is_read = 1 WHERE seq IN"
            " (SELECT seq FROM messages WHERE conversation = ? AND is_read = 0 AND seq <= ? LIMIT ?)",
            [&](Binder& bind) { bind.text(conversationId).integer(lastSeq).integer(kReadMarkBatch); });
        more = ran && sqlite3_changes(m_writer->db) > 0;
    }
    // A later mark of the same conversation reaches further and stays.
    std::lock_guard lock(m_readMarksMutex);
    if (auto found = m_readMarks.find(conversationId); found != m_readMarks.end() && found->second <= lastSeq)
        m_readMarks.erase(found);
}

void Store::waitForReadMarks()
{
    m_queue->waitUntilIdle();
}

int64_t Store::readMarkOf(const std::string& conversationId) const
{
    std::lock_guard lock(m_readMarksMutex);
    auto found = m_readMarks.find(conversationId);
    return found == m_readMarks.end() ? 0 : found->second;
}

bool Store::deleteMessage(const std::string& conversationId, const std::string& messageId)
{
    std::lock_guard lock(m_writer->mutex);
    const bool ran = m_writer->run("DELETE FROM messages WHERE conversation = ? AND id = ?",
                                   [&](Binder& bind) { bind.text(conversationId).text(messageId); });
    return ran && sqlite3_changes(m_writer->db) > 0;
}

void Store::deleteAllMessages(const std::string& conversationId)
{
    std::lock_guard lock(m_writer->mutex);
    m_writer->run("DELETE FROM messages WHERE conversation = ?", [&](Binder& bind) { bind.text(conversationId); });
}

bool Store::deleteConversation(const std::string& conversationId, bool deleteMessages)
{
    std::lock_guard lock(m_writer->mutex);
    m_writer->execute("BEGIN");
    bool removed = m_writer->run("DELETE FROM conversations WHERE id = ?",
                                 [&](Binder& bind) { bind.text(conversationId); }) &&
                   sqlite3_changes(m_writer->db) > 0;
    if (deleteMessages)
        m_writer->run("DELETE FROM messages WHERE conversation = ?", [&](Binder& bind) { bind.text(conversationId); });
    if (!m_writer->execute("COMMIT")) {
        m_writer->execute("ROLLBACK");
        return false;
    }
    return removed;
}

std::optional<Conversation> Store::conversation(const std::string& conversationId) const
{
    std::lock_guard lock(m_reader->mutex);
    std::optional<Conversation> found;
    m_reader->query("SELECT id, type, ext FROM conversations WHERE id = ?",
                    [&](Binder& bind) { bind.text(conversationId); },
                    [&](sqlite3_stmt* row) {
                        Conversation conversation;
                        conversation.conversationId = textColumn(row, 0);
                        conversation.type = static_cast<ConversationType>(std::clamp(sqlite3_column_int(row, 1), 0, 2));
                        conversation.ext = parsedObject(sqlite3_column_text(row, 2));
                        found = std::move(conversation);
                    });
    if (!found)
        return std::nullopt;
    const std::string latest = "SELECT " + kStoredMessageColumns +
                               " FROM messages WHERE conversation = ? ORDER BY timestamp DESC, seq DESC LIMIT 1";
    const int64_t readMark = readMarkOf(conversationId);
    m_reader->query(latest, [&](Binder& bind) { bind.text(conversationId); },
                    [&](sqlite3_stmt* row) { found->latestMessage = messageFromRow(row, readMark); });
    found->unreadMessagesCount = unreadCountLocked(conversationId);
    return found;
}

std::vector<Conversation> Store::conversations() const
{
    std::vector<std::string> ids;
    {
        std::lock_guard lock(m_reader->mutex);
        m_reader->query("SELECT id FROM conversations ORDER BY rowid", [](Binder&) {},
                        [&ids](sqlite3_stmt* row) { ids.push_back(textColumn(row, 0)); });
    }
    std::vector<Conversation> result;
    for (const std::string& id : ids)
        if (std::optional<Conversation> found = conversation(id))
            result.push_back(std::move(*found));
    return result;
}

std::optional<Message> Store::message(const std::string& messageId) const
{
    std::lock_guard lock(m_reader->mutex);
    std::optional<Message> found;
    m_reader->query("SELECT " + kStoredMessageColumns + " FROM messages WHERE id = ?",
                    [&](Binder& bind) { bind.text(messageId); },
                    [&](sqlite3_stmt* row) { found = messageFromRow(row, readMarkOf(textColumn(row, 1))); });
    return found;
}

std::vector<Message> Store::messages(const std::string& conversationId, const std::string& beforeMessageId,
                                     int count) const
{
    std::vector<Message> result;
    if (count <= 0)
        return result;
    std::lock_guard lock(m_reader->mutex);
    int64_t beforeTime = 0;
    int64_t beforeSeq = 0;
    bool bounded = false;
    if (!beforeMessageId.empty()) {
        m_reader->query("SELECT timestamp, seq FROM messages WHERE conversation = ? AND id = ?",
                        [&](Binder& bind) { bind.text(conversationId).text(beforeMessageId); },
                        [&](sqlite3_stmt* row) {
                            beforeTime = sqlite3_column_int64(row, 0);
                            beforeSeq = sqlite3_column_int64(row, 1);
                            bounded = true;
                        });
    }
    std::string sql = "SELECT " + kStoredMessageColumns + " FROM messages WHERE conversation = ?";
    if (bounded)
        sql += " AND (timestamp < ? OR (timestamp = ? AND seq < ?))";
    sql += " ORDER BY timestamp DESC, seq DESC LIMIT ?";
    const int64_t readMark = readMarkOf(conversationId);
    m_reader->query(
        sql,
        [&](Binder& bind) {
            bind.text(conversationId);
            if (bounded)
                bind.integer(beforeTime).integer(beforeTime).integer(beforeSeq);
            bind.integer(count);
        },
        [&](sqlite3_stmt* row) {
            if (std::optional<Message> message = messageFromRow(row, readMark))
                result.push_back(std::move(*message));
        });
    std::reverse(result.begin(), result.end());
    return result;
}

long Store::unreadCount(const std::string& conversationId) const
{
    std::lock_guard lock(m_reader->mutex);
    return unreadCountLocked(conversationId);
}

long Store::unreadCountLocked(const std::string& conversationId) const
{
    // Messages up to the read mark count read: the index of unread messages,
    // ordered by seq within a conversation, starts counting after it.
    const int64_t readMark = readMarkOf(conversationId);
    return static_cast<long>(
        m_reader->count("SELECT COUNT(*) FROM messages WHERE conversation = ? AND is_read = 0 AND seq > ?",
                        [&](Binder& bind) { bind.text(conversationId).integer(readMark); }));
}

long Store::totalUnreadCount() const
{
    std::lock_guard lock(m_reader->mutex);
    std::vector<std::string> ids;
    m_reader->query("SELECT id FROM conversations", [](Binder&) {},
                    [&ids](sqlite3_stmt* row) { ids.push_back(textColumn(row, 0)); });
    long total = 0;
    for (const std::string& id : ids)
        total += unreadCountLocked(id);
    return total;
}

std::vector<Message> Store::unfinishedSends() const
{
    std::vector<Message> result;
    std::lock_guard lock(m_reader->mutex);
    m_reader->query("SELECT " + kStoredMessageColumns + " FROM messages WHERE direction = ? AND status IN (?, ?) ORDER BY seq",
                    [](Binder& bind) {
                        bind.integer(static_cast<int>(MessageDirection::Send))
                            .integer(static_cast<int>(MessageStatus::Pending))
                            .integer(static_cast<int>(MessageStatus::Delivering));
                    },
                    [&result](sqlite3_stmt* row) {
                        if (std::optional<Message> message = messageFromRow(row, 0))
                            result.push_back(std::move(*message));
                    });
    return result;
}

} // namespace chat
