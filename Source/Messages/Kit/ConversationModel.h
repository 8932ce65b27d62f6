#pragma once
#include <string>
#include "Chat/Conversation.h"

// How a conversation shows in the list: the conversation, a title (its id
// until told otherwise), a picture address (none until told) and the name of
// the kit's picture for it (one user, or a group for any other type).
struct ConversationModel {
    explicit ConversationModel(chat::Conversation conversation)
        : conversation(std::move(conversation))
        , title(this->conversation.conversationId)
        , avatarImageName(this->conversation.type == chat::ConversationType::Chat ? "user_single" : "user_group")
    {
    }

    chat::Conversation conversation;
    std::string title;
    std::string avatarURL;
    std::string avatarImageName;
};
