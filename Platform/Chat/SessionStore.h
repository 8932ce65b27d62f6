#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>
#include "Chat/ChatListener.h"
#include "Chat/Conversation.h"
#include "Chat/Message.h"
#include "Chat/Store.h"
#include "Chat/UnwrittenMessages.h"

namespace chat {

// One session's messages on their way to its store (Store.h) and in it.
// What the session writes goes after what waits unwritten, so the store keeps
// messages in the order they came; what a write could not keep (a full disk,
// a read-only folder, no store at all) waits in memory, where the reads below
// find it, until a later write or writeWaiting() gets it into the store. A
// store that could not be opened is opened by writeWaiting() once it can be.
//
// Threads: the writes run on the client's serial queue, the reads on any
// thread; keep() is the main thread's hand-over of a message to write.
class SessionStore {
public:
    // Opens the store at `path` (the person is told when it cannot be opened).
    explicit SessionStore(std::string path);

    // The store, nullptr while none could be opened. Any thread.
    std::shared_ptr<Store> store() const;

    // `message` is the latest state of one of the session's own, to write.
    void keep(std::shared_ptr<const Message> message, MessageWrite::Kind kind);
    struct Writing {
        bool waits = false;  // something is still to be written, or there is no store yet
        bool opened = false; // the store opened in this call, after none could be
    };
    // Writes what waits, opening the store first when there is none. Client's queue.
    Writing writeWaiting();
    // A delivery's messages: those that are new (not stored, not waiting, not
    // repeated within it), written after what waits, or when that cannot be
    // done, waiting with it. Returns the new ones and whether anything waits.
    // Client's queue.
    std::pair<MessageBatch, bool> receive(std::vector<Message> delivered);
    // Whether writeWaiting() has something to do: messages wait, or there is no store yet.
    bool waits() const;
    // As Store::markMessagesAsRead, for the waiting messages too (all of the
    // conversation's when `messageIds` is empty). Client's queue.
    void markRead(const std::string& conversationId, const std::vector<std::string>& messageIds);

    // Reads that answer for what waits as if it were stored: a waiting
    // message comes after the stored ones of its time, as it will be written.
    // Any thread.
    std::optional<Message> message(const std::string& messageId) const;
    std::vector<Message> messages(const std::string& conversationId, const std::string& beforeMessageId,
                                  int count) const;
    // The conversations, each with its newest message and unread count, and
    // those only waiting messages have made.
    std::vector<Conversation> conversations() const;
    long totalUnreadCount() const;

private:
    // Writes what waits to `store`; false when the write failed.
    bool writeWaitingTo(Store& store);

    std::string m_path;
    mutable std::mutex m_storeMutex;
    std::shared_ptr<Store> m_store; // guarded by m_storeMutex
    UnwrittenMessages m_unwritten;
};

} // namespace chat
