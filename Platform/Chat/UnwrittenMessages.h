#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include "Chat/Message.h"

namespace chat {

// A session's own messages whose latest state is still on its way to the
// store: the client writes them on its own queue, so that a message of
// megabytes costs the main thread nothing, and answers for them from here
// until the store has them. Any thread.
class UnwrittenMessages {
public:
    // `message` is this message's latest state from now on.
    void keep(const std::shared_ptr<const Message>& message);
    // The store holds `message` now: it is forgotten here, unless a later
    // state of the same message is on its way after it.
    void written(const std::shared_ptr<const Message>& message);
    // The latest state of that message, if it is still on its way; nullptr otherwise.
    std::shared_ptr<const Message> find(const std::string& messageId) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const Message>> m_messages;
};

} // namespace chat
