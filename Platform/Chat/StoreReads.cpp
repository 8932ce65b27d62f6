/*
 * Reads conversations and messages back from the database through the reader connection, turning
 * rows into Conversation and Message values. Each message row goes through messageFromRow, which
 * reads columns by position in kStoredMessageColumns order: the eleven message columns at 0 to 10,
 * then seq at 11. A message counts as read when its row says so or when its seq is at or below the
 * conversation's read mark in m_readMarks, which has its own mutex. Unread counts come from the
 * trigger-kept conversations.unread column, or from a recount when a read mark exists. History
 * pages walk by (timestamp, seq) and are handed back oldest first.
 */
#include "Chat/Store.h"

#include <algorithm>
#include <limits>

#include "Chat/SqliteConnection.h"
#include "Chat/StoreFile.h"

// The store's reads, from any thread: each holds the reader's lock for its
// statements, and honours the read marks whose rows are still to be written.
namespace chat {

namespace {

// What a message is read back with: its columns, then its place in the store.
const std::string kStoredMessageColumns = std::string(kMessageColumns) + ", seq";

// Ties the enum values to the literals written into kUnfinishedSendCondition, so renumbering
// either side fails to compile.
static_assert(static_cast<int>(MessageDirection::Send) == 0 && static_cast<int>(MessageStatus::Pending) == 0
                  && static_cast<int>(MessageStatus::Delivering) == 1,
              "kUnfinishedSendCondition spells these values");

std::string textColumn(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    // A NULL column reads as an empty string.
    return text ? reinterpret_cast<const char*>(text) : "";
}

fnd::Value parsedObject(const unsigned char* text)
{
    std::optional<fnd::Value> value = fnd::parseJSON(text ? reinterpret_cast<const char*>(text) : "");
    // A NULL ext, one that does not parse, or JSON that is not an object all become an empty
    // object.
    return value && fnd::isObject(*value) ? *value : fnd::Value::object();
}

// `readMark` is the conversation's newest message that counts read (0 for none).
std::optional<Message> messageFromRow(sqlite3_stmt* statement, int64_t readMark)
{
    // A body that is not JSON, or that bodyFromStore rejects, drops the whole row, and every
    // caller skips a nullopt.
    std::optional<fnd::Value> body = fnd::parseJSON(textColumn(statement, 9));
    std::optional<MessageBody> parsed = body ? bodyFromStore(*body) : std::nullopt;
    if (!parsed)
        return std::nullopt;
    Message message;
    message.messageId = textColumn(statement, 0);
    message.conversationId = textColumn(statement, 1);
    // Out-of-range stored values are pulled to the nearest valid one: a stored 5 becomes 2, and a
    // stored -1 becomes 0.
    message.chatType = static_cast<ConversationType>(std::clamp(sqlite3_column_int(statement, 2), 0, 2));
    message.from = textColumn(statement, 3);
    message.to = textColumn(statement, 4);
    // Any nonzero direction reads as Receive, and 0 reads as Send.
    message.direction = sqlite3_column_int(statement, 5) ? MessageDirection::Receive : MessageDirection::Send;
    message.status = static_cast<MessageStatus>(std::clamp(sqlite3_column_int(statement, 6), 0, 3));
    // With a read mark of 40, a row with seq 38 and is_read 0 comes back read. A seq is never 0,
    // so a read mark of 0 marks nothing.
    message.isRead = sqlite3_column_int(statement, 7) != 0 || sqlite3_column_int64(statement, 11) <= readMark;
    message.timestamp = sqlite3_column_int64(statement, 8);
    message.body = std::move(*parsed);
    message.ext = parsedObject(sqlite3_column_text(statement, 10));
    return message;
}

} // namespace

int Store::schemaVersion() const
{
    // The version comes from the database's user_version, read on the reader connection.
    std::lock_guard lock(m_reader->mutex);
    return m_reader->userVersion();
}

int64_t Store::readMarkOf(const std::string& conversationId) const
{
    std::lock_guard lock(m_readMarksMutex);
    auto found = m_readMarks.find(conversationId);
    // No entry gives 0, which every caller treats as no read mark.
    return found == m_readMarks.end() ? 0 : found->second;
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
    // Ties on timestamp go to the later-stored row through seq. A latest row whose body does not
    // parse leaves latestMessage empty.
    const std::string latest = "SELECT " + kStoredMessageColumns +
                               " FROM messages WHERE conversation = ? ORDER BY timestamp DESC, seq DESC LIMIT 1";
    const int64_t readMark = readMarkOf(conversationId);
    m_reader->query(latest, [&](Binder& bind) { bind.text(conversationId); },
                    [&](sqlite3_stmt* row) { found->latestMessage = messageFromRow(row, readMark); });
    // Calls the locked variant because the reader mutex is already held here.
    found->unreadMessagesCount = unreadCountLocked(conversationId);
    return found;
}

std::vector<Conversation> Store::conversations() const
{
    std::vector<std::string> ids;
    {
        std::lock_guard lock(m_reader->mutex);
        // The ids are collected and the lock is released before conversation() is called, because
        // that method takes the same lock for each id. A conversation deleted in between is simply
        // left out.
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
    std::optional<Bound> bound;
    // When the id is not found in this conversation, bound stays empty and the newest page is
    // returned.
    if (!beforeMessageId.empty()) {
        std::lock_guard lock(m_reader->mutex);
        m_reader->query("SELECT timestamp, seq FROM messages WHERE conversation = ? AND id = ?",
                        [&](Binder& bind) { bind.text(conversationId).text(beforeMessageId); },
                        [&](sqlite3_stmt* row) {
                            bound = Bound{sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1)};
                        });
    }
    return messagesBefore(conversationId, bound, count);
}

std::vector<Message> Store::messagesUpTo(const std::string& conversationId, int64_t timestamp, int count) const
{
    // The largest seq lets every message at exactly `timestamp` through. For example, timestamp
    // 1000 returns the messages stored at 1000 and those before it.
    return messagesBefore(conversationId, Bound{timestamp, std::numeric_limits<int64_t>::max()}, count);
}

std::vector<Message> Store::messagesBefore(const std::string& conversationId, std::optional<Bound> bound,
                                           int count) const
{
    std::vector<Message> result;
    if (count <= 0)
        return result;
    std::string sql = "SELECT " + kStoredMessageColumns + " FROM messages WHERE conversation = ?";
    if (bound)
        sql += " AND (timestamp < ? OR (timestamp = ? AND seq < ?))";
    sql += " ORDER BY timestamp DESC, seq DESC LIMIT ?";
    // Taken before the reader lock, so one mark applies to the whole page.
    const int64_t readMark = readMarkOf(conversationId);
    std::lock_guard lock(m_reader->mutex);
    m_reader->query(
        sql,
        [&](Binder& bind) {
            bind.text(conversationId);
            if (bound)
                bind.integer(bound->timestamp).integer(bound->timestamp).integer(bound->seq);
            bind.integer(count);
        },
        [&](sqlite3_stmt* row) {
            if (std::optional<Message> message = messageFromRow(row, readMark))
                result.push_back(std::move(*message));
        });
    // Rows come newest first and are reversed to oldest first. Rows whose bodies do not parse are
    // dropped, so a page can be shorter than `count`.
    std::reverse(result.begin(), result.end());
    return result;
}

std::unordered_set<std::string> Store::storedIds(const std::vector<std::string>& ids) const
{
    std::unordered_set<std::string> stored;
    std::lock_guard lock(m_reader->mutex);
    // Ids go in chunks of kIdsPerStatement: 1200 ids run as statements of 500, 500 and 200. An
    // empty list runs no statement, and duplicate ids end up in the set once.
    for (size_t start = 0; start < ids.size(); start += kIdsPerStatement) {
        const size_t count = std::min(kIdsPerStatement, ids.size() - start);
        m_reader->query(
            "SELECT id FROM messages WHERE id IN (" + parameterList(count) + ")",
            [&](Binder& bind) {
                for (size_t index = start; index < start + count; ++index)
                    bind.text(ids[index]);
            },
            [&stored](sqlite3_stmt* row) { stored.insert(textColumn(row, 0)); });
    }
    return stored;
}

long Store::unreadCount(const std::string& conversationId) const
{
    std::lock_guard lock(m_reader->mutex);
    return unreadCountLocked(conversationId);
}

// The caller must hold the reader mutex.
long Store::unreadCountLocked(const std::string& conversationId) const
{
    // Messages up to a read mark count read although their rows may not say
    // so yet: the index of unread messages, ordered by seq within a
    // conversation, counts those after it (the few that came since).
    if (const int64_t readMark = readMarkOf(conversationId); readMark > 0)
        return static_cast<long>(
            m_reader->count("SELECT COUNT(*) FROM messages WHERE conversation = ? AND is_read = 0 AND seq > ?",
                            [&](Binder& bind) { bind.text(conversationId).integer(readMark); }));
    // A negative stored counter is reported as 0.
    return static_cast<long>(std::max<int64_t>(
        0, m_reader->count("SELECT unread FROM conversations WHERE id = ?",
                           [&](Binder& bind) { bind.text(conversationId); })));
}

long Store::totalUnreadCount() const
{
    std::lock_guard lock(m_reader->mutex);
    std::vector<std::pair<std::string, int64_t>> kept;
    // All rows are gathered first, so the per-conversation recounts run only after this listing
    // statement has finished.
    m_reader->query("SELECT id, unread FROM conversations", [](Binder&) {}, [&kept](sqlite3_stmt* row) {
        kept.emplace_back(textColumn(row, 0), sqlite3_column_int64(row, 1));
    });
    long total = 0;
    for (const auto& [id, unread] : kept)
        total += readMarkOf(id) > 0 ? unreadCountLocked(id) : static_cast<long>(std::max<int64_t>(0, unread));
    return total;
}

std::vector<Message> Store::unfinishedSends() const
{
    std::vector<Message> result;
    std::lock_guard lock(m_reader->mutex);
    // The condition is written out, not bound, so that SQLite reads the few
    // rows of the index over them instead of every message.
    m_reader->query(std::string("SELECT ") + kStoredMessageColumns + " FROM messages WHERE " + kUnfinishedSendCondition
                        + " ORDER BY seq",
                    [](Binder&) {},
                    [&result](sqlite3_stmt* row) {
                        // A read mark of 0 means isRead comes from the row alone.
                        if (std::optional<Message> message = messageFromRow(row, 0))
                            result.push_back(std::move(*message));
                    });
    return result;
}

} // namespace chat
