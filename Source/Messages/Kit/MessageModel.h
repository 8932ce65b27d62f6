#pragma once
#include <memory>
#include <optional>
#include <string>
#include "Chat/Message.h"
#include "Graphics/Image.h"
#include "Messages/Kit/Emotion.h"
#include "Messages/Kit/MessageLayout.h"

// How one message shows in the chat: the message, whether the user sent it,
// the sender's name and picture (an address, or a picture of the
// application's own), the picture shown when an image cannot be loaded, and
// the big emoticon it shows, when it is one. The chat screen fills these, and
// keeps the row's layout with it (MessageLayout::cached): a message is
// measured once, not again at every change of the table.
struct MessageModel {
    explicit MessageModel(chat::Message message)
        : message(std::move(message))
        , isSender(this->message.direction == chat::MessageDirection::Send)
    {
    }

    chat::Message message;
    bool isSender;
    std::string nickname;
    std::string avatarURL;
    gfx::ImagePtr avatarImage;
    std::string failImageName;
    std::optional<Emotion> bigEmotion;
    // The layout last made for the message, at its width; reset it when the
    // body or the emoticon changes.
    std::optional<MessageLayout> layout;
};
