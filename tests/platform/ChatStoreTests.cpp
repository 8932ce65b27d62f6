/*
 * Exercises chat::Store against a real SQLite file in a fresh folder per test: creating and
 * reopening a store, refusing a newer schema, upgrading a first-schema file, paging backwards,
 * unread counts, read marks, deletes, duplicate ids, round trips of every body kind, reads on
 * another thread, and a writer killed in a separate process. sqlText opens a connection of its
 * own, so a test can compare what reached the file with what the store answers. A
 * whole-conversation read mark works in steps: markAllMessagesAsRead returns a mark that every
 * count honours at once, and only writeReadMark followed by waitForReadMarks changes the rows on
 * disk.
 */
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Chat/Store.h"
#include "Foundation/Log.h"
#include "TestFolder.h"
#include "platform/StoredTextMessage.h"
#include "support/FreshTestProcess.h"

namespace {

using chat::Message;
using chat::MessageDirection;

// Runs one statement on the database file with a connection of the test's
// own; the first column of the first row, or "" (a failure adds one).
std::string sqlText(const std::string& file, const std::string& sql)
{
    // The handle starts null so the close at the end runs on every path: a failed open can still
    // hand back a handle, and closing a null one does nothing.
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            // Only the first step is taken, so at most one row is read; a statement with no
            // result, such as setting user_version, returns SQLITE_DONE and yields "" without a
            // failure.
            int step = sqlite3_step(statement);
            if (step == SQLITE_ROW && sqlite3_column_text(statement, 0))
                result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            else if (step != SQLITE_DONE)
                ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        } else {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        }
        // Finalizing a null statement does nothing, so this also runs after a failed prepare.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

std::vector<std::string> idsOf(const std::vector<Message>& messages)
{
    std::vector<std::string> ids;
    for (const Message& message : messages)
        ids.push_back(message.messageId);
    return ids;
}

class ChatStoreTest : public testing::Test {
protected:
    // The chat folder does not exist beforehand: Store::open makes it, and a test that writes the
    // file itself must create the folder first.
    std::string path() const { return folder.path() + "/chat/messages.db"; }
    TestFolder folder;
};

} // namespace

TEST_F(ChatStoreTest, EmptyConversationAndMessagesSurviveReopening)
{
    {
        auto store = chat::Store::open(path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->schemaVersion(), chat::Store::kSchemaVersion);
        // A conversation with no messages, which must still be kept and listed; the insert after
        // it makes a second conversation for its partner.
        store->ensureConversation("empty", chat::ConversationType::Chat, fnd::Value{{"subject", "主题"}});
        EXPECT_TRUE(store->insertMessage(storedTextMessage("m1", "partner", 1000)));
    }
    auto reopened = chat::Store::open(path());
    ASSERT_NE(reopened, nullptr);
    // Two conversations are expected: "empty", listed first with no latest message, and the one
    // made by the insert, whose latest message is m1.
    std::vector<chat::Conversation> conversations = reopened->conversations();
    ASSERT_EQ(conversations.size(), 2u);
    EXPECT_EQ(conversations[0].conversationId, "empty");
    EXPECT_FALSE(conversations[0].latestMessage.has_value());
    EXPECT_EQ(fnd::displayText(fnd::at(conversations[0].ext, "subject")), "主题");
    ASSERT_TRUE(conversations[1].latestMessage.has_value());
    EXPECT_EQ(conversations[1].latestMessage->body.text, "text m1");
}

TEST_F(ChatStoreTest, StoreOfANewerSchemaIsNotOpened)
{
    ASSERT_NE(chat::Store::open(path()), nullptr);
    // Written by a later client: its layout is unknown here.
    ASSERT_EQ(sqlText(path(), "PRAGMA user_version=99"), "");
    // Swallows what the store logs when it refuses the file.
    fnd::LogCapture quiet([](const std::string&) { });
    EXPECT_EQ(chat::Store::open(path()), nullptr);
}

TEST_F(ChatStoreTest, PagesTenAtATimeBackwardsInTimeWithInsertionOrderForEqualTimes)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    std::vector<Message> all;
    for (int index = 0; index < 25; ++index)
        all.push_back(storedTextMessage("m" + std::to_string(index), "partner", 1000 + index / 2 * 10));
    EXPECT_EQ(store->insertMessages(all).size(), 25u);

    std::vector<std::string> expected;
    std::vector<std::string> pages;
    std::string before;
    // 25 messages take three pages, 10, 10 and 5; the fourth comes back empty and ends the loop.
    for (int page = 0; page < 4; ++page) {
        std::vector<Message> ten = store->messages("partner", before, 10);
        if (ten.empty())
            break;
        // A page runs oldest to newest, so its front is the cursor for the next, older page: the
        // first page is m15 to m24, the next ends at m14.
        before = ten.front().messageId;
        std::vector<std::string> ids = idsOf(ten);
        // Pages arrive newest first, so each is put in front to rebuild the whole list in order.
        pages.insert(pages.begin(), ids.begin(), ids.end());
    }
    for (const Message& message : all)
        expected.push_back(message.messageId);
    EXPECT_EQ(pages, expected);
    // A limit of 3 with no cursor gives the newest three, still oldest first.
    EXPECT_EQ(idsOf(store->messages("partner", "", 3)), (std::vector<std::string>{"m22", "m23", "m24"}));
    EXPECT_TRUE(store->messages("nobody", "", 10).empty());
}

TEST_F(ChatStoreTest, ReadMarksAndUnreadTotals)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    store->insertMessages({storedTextMessage("a1", "a", 1), storedTextMessage("a2", "a", 2), storedTextMessage("b1", "b", 3),
                           storedTextMessage("mine", "b", 4, MessageDirection::Send)});
    // Only received messages count: a1 and a2 here, plus b1 for the total of 3, while the sent
    // "mine" does not.
    EXPECT_EQ(store->unreadCount("a"), 2);
    EXPECT_EQ(store->totalUnreadCount(), 3);

    EXPECT_TRUE(store->markMessageAsRead("a", "a1"));
    EXPECT_FALSE(store->markMessageAsRead("a", "a1")) << "already read";
    EXPECT_FALSE(store->markMessageAsRead("b", "a2")) << "another conversation's message";
    EXPECT_EQ(store->unreadCount("a"), 1);
    // Reads b1, leaving a2 as the only unread message in the store.
    store->markAllMessagesAsRead("b");
    EXPECT_EQ(store->totalUnreadCount(), 1);
    EXPECT_EQ(store->conversation("a")->unreadMessagesCount, 1);
}

// Marking a conversation of thousands read is a note every read honours at
// once; the rows follow on the store's queue, and until they do a crash leaves
// the messages unread, none lost. A message stored after the mark stays unread.
TEST_F(ChatStoreTest, AReadMarkCountsAtOnceAndItsRowsFollowOnTheStoresQueue)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    std::vector<Message> many;
    for (int index = 0; index < 2500; ++index)
        many.push_back(storedTextMessage("a" + std::to_string(index), "a", index));
    many.push_back(storedTextMessage("b1", "b", 3000));
    ASSERT_EQ(store->insertMessages(many).size(), many.size());

    // The returned mark is what writeReadMark needs later to write the rows.
    const int64_t mark = store->markAllMessagesAsRead("a");
    EXPECT_EQ(store->unreadCount("a"), 0);
    EXPECT_EQ(store->conversation("a")->unreadMessagesCount, 0);
    EXPECT_EQ(store->totalUnreadCount(), 1);
    for (const Message& message : store->messages("a", "", 3))
        EXPECT_TRUE(message.isRead) << message.messageId;
    // On disk all 2500 messages of "a" and b1 are still unread: the mark is not yet in the rows.
    EXPECT_EQ(sqlText(path(), "SELECT COUNT(*) FROM messages WHERE is_read = 0"), "2501")
        << "the rows were written before the caller asked";

    // Stored after the mark, this message is outside it and must count as unread.
    ASSERT_TRUE(store->insertMessage(storedTextMessage("later", "a", 4000)));
    EXPECT_EQ(store->unreadCount("a"), 1) << "a message stored after the mark counts read";

    // The rows change only after the mark is handed back and the queue is waited on.
    store->writeReadMark("a", mark);
    store->waitForReadMarks();
    // What stays unread on disk is b1 and the later message, in seq order.
    EXPECT_EQ(sqlText(path(), "SELECT group_concat(id) FROM (SELECT id FROM messages WHERE is_read = 0 ORDER BY seq)"), "b1,later");
    auto reopened = chat::Store::open(path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->unreadCount("a"), 1);
    // 2500 marked messages plus "later", all kept.
    EXPECT_EQ(reopened->messages("a", "", 5000).size(), 2501u);
}

// A read mark is "every seq up to N": deleting the newest message while a
// mark is pending must not hand its seq to the next message stored, which
// nobody has seen.
TEST_F(ChatStoreTest, AMessageStoredAfterTheNewestIsDeletedStaysOutOfAPendingReadMark)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->insertMessages({storedTextMessage("a1", "a", 1), storedTextMessage("a2", "a", 2)}).size(), 2u);
    const int64_t mark = store->markAllMessagesAsRead("a");
    ASSERT_TRUE(store->deleteMessage("a", "a2"));
    // Handing a3 the seq that a2 had would put a3 inside the pending mark.
    ASSERT_TRUE(store->insertMessage(storedTextMessage("a3", "a", 3)));

    EXPECT_EQ(store->unreadCount("a"), 1);
    EXPECT_FALSE(store->message("a3")->isRead);
    store->writeReadMark("a", mark);
    store->waitForReadMarks();
    // After the mark's rows are written, a3 must still be unread, so its seq lies above the mark.
    EXPECT_FALSE(store->message("a3")->isRead) << "the mark's rows reached the new message";
    auto reopened = chat::Store::open(path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->unreadCount("a"), 1);
}

// A file of the first schema, as earlier clients wrote it, with a gap where a
// message was deleted: opening it keeps every message, its seq, order and
// read state, and from then on a seq is never given out twice.
TEST_F(ChatStoreTest, AFileOfTheFirstSchemaOpensWithEveryMessageAndNeverReusesASeq)
{
    // The body is written as the JSON text the store's own serialization makes.
    const std::string body = chat::storedBody(chat::MessageBody::makeText("hello")).dump();
    // Builds one row in the column order of the first schema below.
    auto row = [&](int seq, const std::string& id, int isRead, int timestamp) {
        return "INSERT INTO messages VALUES (" + std::to_string(seq) + ", '" + id + "', 'c', 1, 'c', 'me', 1, 2, "
            + std::to_string(isRead) + ", " + std::to_string(timestamp) + ", '" + body + "', '{}');";
    };
    std::filesystem::create_directories(folder.path() + "/chat");
    const std::string firstSchema =
        "CREATE TABLE conversations (id TEXT PRIMARY KEY, type INTEGER NOT NULL, ext TEXT NOT NULL);"
        "CREATE TABLE messages (seq INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, conversation TEXT NOT NULL,"
        " chat_type INTEGER NOT NULL, sender TEXT NOT NULL, receiver TEXT NOT NULL, direction INTEGER NOT NULL,"
        " status INTEGER NOT NULL, is_read INTEGER NOT NULL, timestamp INTEGER NOT NULL, body TEXT NOT NULL,"
        " ext TEXT NOT NULL);"
        "CREATE INDEX messages_by_time ON messages (conversation, timestamp);"
        "CREATE INDEX messages_unread ON messages (conversation) WHERE is_read = 0;"
        "INSERT INTO conversations VALUES ('c', 1, '{\"pinned\":true}');"
        + row(1, "c1", 1, 10) + row(2, "c2", 0, 20) + row(7, "c7", 0, 20) + "PRAGMA user_version=1;";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    // sqlite3_exec runs the whole script, statement after statement.
    ASSERT_EQ(sqlite3_exec(db, firstSchema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    // Opening upgrades the file to the current schema version.
    EXPECT_EQ(store->schemaVersion(), chat::Store::kSchemaVersion);
    EXPECT_EQ(idsOf(store->messages("c", "", 10)), (std::vector<std::string>{"c1", "c2", "c7"}));
    // The gap survives the upgrade: no message is renumbered.
    EXPECT_EQ(sqlText(path(), "SELECT group_concat(seq) FROM (SELECT seq FROM messages ORDER BY seq)"), "1,2,7");
    EXPECT_EQ(store->message("c7")->body.text, "hello");
    EXPECT_EQ(store->unreadCount("c"), 2);
    EXPECT_EQ(store->conversation("c")->ext, fnd::Value({{"pinned", true}}));

    const int64_t mark = store->markAllMessagesAsRead("c");
    ASSERT_TRUE(store->deleteMessage("c", "c7"));
    ASSERT_TRUE(store->insertMessage(storedTextMessage("c8", "c", 30)));
    // With c7 gone the largest seq left is 2; SQLite's rule for a plain INTEGER PRIMARY KEY,
    // largest plus one, would give c8 seq 3, and the check asks instead for a seq above the mark.
    EXPECT_GT(std::stoll(sqlText(path(), "SELECT seq FROM messages WHERE id = 'c8'")), mark);
    // c8, stored after the mark, is the only unread message.
    EXPECT_EQ(store->unreadCount("c"), 1);
}

TEST_F(ChatStoreTest, DeletesOneMessageAllOfAConversationOrTheConversation)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    store->insertMessages({storedTextMessage("a1", "a", 1), storedTextMessage("a2", "a", 2), storedTextMessage("b1", "b", 3),
                           storedTextMessage("c1", "c", 4)});

    EXPECT_TRUE(store->deleteMessage("a", "a2"));
    EXPECT_FALSE(store->deleteMessage("b", "a1")) << "the id belongs to another conversation";
    // Deleting the newest message makes the previous one the conversation's latest.
    EXPECT_EQ(store->conversation("a")->latestMessage->messageId, "a1");

    store->deleteAllMessages("b");
    ASSERT_TRUE(store->conversation("b").has_value()) << "clearing keeps the conversation";
    EXPECT_FALSE(store->conversation("b")->latestMessage.has_value());

    EXPECT_TRUE(store->deleteConversation("c", true));
    EXPECT_FALSE(store->conversation("c").has_value());
    EXPECT_FALSE(store->message("c1").has_value());
    // Only a and b remain.
    EXPECT_EQ(store->conversations().size(), 2u);
}

TEST_F(ChatStoreTest, AStoredIdIsNotStoredTwice)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->insertMessage(storedTextMessage("same", "a", 1)));
    Message again = storedTextMessage("same", "a", 5);
    again.body.text = "changed";
    // Only the new id is returned as inserted; the second "same" is skipped.
    EXPECT_EQ(store->insertMessages({again, storedTextMessage("other", "a", 6)}).size(), 1u);
    // The first stored body stays; a repeated insert does not replace it.
    EXPECT_EQ(store->message("same")->body.text, "text same");
}

TEST_F(ChatStoreTest, EveryBodyKindAndItsLocalFileComeBack)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    using chat::BodyType;
    std::vector<chat::MessageBody> bodies = {
        chat::MessageBody::makeText("你好 😀"),
        chat::MessageBody::makeImage(folder.path() + "/pictures/p.jpg", 120, 80),
        chat::MessageBody::makeFile(BodyType::Video, "http://x/v.mp4", "v.mp4", 2048, 12),
        chat::MessageBody::makeLocation(30.25, 120.1, "杭州市"),
        chat::MessageBody::makeFile(BodyType::Voice, "http://x/a.amr", "a.amr", 512, 3),
        chat::MessageBody::makeFile(BodyType::File, "http://x/plan.pdf", "计划书.pdf", 4096, 0),
    };
    for (size_t index = 0; index < bodies.size(); ++index) {
        Message message = storedTextMessage("m" + std::to_string(index), "a", static_cast<int64_t>(index));
        message.body = bodies[index];
        message.ext = fnd::Value{{"em_expression_id", "em1001"}};
        ASSERT_TRUE(store->insertMessage(message));
    }
    for (size_t index = 0; index < bodies.size(); ++index) {
        SCOPED_TRACE(index);
        std::optional<Message> back = store->message("m" + std::to_string(index));
        ASSERT_TRUE(back.has_value());
        // Comparing stored forms checks every field of each body kind, including the local image
        // path.
        EXPECT_EQ(chat::storedBody(back->body), chat::storedBody(bodies[index]));
        EXPECT_EQ(fnd::displayText(fnd::at(back->ext, "em_expression_id")), "em1001");
    }
}

// The messages tab reads on a queue of its own while messages arrive on the
// main thread: every read sees a whole, growing list and nothing fails.
TEST_F(ChatStoreTest, ReadsFromAnotherThreadWhileWritesGoOn)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    constexpr int kBatches = 60;
    constexpr int kPerBatch = 25;
    std::atomic<bool> writing{true};
    std::atomic<int> reads{0};
    std::atomic<bool> sawShrink{false};
    std::atomic<bool> sawBrokenPage{false};
    std::thread reader([&] {
        long lastCount = 0;
        // Keeps reading until the writes stop and at least five reads are done, so some reads
        // happen even if every batch is written first.
        while (writing.load() || reads.load() < 5) {
            std::vector<chat::Conversation> conversations = store->conversations();
            // Before the first batch there is no conversation yet, and the count is taken as 0.
            long count = conversations.empty() ? 0 : store->unreadCount("partner");
            // Each batch only adds unread messages, so a smaller count means a read saw part of a
            // write.
            if (count < lastCount)
                sawShrink = true;
            lastCount = count;
            std::vector<Message> page = store->messages("partner", "", 10);
            // A page must run oldest to newest; a time out of order means a torn read.
            for (size_t index = 1; index < page.size(); ++index)
                if (page[index].timestamp < page[index - 1].timestamp)
                    sawBrokenPage = true;
            ++reads;
        }
    });
    for (int batch = 0; batch < kBatches; ++batch) {
        std::vector<Message> messages;
        for (int index = 0; index < kPerBatch; ++index) {
            const int number = batch * kPerBatch + index;
            messages.push_back(storedTextMessage("m" + std::to_string(number), "partner", number));
        }
        store->insertMessages(messages);
    }
    writing = false;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_FALSE(sawShrink.load());
    EXPECT_FALSE(sawBrokenPage.load());
    // 60 batches of 25 give 1500 unread messages.
    EXPECT_EQ(store->unreadCount("partner"), kBatches * kPerBatch);
}

namespace {

// In a fresh process (fork and exec: this one runs threads), told the
// database's path: stores one message after another, telling the number of
// each once its insert returned, until it is killed.
const bool g_writesUntilKilled = FreshTestProcess::addRole("chat-store-writer-killed", [](FreshTestProcess::Lines& parent) {
    // The first line from the parent is the database path.
    const std::optional<std::string> file = parent.read();
    if (!file)
        return 1;
    fnd::LogCapture quiet{[](const std::string&) {}};
    auto store = chat::Store::open(*file);
    // Runs until killed; if the open failed, the loop never starts and the role exits with 2.
    for (int number = 0; store; ++number) {
        if (!store->insertMessage(storedTextMessage("m" + std::to_string(number), "partner", number)))
            return 3;
        // The number is sent only after its insert returned, so each number the parent reads
        // stands for a finished insert.
        if (!parent.write(std::to_string(number)))
            return 4;
    }
    return 2;
});

} // namespace

// A writer killed with SIGKILL in the middle of its work leaves a store that
// opens, passes its integrity check and holds every message it had
// acknowledged (reported after the insert returned).
TEST_F(ChatStoreTest, KilledWriterLeavesEveryAcknowledgedMessage)
{
    const std::string file = path();
    FreshTestProcess writer("chat-store-writer-killed");
    ASSERT_TRUE(writer.isRunning());
    ASSERT_TRUE(writer.write(file));
    int acknowledged = -1;
    // Waits until at least m0 to m200 are acknowledged, so the kill lands with writes under way.
    while (acknowledged < 200) {
        std::optional<std::string> number = writer.read();
        ASSERT_TRUE(number) << "the writer ended on its own";
        acknowledged = std::stoi(*number);
    }
    writer.kill();
    // Acknowledgements still in the pipe were written before the kill too.
    while (std::optional<std::string> number = writer.read())
        acknowledged = std::stoi(*number);

    auto store = chat::Store::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(sqlText(file, "PRAGMA integrity_check"), "ok");
    std::vector<Message> kept = store->messages("partner", "", 1000000);
    // Numbers start at 0, so acknowledged + 1 messages at least; more may be there if an insert
    // finished before its number was sent.
    ASSERT_GE(static_cast<int>(kept.size()), acknowledged + 1);
    // Times equal the numbers, so oldest first puts m<index> at each index.
    for (int index = 0; index <= acknowledged; ++index)
        ASSERT_EQ(kept[static_cast<size_t>(index)].messageId, "m" + std::to_string(index));
}
