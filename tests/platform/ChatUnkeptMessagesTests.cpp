#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/Store.h"
#include "ChatRelaunchTest.h"
#include "Foundation/Paths.h"
#include "support/FullDisk.h"
#include "support/SmallFileSystem.h"
#include "support/TextMessage.h"

// The messaging client when its store cannot write (the file-size limit, a
// full file system, a read-only one, no store at all): what arrives is
// shown, what the person sends goes, and both are read back from memory in
// their place among the stored messages until the store can write, when
// they are written once, in the order they came.
namespace {

using chat::Message;
using chat::MessageStatus;

constexpr size_t kSmallFileSystemBytes = 512 * 1024;

// Alice's folder of the chat store, as the client names it.
std::string accountFolder() { return fnd::Paths::chat() + "/alice"; }
std::string database() { return accountFolder() + "/messages.db"; }

class ChatUnkeptMessagesTest : public ChatRelaunchTest {
protected:
    int64_t now() const { return static_cast<int64_t>(clock->now() * 1000); }
    // The partner's text, stamped now, delivered and announced.
    std::string partnerSays(const std::string& text)
    {
        hub->setNow(now());
        const std::string id = hub->sendAs(kPartner, "alice", fnd::Value{{"type", 1}, {"text", text}});
        fnd::RunLoop::main().drain();
        return id;
    }
    bool announced(const std::string& id) const
    {
        return std::any_of(listener->received.begin(), listener->received.end(),
                           [&id](const Message& message) { return message.messageId == id; });
    }
    // The conversation as the database file holds it, read by a store of the test's own.
    std::vector<Message> storedMessages() const
    {
        std::shared_ptr<chat::Store> store = chat::Store::open(database(), chat::Store::FailureNotice::None);
        return store ? store->messages(kPartner, "", 100) : std::vector<Message>{};
    }

    struct Blocker {
        const char* name;
        // Keeps the store from opening; returns what lets it open again, or
        // nullptr when that cannot be done here.
        std::function<std::function<void()>()> block;
    };
    // An earlier session keeps a message and leaves a send unfinished; the
    // client is launched again with the store blocked, then unblocked.
    void expectOpenedOnceItCan(const Blocker& blocker)
    {
        relaunch();
        ASSERT_TRUE(client->login("alice", "secret").ok());
        const std::string earlier = partnerSays("上次的消息");
        client.reset();
        fnd::RunLoop::main().drain();
        const Message unfinished = textMessage(chat::makeMessageId(), "没发完的", kPartner, "alice", now(),
                                               chat::MessageDirection::Send, MessageStatus::Delivering);
        ASSERT_TRUE(chat::Store::open(database())->insertMessage(unfinished));

        std::function<void()> unblock = blocker.block();
        ASSERT_TRUE(unblock) << "the store could not be blocked";
        relaunch();
        ASSERT_TRUE(client->login("alice", "secret").ok());
        const std::string arrived = partnerSays("打不开时到的");
        const Message sent = sendText("打不开时发的");
        EXPECT_TRUE(announced(arrived));
        EXPECT_EQ(statusOf(sent), MessageStatus::Delivered);
        EXPECT_EQ(historyIds(), (std::vector<std::string>{arrived, sent.messageId}));
        clock->advance(30);
        EXPECT_LE(sqlCount(database(), "SELECT COUNT(*) FROM messages"), 2) << "written while blocked";

        unblock();
        clock->advance(10);
        EXPECT_EQ(historyIds(), (std::vector<std::string>{earlier, unfinished.messageId, arrived, sent.messageId}));
        EXPECT_EQ(idsOf(storedMessages()), historyIds()) << "not all written";
        EXPECT_EQ(statusOf(unfinished), MessageStatus::Delivered);
        const std::vector<std::string> kept = keptIds();
        EXPECT_EQ(std::count(kept.begin(), kept.end(), unfinished.messageId), 1);
        client.reset();
        fnd::RunLoop::main().drain();
        // What is in the folder, which may be a mount point.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(accountFolder(), ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
};

} // namespace

// Messages sent and received while the file-size limit refuses every write:
// shown (the answer announced, the question delivered), read back in order
// after the history, kept through the tries that fail meanwhile, and stored
// once there is room, the question with its delivered state.
TEST_F(ChatUnkeptMessagesTest, WhatCameWhileTheStoreCouldNotWriteIsShownAndStoredOnceItCan)
{
    for (const bool withHistory : {false, true}) {
        SCOPED_TRACE(withHistory ? "with earlier history" : "an empty store");
        relaunch();
        ASSERT_TRUE(client->login("alice", "secret").ok());
        if (withHistory) {
            sendText("早上好");
            partnerSays("早");
        }
        const std::vector<std::string> earlier = historyIds();
        Message question;
        std::string answer;
        {
            FullDisk full;
            question = sendText("问题");
            answer = partnerSays("答案");
            EXPECT_TRUE(announced(answer)) << "the answer was not shown";
            EXPECT_EQ(statusOf(question), MessageStatus::Delivered);
            std::vector<std::string> shown = earlier;
            shown.push_back(question.messageId);
            shown.push_back(answer);
            EXPECT_EQ(historyIds(), shown);
            clock->advance(30);
            EXPECT_EQ(idsOf(storedMessages()).size(), earlier.size()) << "written on a full disk?";
        }
        clock->advance(10);
        std::vector<Message> stored = storedMessages();
        ASSERT_EQ(stored.size(), earlier.size() + 2);
        EXPECT_EQ(stored[earlier.size()].messageId, question.messageId);
        EXPECT_EQ(stored[earlier.size()].status, MessageStatus::Delivered);
        EXPECT_EQ(stored[earlier.size() + 1].messageId, answer);
        EXPECT_EQ(historyIds(), idsOf(stored));
        client->deleteAllMessages(kPartner);
    }
}

// Eight messages of one time, three stored and five waiting: read a page at
// a time from the newest, each page takes up where the last ended, the
// stored ones before those that wait, none twice.
TEST_F(ChatUnkeptMessagesTest, PagesOfHistoryRunThroughStoredAndWaitingMessagesInOrder)
{
    ASSERT_TRUE(client->login("alice", "secret").ok());
    std::vector<std::string> all;
    for (int index = 0; index < 3; ++index)
        all.push_back(partnerSays("存 " + std::to_string(index)));
    FullDisk full;
    for (int index = 0; index < 5; ++index)
        all.push_back(partnerSays("等 " + std::to_string(index)));

    std::vector<std::string> read;
    std::string before;
    for (int page = 0; page < 4; ++page) {
        std::vector<std::string> ids = idsOf(client->loadMessages(kPartner, before, 3));
        if (ids.empty())
            break;
        read.insert(read.begin(), ids.begin(), ids.end());
        before = ids.front();
    }
    EXPECT_EQ(read, all);
}

// The messages tab reads the conversations: what waits to be written counts
// in them as it will once written, a new partner's conversation included.
TEST_F(ChatUnkeptMessagesTest, TheConversationsCountWhatWaitsAsTheyWillOnceItIsWritten)
{
    ASSERT_TRUE(client->login("alice", "secret").ok());
    partnerSays("存下的");
    struct Seen {
        long unread;
        std::string latest;
        long otherUnread;
        long total;
    };
    auto seen = [this] {
        Seen result{-1, "", -1, client->totalUnreadCount()};
        for (const chat::Conversation& conversation : client->getAllConversations()) {
            if (conversation.conversationId == kPartner) {
                result.unread = conversation.unreadMessagesCount;
                result.latest = conversation.latestMessage ? conversation.latestMessage->messageId : "";
            } else if (conversation.conversationId == "other") {
                result.otherUnread = conversation.unreadMessagesCount;
            }
        }
        return result;
    };
    std::string newest;
    Seen whileFull{};
    {
        FullDisk full;
        partnerSays("等着的");
        newest = partnerSays("最新的");
        hub->sendAs("other", "alice", fnd::Value{{"type", 1}, {"text", "新的对话"}});
        fnd::RunLoop::main().drain();
        whileFull = seen();
    }
    clock->advance(10);
    const Seen written = seen();
    for (const Seen& s : {whileFull, written}) {
        EXPECT_EQ(s.unread, 3);
        EXPECT_EQ(s.latest, newest);
        EXPECT_EQ(s.otherUnread, 1);
        EXPECT_EQ(s.total, 4);
    }
}

// At a relaunch the store cannot be opened at all. The earlier session left
// a send unfinished. Meanwhile a message arrives and one is sent, both shown;
// once the store can be opened, the client opens it by itself, writes them
// after the history, and sends the unfinished one again, delivered and kept once.
TEST_F(ChatUnkeptMessagesTest, AStoreThatCannotBeOpenedAtLogInIsOpenedOnceItCan)
{
    const std::string folder = accountFolder();
    std::unique_ptr<FullDisk> limit;
    const Blocker blockers[] = {
        {"the file-size limit",
         [&] {
             limit = std::make_unique<FullDisk>();
             return [&] { limit.reset(); };
         }},
        {"a file where the account's folder belongs",
         [&] {
             std::filesystem::rename(folder, folder + ".away");
             std::ofstream(folder) << "in the way";
             return [&] {
                 std::filesystem::remove(folder);
                 std::filesystem::rename(folder + ".away", folder);
             };
         }},
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.name);
        expectOpenedOnceItCan(blocker);
    }
}

// The same on a file system of its own, full or mounted read-only.
TEST_F(ChatUnkeptMessagesTest, AStoreOnAFullOrReadOnlyFileSystemIsOpenedOnceItCan)
{
    std::unique_ptr<SmallFileSystem> small;
    const Blocker blockers[] = {
        {"a full file system",
         [&] {
             small->fill();
             return [&] { small->empty(); };
         }},
        {"a read-only file system",
         [&]() -> std::function<void()> {
             if (!small->setReadOnly(true))
                 return nullptr;
             return [&] { small->setReadOnly(false); };
         }},
    };
    for (const Blocker& blocker : blockers) {
        SCOPED_TRACE(blocker.name);
        small = std::make_unique<SmallFileSystem>(accountFolder(), kSmallFileSystemBytes);
        if (!small->isMounted())
            GTEST_SKIP() << small->why();
        expectOpenedOnceItCan(blocker);
        small.reset();
    }
}
