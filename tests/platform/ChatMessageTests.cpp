/*
 * Checks how a chat message converts to and from the service's wire form. chat::wireForm builds
 * the outgoing form, and chat::receivedMessage parses an incoming value for the signed-in account
 * ("alice"). Parsing sets the conversation and direction, and returns an empty optional for values
 * it cannot read. makeMessageId is also drawn many times to check that its ids are distinct.
 */
#include <gtest/gtest.h>
#include <set>

#include "Chat/Message.h"
#include "Foundation/Log.h"

TEST(ChatMessage, WireFormLeavesTheLocalPathAndStateBehind)
{
    chat::Message message;
    message.messageId = "id1";
    message.from = "alice";
    message.to = "kefu";
    // Setting Failed and a local picture path here means the test can show that both are left out
    // of the wire form, while remoteURL goes out as "url".
    message.status = chat::MessageStatus::Failed;
    message.body = chat::MessageBody::makeImage("/data/Library/Chat/alice/pictures/id1.jpg", 10, 20);
    message.body.remoteURL = "http://svc/p.jpg";
    const fnd::Value wire = chat::wireForm(message);
    EXPECT_TRUE(fnd::at(wire, "body", "localPath").is_null());
    EXPECT_TRUE(fnd::at(wire, "status").is_null());
    EXPECT_EQ(fnd::displayText(fnd::at(wire, "body", "url")), "http://svc/p.jpg");
}

// A remote value never becomes a file path of this device.
TEST(ChatMessage, ReceivedBodyNeverTakesALocalPathFromTheService)
{
    const fnd::Value wire{{"id", "x"}, {"from", "kefu"}, {"to", "alice"}, {"chatType", 0}, {"timestamp", 5},
                          {"body", {{"type", 2}, {"url", "http://svc/p.jpg"}, {"localPath", "/etc/passwd"}}}};
    std::optional<chat::Message> message = chat::receivedMessage(wire, "alice");
    ASSERT_TRUE(message.has_value());
    // The service's "localPath" is dropped, so the received body's path stays empty even though
    // the wire value supplies one.
    EXPECT_EQ(message->body.localPath, "");
    EXPECT_EQ(message->body.remoteURL, "http://svc/p.jpg");
}

TEST(ChatMessage, ConversationAndDirectionFollowTheSender)
{
    struct Case { const char* name; const char* from; const char* to; int chatType; const char* conversation;
                  chat::MessageDirection direction; };
    // Compared with the signed-in "alice", the first case is Receive in "kefu". The second is
    // Send, with the conversation taken from "to". The group case (chatType 1) uses the group id
    // in "to".
    const Case cases[] = {
        {"partner to me", "kefu", "alice", 0, "kefu", chat::MessageDirection::Receive},
        {"me from another device", "alice", "kefu", 0, "kefu", chat::MessageDirection::Send},
        {"group", "bob", "group7", 1, "group7", chat::MessageDirection::Receive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fnd::Value wire{{"id", "x"}, {"from", c.from}, {"to", c.to}, {"chatType", c.chatType},
                              {"body", {{"type", 1}, {"text", "t"}}}};
        std::optional<chat::Message> message = chat::receivedMessage(wire, "alice");
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->conversationId, c.conversation);
        EXPECT_EQ(message->direction, c.direction);
    }
}

TEST(ChatMessage, UnreadableMessagesAreRefused)
{
    // Swallows the log lines that the refusals produce.
    fnd::LogCapture quiet([](const std::string&) { });
    // These are a null value, an array, no "id", no "from", body type 0, a body that is a string,
    // and chatType 7.
    const fnd::Value cases[] = {
        fnd::Value(),
        fnd::Value::array(),
        {{"from", "kefu"}, {"body", {{"type", 1}}}},
        {{"id", "x"}, {"body", {{"type", 1}}}},
        {{"id", "x"}, {"from", "kefu"}, {"body", {{"type", 0}}}},
        {{"id", "x"}, {"from", "kefu"}, {"body", "text"}},
        {{"id", "x"}, {"from", "kefu"}, {"chatType", 7}, {"body", {{"type", 1}}}},
    };
    for (const fnd::Value& wire : cases) {
        // The dump shows which input was wrongly accepted.
        SCOPED_TRACE(wire.dump());
        EXPECT_FALSE(chat::receivedMessage(wire, "alice").has_value());
    }
}

TEST(ChatMessage, IdsDoNotRepeat)
{
    std::set<std::string> ids;
    for (int index = 0; index < 10000; ++index)
        ids.insert(chat::makeMessageId());
    // The set collapses duplicates, so any repeated id leaves fewer than 10000 entries.
    EXPECT_EQ(ids.size(), 10000u);
}
