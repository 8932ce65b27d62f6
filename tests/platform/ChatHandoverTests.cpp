#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "ChatMessagingTest.h"
#include "Chat/Store.h"
#include "Foundation/Paths.h"

// How the client hands its work to the main thread: a delivery as one batch
// that every listener shares, and the sends an earlier session left
// unfinished looked for on the client's own queue.
namespace {

using chat::Message;

long sendsAsked(const ChatHub& hub)
{
    return static_cast<long>(std::count(hub.actions().begin(), hub.actions().end(), "send"));
}

} // namespace

// Every listener is handed the very batch the client stored, not a copy of
// its messages, in the service's order.
TEST_F(ChatMessagingTest, ADeliveryReachesEveryListenerAsOneSharedBatch)
{
    auto second = std::make_shared<RecordingListener>();
    client.addListener(second);
    for (int index = 0; index < 100; ++index)
        hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", std::to_string(index)}});
    drain();

    ASSERT_EQ(listener->batches.size(), 1u);
    ASSERT_EQ(second->batches.size(), 1u);
    EXPECT_EQ(listener->batches.front().get(), second->batches.front().get()) << "the listeners got copies";
    const std::vector<Message>& batch = *listener->batches.front();
    ASSERT_EQ(batch.size(), 100u);
    EXPECT_EQ(batch.front().body.text, "0");
    EXPECT_EQ(batch.back().body.text, "99");
}

// At log-in the store is asked for unfinished sends on the client's queue,
// not inside log-in: a send left in the store after log-in returned, before
// the queue ran, is found, and once the queue has run it goes again, once.
TEST_F(ChatMessagingTest, SendsLeftUnfinishedAreLookedForOnTheClientsQueueAndSentOnce)
{
    fnd::LogCapture quiet([](const std::string&) { });
    ASSERT_TRUE(client.logout(false).ok());
    Message left = client.makeMessage(kPartner, chat::ConversationType::Chat, chat::MessageBody::makeText("在吗"));
    left.from = "alice";
    left.status = chat::MessageStatus::Delivering;
    const long sendsBefore = sendsAsked(*hub);

    std::vector<std::function<void()>> held;
    {
        HeldBackgroundTasks holding(held);
        ASSERT_TRUE(client.login("alice", "secret").ok());
        drain();
        std::shared_ptr<chat::Store> store = chat::Store::open(fnd::Paths::chat() + "/alice/messages.db");
        ASSERT_TRUE(store && store->insertMessage(left));
    }
    ASSERT_FALSE(held.empty());
    for (const std::function<void()>& task : held)
        task();
    drain();
    drain();

    EXPECT_EQ(sendsAsked(*hub), sendsBefore + 1) << "the unfinished sends were looked for inside log-in";
    const std::optional<Message> stored = client.message(left.messageId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, chat::MessageStatus::Delivered);
}
