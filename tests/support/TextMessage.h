#pragma once
#include <cstdint>
#include <string>
#include "Chat/Message.h"

// A delivered text message in the conversation of `account` with `partner`:
// received from the partner, or sent by the account (then already read).
inline chat::Message textMessage(const std::string& id, const std::string& text, const std::string& partner,
                                 const std::string& account, int64_t timestamp,
                                 chat::MessageDirection direction = chat::MessageDirection::Receive,
                                 chat::MessageStatus status = chat::MessageStatus::Delivered)
{
    const bool received = direction == chat::MessageDirection::Receive;
    chat::Message message;
    message.messageId = id;
    message.conversationId = partner;
    message.from = received ? partner : account;
    message.to = received ? account : partner;
    message.direction = direction;
    message.status = status;
    message.isRead = !received;
    message.timestamp = timestamp;
    message.body = chat::MessageBody::makeText(text);
    return message;
}
