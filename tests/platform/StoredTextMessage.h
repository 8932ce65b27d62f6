#pragma once
#include <cstdint>
#include <string>
#include "Chat/Message.h"

// A text message ("text <id>") as the store's tests keep it: received by "me"
// from `conversation`, or sent by "me" to it (then already read).
inline chat::Message storedTextMessage(const std::string& id, const std::string& conversation = "kefu",
                                       int64_t timestamp = 0,
                                       chat::MessageDirection direction = chat::MessageDirection::Receive,
                                       chat::MessageStatus status = chat::MessageStatus::Delivered)
{
    chat::Message message;
    message.messageId = id;
    message.conversationId = conversation;
    message.from = direction == chat::MessageDirection::Receive ? conversation : "me";
    message.to = direction == chat::MessageDirection::Receive ? "me" : conversation;
    message.direction = direction;
    message.status = status;
    message.isRead = direction == chat::MessageDirection::Send;
    message.timestamp = timestamp;
    message.body = chat::MessageBody::makeText("text " + id);
    return message;
}
