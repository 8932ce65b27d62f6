#pragma once
#include <optional>
#include <string>
#include "Chat/Message.h"
#include "Foundation/Value.h"

namespace chat {

// A conversation as the store holds it at the moment it was read: the partner
// (one-to-one) or the group's or room's id, its type, its extension (a
// group's "subject"), its newest message and how many received messages are
// unread. A copy: reading it again gives the newer state.
struct Conversation {
    std::string conversationId;
    ConversationType type = ConversationType::Chat;
    fnd::Value ext = fnd::Value::object();
    std::optional<Message> latestMessage;
    long unreadMessagesCount = 0;
};

} // namespace chat
