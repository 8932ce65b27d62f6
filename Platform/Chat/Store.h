#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>
#include "Chat/Conversation.h"
#include "Chat/Message.h"

namespace fnd {
class DispatchQueue;
}


// One account's messages and conversations in an SQLite database.
//
// Writes go through one connection and reads through another, each behind a
// mutex of its own, so any thread may read while another writes: the
// database runs in write-ahead-log mode, where a reader sees the last
// committed state and never waits for a writer. A committed write survives
// the process being killed at any moment (the log is replayed on the next
// open). The schema carries a version (SQLite's user_version) so that a later
// layout can migrate the file in place. A damaged file is set aside for a
// fresh one, at the opening or when a statement finds it later (StoreFile.h),
// so damage never stops messages being kept.
//
// Marking a whole conversation read is the one write that can touch a great
// many rows; it counts at once and writes them on the store's own queue in
// bounded batches (see markAllMessagesAsRead).
namespace chat {

struct SqliteConnection;

// Posted through the default notification centre, on the main queue, when a
// run of failed writes begins: a write that failed (a full disk, a read-only
// folder) after the last one succeeded or since the store opened, or a store
// that could not be opened or made at all. Nothing is posted again for the
// same store until one of its writes has succeeded. No object, no userInfo.
inline constexpr const char* kStoreWritesDidFail = "ChatStoreWritesDidFail";

// One message's write, as the client hands its messages over: a new row
// (left alone when its id is stored already), or a stored row's new state.
struct MessageWrite {
    enum class Kind { Insert, Update };
    Kind kind = Kind::Insert;
    std::shared_ptr<const Message> message;
};

class Store : public std::enable_shared_from_this<Store> {
public:
    // Version 2: a message's seq is never reused, so a read mark covers only
    // messages stored before it. Version 3: a conversation keeps its unread
    // count, and the unfinished sends have an index.
    static constexpr int kSchemaVersion = 3;

    // Whether a store that cannot be opened posts kStoreWritesDidFail: the
    // client's later tries to open one it could not open at log-in say nothing
    // more, as the person was told once already.
    enum class FailureNotice { Post, None };

    // Opens (creating or migrating) the database at `path`, setting a damaged
    // file aside for a fresh one (StoreFile.h); nullptr with a log line when
    // no database can be opened there (kStoreWritesDidFail is posted, as
    // `notice` says) or the file was written by a newer schema.
    static std::shared_ptr<Store> open(const std::string& path, FailureNotice notice = FailureNotice::Post);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& path() const { return m_path; }
    int schemaVersion() const;

    // Writes. A message goes into its conversation, made if absent; one whose
    // id is stored already is left alone (false). A write that fails is
    // logged, and the first of a run posts kStoreWritesDidFail.
    bool insertMessage(const Message& message);
    // In one transaction: the positions in `messages` of those that were new,
    // or nullopt when the transaction failed and none was written.
    std::optional<std::vector<size_t>> insertNewMessages(const std::vector<Message>& messages);
    // The same, returning the messages that were new (none when it failed).
    std::vector<Message> insertMessages(const std::vector<Message>& messages);
    bool updateMessage(const Message& message);
    // In one transaction, in their order: all of them, or none when one fails
    // (false). An update of a row that is not stored (deleted meanwhile) does nothing.
    bool writeMessages(const std::vector<MessageWrite>& writes);
    // Made if absent (an empty conversation stays until deleted); its type
    // and extension are kept if it exists.
    void ensureConversation(const std::string& conversationId, ConversationType type, const fnd::Value& ext);
    bool markMessageAsRead(const std::string& conversationId, const std::string& messageId);
    // In one transaction, however many.
    void markMessagesAsRead(const std::string& conversationId, const std::vector<std::string>& messageIds);
    // Read marks, in two steps so that the caller chooses when the rows are
    // written. markAllMessagesAsRead: every message of the conversation stored
    // so far counts read from now on, for every read from the store (a cheap
    // note, kept in memory); returns the mark, 0 when nothing is stored.
    // writeReadMark: writes the mark's rows on the store's own queue, a batch
    // at a time, so neither the caller nor a write waiting for the connection
    // stalls on a conversation of 100,000 unread messages; returns at once. A
    // crash before the rows are written leaves those messages unread, never lost.
    int64_t markAllMessagesAsRead(const std::string& conversationId);
    void writeReadMark(const std::string& conversationId, int64_t lastSeq);
    // Blocks until the rows of the marks written so far are in the store.
    void waitForReadMarks();
    bool deleteMessage(const std::string& conversationId, const std::string& messageId);
    void deleteAllMessages(const std::string& conversationId);
    bool deleteConversation(const std::string& conversationId, bool deleteMessages);

    // Reads, from any thread.
    std::vector<Conversation> conversations() const;
    std::optional<Conversation> conversation(const std::string& conversationId) const;
    std::optional<Message> message(const std::string& messageId) const;
    // Up to `count` messages older than `beforeMessageId` (the newest when it
    // is empty or not stored), oldest first.
    std::vector<Message> messages(const std::string& conversationId, const std::string& beforeMessageId,
                                  int count) const;
    // Up to `count` messages of the conversation stamped at or before
    // `timestamp`, oldest first: those before a message the store does not
    // hold yet, which comes after every stored one of its time.
    std::vector<Message> messagesUpTo(const std::string& conversationId, int64_t timestamp, int count) const;
    // Those of `ids` that are stored.
    std::unordered_set<std::string> storedIds(const std::vector<std::string>& ids) const;
    long unreadCount(const std::string& conversationId) const;
    long totalUnreadCount() const;
    // This client's own messages still Pending or Delivering, oldest first.
    // As a session opens nothing of an earlier one is on its way any more
    // (its process was killed mid-send, or it was closed), so the client
    // sends these again instead of leaving a spinner for ever.
    std::vector<Message> unfinishedSends() const;

private:
    Store(std::string path, std::unique_ptr<SqliteConnection> writer, std::unique_ptr<SqliteConnection> reader);
    // Runs `write` under the writer's lock and returns what it returns. When
    // a statement has found the file damaged (this write's, or a read's since
    // the last write), the file is set aside, a fresh one takes its place and
    // `write` runs once more there, so keeping goes on.
    template <typename Write>
    auto writing(Write write) -> decltype(write());
    // After each write, under the writer's lock: the first failure of a run is told.
    void noteWrite(bool written);
    bool insertLocked(const Message& message);
    bool updateLocked(const Message& message);
    // Where a read of older messages starts: before this time, or at it before this seq.
    struct Bound {
        int64_t timestamp = 0;
        int64_t seq = 0;
    };
    std::vector<Message> messagesBefore(const std::string& conversationId, std::optional<Bound> bound,
                                        int count) const;
    // Writes the rows of a read mark, then forgets the mark (on the store's queue).
    void writeReadMarkRows(const std::string& conversationId, int64_t lastSeq);
    // The newest message (by seq) of the conversation that counts read
    // although its row may not say so yet; 0 when there is none.
    int64_t readMarkOf(const std::string& conversationId) const;
    // The conversation's unread messages: its kept count, or while a read
    // mark's rows are still being written, the unread ones stored after it.
    long unreadCountLocked(const std::string& conversationId) const;

    std::string m_path;
    std::unique_ptr<SqliteConnection> m_writer;
    std::unique_ptr<SqliteConnection> m_reader;
    bool m_writesFailing = false; // guarded by the writer's mutex
    mutable std::mutex m_readMarksMutex;
    std::map<std::string, int64_t> m_readMarks; // conversation -> last seq marked read, rows pending
    std::shared_ptr<fnd::DispatchQueue> m_queue;
};

} // namespace chat
