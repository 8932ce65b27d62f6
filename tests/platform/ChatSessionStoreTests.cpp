#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/SessionStore.h"
#include "Chat/UnwrittenMessages.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "TestFolder.h"
#include "platform/StoredTextMessage.h"
#include "support/FullDisk.h"

// A session's messages on their way to its store: what a write could not
// keep waits, in order, is new only once however often it is delivered, and
// is written with its latest state once the store can write.
namespace {

using chat::Message;
using chat::MessageStatus;
using chat::MessageWrite;

std::vector<std::string> idsOf(const std::vector<Message>& messages)
{
    std::vector<std::string> ids;
    for (const Message& message : messages)
        ids.push_back(message.messageId);
    return ids;
}

std::vector<Message> received(const std::vector<std::string>& ids)
{
    std::vector<Message> messages;
    for (const std::string& id : ids)
        messages.push_back(storedTextMessage(id));
    return messages;
}

class ChatSessionStoreTest : public testing::Test {
protected:
    // What the store posted reaches this test's observers, not a later test's.
    ~ChatSessionStoreTest() override { fnd::RunLoop::main().drain(); }

    fnd::LogCapture quiet{[](const std::string&) {}};
    TestFolder folder;
    chat::SessionStore messages{folder.path() + "/chat/alice/messages.db"};
};

} // namespace

// A delivery the store cannot write is new for what is neither stored nor
// waiting nor repeated within it; delivered again, nothing of it is new twice.
TEST_F(ChatSessionStoreTest, AMessageDeliveredAgainIsNewOnceWhetherStoredOrWaiting)
{
    EXPECT_EQ(idsOf(*messages.receive(received({"a"})).first), std::vector<std::string>{"a"});
    {
        FullDisk full;
        auto [fresh, waits] = messages.receive(received({"a", "b", "b", "c"}));
        EXPECT_EQ(idsOf(*fresh), (std::vector<std::string>{"b", "c"}));
        EXPECT_TRUE(waits);
        EXPECT_EQ(idsOf(*messages.receive(received({"b", "c", "d"})).first), std::vector<std::string>{"d"});
        EXPECT_EQ(idsOf(messages.store()->messages("kefu", "", 10)), std::vector<std::string>{"a"});
    }
    auto [fresh, waits] = messages.receive(received({"c", "e"}));
    EXPECT_EQ(idsOf(*fresh), std::vector<std::string>{"e"});
    EXPECT_FALSE(waits);
    EXPECT_EQ(idsOf(messages.store()->messages("kefu", "", 10)), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// An own message written first when it was sent, then failed, then read: the
// store holds its last state, whichever of the writes the disk refused.
TEST_F(ChatSessionStoreTest, AnOwnMessageIsStoredWithItsLatestState)
{
    struct Case {
        const char* name;
        bool insertRefused;
        bool updateRefused;
    };
    const Case cases[] = {
        {"both refused", true, true},
        {"the insert refused", true, false},
        {"the update refused", false, true},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "own" + std::to_string(++number);
        Message message = storedTextMessage(id, "kefu", number, chat::MessageDirection::Send, MessageStatus::Delivering);
        {
            std::unique_ptr<FullDisk> full = c.insertRefused ? std::make_unique<FullDisk>() : nullptr;
            messages.keep(std::make_shared<const Message>(message), MessageWrite::Kind::Insert);
            EXPECT_EQ(messages.writeWaiting().waits, c.insertRefused);
        }
        message.status = MessageStatus::Failed;
        {
            std::unique_ptr<FullDisk> full = c.updateRefused ? std::make_unique<FullDisk>() : nullptr;
            messages.keep(std::make_shared<const Message>(message), MessageWrite::Kind::Update);
            EXPECT_TRUE(messages.writeWaiting().waits == c.updateRefused);
            EXPECT_EQ(messages.message(id)->status, MessageStatus::Failed) << "answered from memory";
        }
        EXPECT_FALSE(messages.writeWaiting().waits);
        ASSERT_TRUE(messages.store()->message(id));
        EXPECT_EQ(messages.store()->message(id)->status, MessageStatus::Failed);
    }
}

// A later state handed over while an earlier one was being written (the
// client writes on its own queue, the main thread hands over) waits as an
// update of the row the earlier write made, not as an insert that would be
// ignored.
TEST(ChatUnwrittenMessages, AStateThatCameDuringAWriteWaitsAsAnUpdate)
{
    chat::UnwrittenMessages unwritten;
    Message message = storedTextMessage("m", "kefu", 1, chat::MessageDirection::Send, MessageStatus::Delivering);
    unwritten.keep({MessageWrite::Kind::Insert, std::make_shared<const Message>(message)});
    const std::vector<MessageWrite> writing = unwritten.waiting();
    message.status = MessageStatus::Delivered;
    unwritten.keep({MessageWrite::Kind::Update, std::make_shared<const Message>(message)});
    unwritten.written(writing);

    const std::vector<MessageWrite> left = unwritten.waiting();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].kind, MessageWrite::Kind::Update);
    EXPECT_EQ(left[0].message->status, MessageStatus::Delivered);
}
