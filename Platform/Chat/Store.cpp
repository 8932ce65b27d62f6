/*
 * Implements the message store over two SqliteConnections, a writer and a reader, each behind its
 * own mutex. Every write goes through writing(), which holds the writer's lock and compares the
 * writer's failure counter before and after. When either connection saw damage, it replaces the
 * file and reruns the write once. It then tells noteWrite(), so only the first failure of a run
 * posts kStoreWritesDidFail. Batched writes wrap their statements in BEGIN and COMMIT and roll
 * back on any failure. Marking a whole conversation read records a seq in m_readMarks first, then
 * writes the rows in batches on the store's serial queue.
 */
#include "Chat/Store.h"

#include <algorithm>
#include <functional>

#include "Chat/SqliteConnection.h"
#include "Chat/StoreFile.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"

namespace chat {

namespace {

std::string dumped(const fnd::Value& value)
{
    // -1 asks for compact output, and the replace error handler is chosen over one that makes the
    // dump fail.
    return value.dump(-1, ' ', false, fnd::Value::error_handler_t::replace);
}

// Rows a read mark writes in one transaction: a few milliseconds, so a write
// waiting for the connection meanwhile waits no longer than a frame.
constexpr int kReadMarkBatch = 1000;

// From any thread: the person hears of it on the main queue.
void tellWritesFailed()
{
    // Whatever thread the failure happened on, the post itself runs on the main run loop.
    fnd::RunLoop::main().postFromAnyThread(
        [] { fnd::NotificationCenter::defaultCenter().post(kStoreWritesDidFail); });
}

} // namespace

std::shared_ptr<Store> Store::open(const std::string& path, FailureNotice notice)
{
    auto writer = std::make_unique<SqliteConnection>();
    auto reader = std::make_unique<SqliteConnection>();
    switch (openStoreFile(path, *writer, *reader)) {
    case StoreFileOpening::Ready:
        // The constructor is private, so make_shared cannot reach it. The store must be owned by a
        // shared_ptr for writeReadMark's shared_from_this.
        return std::shared_ptr<Store>(new Store(path, std::move(writer), std::move(reader)));
    case StoreFileOpening::Unusable:
        if (notice == FailureNotice::Post)
            tellWritesFailed();
        return nullptr;
    // A file from a newer schema gives nullptr and posts no notice.
    case StoreFileOpening::Newer:
        return nullptr;
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

Store::Store(std::string path, std::unique_ptr<SqliteConnection> writer, std::unique_ptr<SqliteConnection> reader)
    : m_path(std::move(path))
    , m_writer(std::move(writer))
    , m_reader(std::move(reader))
    , m_queue(fnd::DispatchQueue::createSerial("chat store"))
{
}

Store::~Store() = default;

template <typename Write>
auto Store::writing(Write write) -> decltype(write())
{
    std::lock_guard lock(m_writer->mutex);
    // Taken under the lock, so only this write's statements can move the counter.
    uint64_t failuresBefore = m_writer->failures;
    auto result = write();
    // damaged is atomic, and a read on the reader may have set it since the last write, so both
    // connections are checked.
    if (m_writer->damaged || m_reader->damaged) {
        // Both locks are held, writer's first, so no read runs while the file is swapped.
        std::lock_guard readLock(m_reader->mutex);
        const bool replaced =
            replaceDamagedStoreFile(m_path, "SQLite found it damaged while in use", *m_writer, *m_reader);
        {
            // The marks name seqs of the file that is gone.
            std::lock_guard marks(m_readMarksMutex);
            m_readMarks.clear();
        }
        if (replaced) {
            // Taken again, so the rerun alone decides whether the write counts as written.
            failuresBefore = m_writer->failures;
            result = write();
        }
    }
    // When the replacement failed, the first run's failures stand and are reported.
    noteWrite(m_writer->failures == failuresBefore);
    return result;
}

void Store::noteWrite(bool written)
{
    // Only a change from succeeding to failing posts. Three failing writes in a row post once; a
    // success between them arms it again.
    if (!written && !m_writesFailing)
        tellWritesFailed();
    m_writesFailing = !written;
}


bool Store::insertLocked(const Message& message)
{
    // The conversation row comes first, with an empty ext, and is left as it is when it exists.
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
    // OR IGNORE skips an id stored already, which leaves changes() at 0, so a duplicate returns
    // false as a failure does.
    return ran && m_writer->changes() > 0;
}

bool Store::insertMessage(const Message& message)
{
    return writing([&] { return insertLocked(message); });
}

std::optional<std::vector<size_t>> Store::insertNewMessages(const std::vector<Message>& messages)
{
    return writing([&]() -> std::optional<std::vector<size_t>> {
        // insertLocked's false can mean a duplicate, so only the counter tells that a statement
        // failed.
        const uint64_t failuresBefore = m_writer->failures;
        if (!m_writer->execute("BEGIN"))
            return std::nullopt;
        std::vector<size_t> inserted;
        // Three messages with the second stored already give {0, 2}.
        for (size_t index = 0; index < messages.size(); ++index)
            if (insertLocked(messages[index]))
                inserted.push_back(index);
        // One message not written fails them all: the caller keeps the whole
        // delivery to write again, rather than lose the one.
        if (m_writer->failures != failuresBefore || !m_writer->execute("COMMIT")) {
            m_writer->rollBack();
            return std::nullopt;
        }
        return inserted;
    });
}

std::vector<Message> Store::insertMessages(const std::vector<Message>& messages)
{
    std::vector<Message> inserted;
    // nullopt becomes an empty list, so a failed transaction reads as nothing new.
    for (size_t index : insertNewMessages(messages).value_or(std::vector<size_t>{}))
        inserted.push_back(messages[index]);
    return inserted;
}

bool Store::updateLocked(const Message& message)
{
    // Only these columns change; the row keeps its seq, conversation, sender and direction.
    return m_writer->run("UPDATE messages SET status = ?, is_read = ?, timestamp = ?, body = ?, ext = ? WHERE id = ?",
                         [&](Binder& bind) {
                             bind.integer(static_cast<int>(message.status))
                                 .integer(message.isRead ? 1 : 0)
                                 .integer(message.timestamp)
                                 .text(dumped(storedBody(message.body)))
                                 .text(dumped(fnd::isObject(message.ext) ? message.ext : fnd::Value::object()))
                                 .text(message.messageId);
                         })
           && m_writer->changes() > 0;
}

bool Store::updateMessage(const Message& message)
{
    return writing([&] { return updateLocked(message); });
}

bool Store::writeMessages(const std::vector<MessageWrite>& writes)
{
    return writing([&] {
        const uint64_t failuresBefore = m_writer->failures;
        if (!m_writer->execute("BEGIN"))
            return false;
        // The results are not checked: a duplicate insert or an update of a deleted row changes
        // nothing without counting a failure, so only failing statements undo the batch.
        for (const MessageWrite& write : writes) {
            if (write.kind == MessageWrite::Kind::Insert)
                insertLocked(*write.message);
            else
                updateLocked(*write.message);
        }
        // A statement that failed (a full page, say) leaves the transaction
        // open: nothing of it is kept, so the writes stay the caller's to try again.
        if (m_writer->failures != failuresBefore || !m_writer->execute("COMMIT")) {
            m_writer->rollBack();
            return false;
        }
        return true;
    });
}

void Store::ensureConversation(const std::string& conversationId, ConversationType type, const fnd::Value& ext)
{
    // Asked at every opening of a chat: a conversation that exists needs no
    // write, so the opening never waits for the connection a read mark writes through.
    {
        std::lock_guard lock(m_reader->mutex);
        // The reader's lock is released before writing() takes the writer's, so the two are never
        // held in the other order.
        if (m_reader->count("SELECT COUNT(*) FROM conversations WHERE id = ?",
                            [&](Binder& bind) { bind.text(conversationId); }) > 0)
            return;
    }
    writing([&] {
        // OR IGNORE still covers a conversation made between the check and this write.
        return m_writer->run("INSERT OR IGNORE INTO conversations (id, type, ext) VALUES (?, ?, ?)", [&](Binder& bind) {
            bind.text(conversationId)
                .integer(static_cast<int>(type))
                .text(dumped(fnd::isObject(ext) ? ext : fnd::Value::object()));
        });
    });
}

bool Store::markMessageAsRead(const std::string& conversationId, const std::string& messageId)
{
    return writing([&] {
        // is_read = 0 makes changes() count only a message that went from unread to read, so one
        // read already returns false.
        return m_writer->run("UPDATE messages SET is_read = 1 WHERE conversation = ? AND id = ? AND is_read = 0",
                             [&](Binder& bind) { bind.text(conversationId).text(messageId); })
               && m_writer->changes() > 0;
    });
}

void Store::markMessagesAsRead(const std::string& conversationId, const std::vector<std::string>& messageIds)
{
    writing([&] {
        m_writer->execute("BEGIN");
        // n ids in chunks of kIdsPerStatement run ceil(n / kIdsPerStatement) statements, the last
        // with the rest. No ids run just BEGIN and COMMIT.
        for (size_t start = 0; start < messageIds.size(); start += kIdsPerStatement) {
            const size_t count = std::min(kIdsPerStatement, messageIds.size() - start);
            const std::string sql = "UPDATE messages SET is_read = 1 WHERE conversation = ? AND is_read = 0 AND id IN ("
                                    + parameterList(count) + ")";
            // The conversation is bound first, then each id of the chunk, matching the
            // placeholders' order.
            m_writer->run(sql, [&](Binder& bind) {
                bind.text(conversationId);
                for (size_t index = start; index < start + count; ++index)
                    bind.text(messageIds[index]);
            });
        }
        const bool committed = m_writer->execute("COMMIT");
        if (!committed)
            m_writer->rollBack();
        return committed;
    });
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
    // A new conversation starts at 0, and max keeps a larger earlier mark: marks at 40 then 25
    // leave 40.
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
    // Each pass updates at most kReadMarkBatch rows and releases the writer's lock, so other
    // writes get in between. 2,500 unread messages take passes of 1,000, 1,000 and 500, then one
    // that changes nothing and ends the loop.
    for (bool more = true; more;) {
        more = writing([&] {
            // A mark of a file since set aside names that file's seqs only.
            if (readMarkOf(conversationId) < lastSeq)
                return false;
            return m_writer->run(
                       "UPDATE messages SET is_read = 1 WHERE seq IN"
                       " (SELECT seq FROM messages WHERE conversation = ? AND is_read = 0 AND seq <= ? LIMIT ?)",
                       [&](Binder& bind) { bind.text(conversationId).integer(lastSeq).integer(kReadMarkBatch); })
                   && m_writer->changes() > 0;
        });
    }
    // A later mark of the same conversation reaches further and stays.
    std::lock_guard lock(m_readMarksMutex);
    // A mark moved past lastSeq stays: written up to 40 while a later call set 55, the entry keeps
    // 55 for its own task.
    if (auto found = m_readMarks.find(conversationId); found != m_readMarks.end() && found->second <= lastSeq)
        m_readMarks.erase(found);
}

void Store::waitForReadMarks()
{
    // A serial queue that is idle has run every read-mark task posted before.
    m_queue->waitUntilIdle();
}


bool Store::deleteMessage(const std::string& conversationId, const std::string& messageId)
{
    return writing([&] {
        return m_writer->run("DELETE FROM messages WHERE conversation = ? AND id = ?",
                             [&](Binder& bind) { bind.text(conversationId).text(messageId); })
               && m_writer->changes() > 0;
    });
}

void Store::deleteAllMessages(const std::string& conversationId)
{
    writing([&] {
        // run()'s result only feeds the failure notice; the caller gets nothing back.
        return m_writer->run("DELETE FROM messages WHERE conversation = ?",
                             [&](Binder& bind) { bind.text(conversationId); });
    });
}

bool Store::deleteConversation(const std::string& conversationId, bool deleteMessages)
{
    return writing([&] {
        // One transaction, so the conversation row and its messages go together.
        m_writer->execute("BEGIN");
        const bool removed = m_writer->run("DELETE FROM conversations WHERE id = ?",
                                           [&](Binder& bind) { bind.text(conversationId); })
                             && m_writer->changes() > 0;
        // With deleteMessages false, the conversation's message rows stay after its row is gone.
        if (deleteMessages)
            m_writer->run("DELETE FROM messages WHERE conversation = ?",
                          [&](Binder& bind) { bind.text(conversationId); });
        if (!m_writer->execute("COMMIT")) {
            m_writer->rollBack();
            return false;
        }
        // False when no conversation had the id, even though its messages may have been deleted.
        return removed;
    });
}

} // namespace chat
