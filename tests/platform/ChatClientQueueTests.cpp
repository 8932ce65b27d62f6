#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "ChatMessagingTest.h"
#include "Foundation/Paths.h"

using chat::Message;
using chat::MessageStatus;

// What a message of megabytes makes long never runs on the main thread: a
// message being sent is written, and made into its wire form, by tasks of
// the client's own queue (the client answers for it from memory meanwhile,
// and it goes out only once stored), and so is a delivery's read mark. While
// the background's tasks are held back, the main loop runs all of its own
// work and the file does not change.
TEST_F(ChatMessagingTest, SendingAndMarkingADeliveryReadWriteOnTheClientsQueueNotTheMainThread)
{
    const std::string incoming = hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", "在吗"}});
    drain();
    const std::string database = fnd::Paths::chat() + "/alice/messages.db";
    auto rows = [&database](const std::string& where) {
        return sqlCount(database, "SELECT COUNT(*) FROM messages WHERE " + where);
    };
    std::vector<std::function<void()>> held;
    auto runHeld = [&held, this] {
        for (int turn = 0; turn < 10 && !held.empty(); ++turn) {
            std::vector<std::function<void()>> tasks;
            tasks.swap(held);
            for (const std::function<void()>& task : tasks)
                task();
            drain();
        }
    };
    HeldBackgroundTasks holding(held);

    const Message sent = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat,
                                                               chat::MessageBody::makeText("我在")));
    client.markMessagesAsRead(kPartner, {incoming});
    drain();
    EXPECT_EQ(client.message(sent.messageId).value_or(Message{}).status, MessageStatus::Delivering);
    EXPECT_EQ(rows("id = '" + sent.messageId + "'"), 0) << "the message was written on the main thread";
    EXPECT_EQ(rows("id = '" + incoming + "' AND is_read = 0"), 1) << "the read mark was written on the main thread";
    EXPECT_TRUE(hub->messagesTo(kPartner).empty()) << "the message went out before it was stored";

    runHeld();
    EXPECT_EQ(hub->messagesTo(kPartner).size(), 1u);
    EXPECT_EQ(rows("id = '" + sent.messageId + "' AND status = 2"), 1) << "not stored as delivered";
    EXPECT_EQ(rows("id = '" + incoming + "' AND is_read = 0"), 0);
    EXPECT_EQ(client.message(sent.messageId).value_or(Message{}).status, MessageStatus::Delivered);
}
