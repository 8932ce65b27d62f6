#pragma once
#include <memory>
#include <vector>
#include "Chat/Message.h"

namespace chat {

// One delivery's messages, made once and shared by the client and every
// listener: a listener keeps what it needs by holding the batch (or pointers
// into it made with the batch as owner), never by copying messages.
using MessageBatch = std::shared_ptr<const std::vector<Message>>;

// What the messaging client tells the screens, always on the main queue. A
// listener is held weakly, so it is gone from the client's list once its
// owner has let it go; every method has an empty default.
class ChatListener {
public:
    virtual ~ChatListener() = default;
    // Messages the service delivered, kept by the client (in the store, or
    // in memory until the store can write them); never empty.
    virtual void messagesDidReceive(const MessageBatch&) {}
    // A message being sent moved on: delivered or failed, or on its way again
    // when the client sends by itself what failed for want of a log-in.
    virtual void messageStatusDidChange(const Message&) {}
    // The groups the user belongs to changed.
    virtual void groupListDidUpdate() {}
};

} // namespace chat
