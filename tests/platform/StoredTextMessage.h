#pragma once
#include <cstdint>
#include <string>
#include "support/TextMessage.h"

// A text message ("text <id>") as the store's tests keep it: received by "me"
// from `conversation`, or sent by "me" to it (then already read).
inline chat::Message storedTextMessage(const std::string& id, const std::string& conversation = "kefu",
                                       int64_t timestamp = 0,
                                       chat::MessageDirection direction = chat::MessageDirection::Receive,
                                       chat::MessageStatus status = chat::MessageStatus::Delivered)
{
    return textMessage(id, "text " + id, conversation, "me", timestamp, direction, status);
}
