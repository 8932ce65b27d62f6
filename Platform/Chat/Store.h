#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "Chat/Conversation.h"
#include "Chat/Message.h"


// One account's messages and conversations in an SQLite database.
//
// Writes go through one connection and reads through another, each behind a
// mutex of its own, so any thread may read while another writes: the
// database runs in write-ahead-log mode, where a reader sees the last
// committed state and never waits for a writer. A committed write survives
// the process being killed at any moment (the log is replayed on the next
// open). The schema carries a version (SQLite's user_version) so that a later
// layout can migrate the file in place.
namespace chat {

struct SqliteConnection;

class Store {
public:
    static constexpr int kSchemaVersion = 1;

    // Opens (creating or migrating) the database at `path`; nullptr with a log
    // line when it cannot be opened or was written by a newer schema.
    static std::shared_ptr<Store> open(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& path() const { return m_path; }
    int schemaVersion() const;

    // Writes. A message goes into its conversation, made if absent; one whose
    // id is stored already is left alone (false).
    bool insertMessage(const Message& message);
    // In one transaction; returns the messages that were new.
    std::vector<Message> insertMessages(const std::vector<Message>& messages);
    bool updateMessage(const Message& message);
    // Made if absent (an empty conversation stays until deleted); its type
    // and extension are kept if it exists.
    void ensureConversation(const std::string& conversationId, ConversationType type, const fnd::Value& ext);
    // Marks Failed every message of this client's own still Pending or
    // Delivering: called as a session opens, when nothing of an earlier one
    // is on its way any more (its process was killed mid-send, or it was
    // closed), so each such message offers a resend instead of a spinner
    // for ever. Returns how many changed.
    long failUnfinishedSends();
    bool markMessageAsRead(const std::string& conversationId, const std::string& messageId);
    // In one transaction, however many.
    void markMessagesAsRead(const std::string& conversationId, const std::vector<std::string>& messageIds);
    void markAllMessagesAsRead(const std::string& conversationId);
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
    long unreadCount(const std::string& conversationId) const;
    long totalUnreadCount() const;

private:
    Store(std::string path, std::unique_ptr<SqliteConnection> writer, std::unique_ptr<SqliteConnection> reader);
    bool insertLocked(const Message& message);

    std::string m_path;
    std::unique_ptr<SqliteConnection> m_writer;
    std::unique_ptr<SqliteConnection> m_reader;
};

} // namespace chat
