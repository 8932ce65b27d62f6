#pragma once
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "Chat/Message.h"
#include "Chat/Store.h"

namespace chat {

// A session's messages whose latest state the store does not hold yet, in
// the order they came: those on their way to it (the client writes on its
// own queue, so that a message of megabytes costs the main thread nothing)
// and those a write could not keep (a full disk, a read-only folder), which
// wait here to be written again. The client answers for them from here until
// the store has them. Any thread.
class UnwrittenMessages {
public:
    // `write` is this message's latest state from now on. A message still
    // waiting keeps its place, and stays an insert when its row was never made.
    void keep(const MessageWrite& write);
    // What waits, oldest first.
    std::vector<MessageWrite> waiting() const;
    // The store holds these states now: each is forgotten here, unless a
    // later state of the same message came after it (which then waits as an
    // update of the row made).
    void written(const std::vector<MessageWrite>& writes);
    // The latest state of that message while it waits; nullptr otherwise.
    std::shared_ptr<const Message> find(const std::string& messageId) const;
    // The messages of the conversation waiting to be written, oldest first.
    std::vector<MessageWrite> ofConversation(const std::string& conversationId) const;
    // Those of the conversation (all of them when `messageIds` is empty) count
    // read from now on, as the store's rows do once they are written. On the
    // client's queue, where the writes are made.
    void markRead(const std::string& conversationId, const std::unordered_set<std::string>& messageIds);
    bool empty() const;

private:
    using Entries = std::list<MessageWrite>;

    mutable std::mutex m_mutex;
    Entries m_entries;
    std::unordered_map<std::string, Entries::iterator> m_byId;
};

} // namespace chat
