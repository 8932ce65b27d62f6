#pragma once
#include <vector>
#include "Chat/Message.h"

namespace chat {

// What the messaging client tells the screens, always on the main queue. A
// listener is held weakly, so it is gone from the client's list once its
// owner has let it go; every method has an empty default.
class ChatListener {
public:
    virtual ~ChatListener() = default;
    // Messages the service delivered, already in the store.
    virtual void messagesDidReceive(const std::vector<Message>&) {}
    // A message being sent moved on (delivered or failed); the store holds it.
    virtual void messageStatusDidChange(const Message&) {}
    // The groups the user belongs to changed.
    virtual void groupListDidUpdate() {}
};

} // namespace chat
