#pragma once
#include <memory>
#include <optional>
#include <string>
#include "Chat/Message.h"
#include "Graphics/Image.h"
#include "Messages/Kit/Emotion.h"

// How one message shows in the chat: the message, whether the user sent it,
// the sender's name and picture (an address, or a picture of the
// application's own), the picture shown when an image cannot be loaded, and
// the big emoticon it shows, when it is one. The chat screen fills these.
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
};
