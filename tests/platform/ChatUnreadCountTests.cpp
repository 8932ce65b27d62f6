#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Chat/Store.h"
#include "Chat/StoreFile.h"
#include "TestFolder.h"
#include "platform/StoredTextMessage.h"

// The unread count each conversation keeps, and the index of the sends left
// unfinished: a store of the previous schema gains both when it opens, and
// the count follows every write that reads, receives or deletes a message.
namespace {

using chat::Message;
using chat::MessageDirection;
using chat::MessageStatus;

// Every row of the statement's column `column`, run with a connection of the test's own.
std::vector<std::string> sqlColumn(const std::string& file, const std::string& sql, int column = 0)
{
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, column);
                rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        } else {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

class ChatUnreadCountTest : public testing::Test {
protected:
    std::string path() const { return folder.path() + "/chat/messages.db"; }
    // The unread messages of a conversation as its rows say, counted afresh.
    long unreadRows(const std::string& conversation) const
    {
        const std::vector<std::string> count = sqlColumn(
            path(), "SELECT COUNT(*) FROM messages WHERE is_read = 0 AND conversation = '" + conversation + "'");
        return count.empty() ? -1 : std::stol(count.front());
    }

    TestFolder folder;
};

} // namespace

// A file as the previous version wrote it (schema 2): it opens with every
// message, its conversations' unread counts counted once from the rows, and
// the sends it left unfinished found through their index, oldest first.
TEST_F(ChatUnreadCountTest, AStoreOfThePreviousSchemaOpensWithItsMessagesAndItsUnreadCounts)
{
    const std::string body = chat::storedBody(chat::MessageBody::makeText("hello")).dump();
    auto row = [&](const std::string& id, const std::string& conversation, int direction, int status, int isRead,
                   int timestamp) {
        return "INSERT INTO messages (id, conversation, chat_type, sender, receiver, direction, status, is_read,"
               " timestamp, body, ext) VALUES ('" + id + "', '" + conversation + "', 0, 'x', 'y', "
            + std::to_string(direction) + ", " + std::to_string(status) + ", " + std::to_string(isRead) + ", "
            + std::to_string(timestamp) + ", '" + body + "', '{}');";
    };
    std::filesystem::create_directories(folder.path() + "/chat");
    const std::string previousSchema =
        "CREATE TABLE conversations (id TEXT PRIMARY KEY, type INTEGER NOT NULL, ext TEXT NOT NULL);"
        "CREATE TABLE messages (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
        " conversation TEXT NOT NULL, chat_type INTEGER NOT NULL, sender TEXT NOT NULL, receiver TEXT NOT NULL,"
        " direction INTEGER NOT NULL, status INTEGER NOT NULL, is_read INTEGER NOT NULL, timestamp INTEGER NOT NULL,"
        " body TEXT NOT NULL, ext TEXT NOT NULL);"
        "CREATE INDEX messages_by_time ON messages (conversation, timestamp);"
        "CREATE INDEX messages_unread ON messages (conversation) WHERE is_read = 0;"
        "INSERT INTO conversations VALUES ('a', 0, '{}');"
        "INSERT INTO conversations VALUES ('b', 0, '{}');"
        "INSERT INTO conversations VALUES ('quiet', 0, '{}');"
        + row("a1", "a", 1, 2, 0, 1) + row("a2", "a", 1, 2, 1, 2) + row("a3", "a", 1, 2, 0, 3)
        + row("sending", "a", 0, 1, 1, 4) + row("b1", "b", 1, 2, 0, 5) + row("waiting", "b", 0, 0, 1, 6)
        + row("sent", "b", 0, 2, 1, 7) + "PRAGMA user_version=2;";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, previousSchema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->schemaVersion(), chat::Store::kSchemaVersion);
    EXPECT_EQ(store->messages("a", "", 10).size(), 4u);
    EXPECT_EQ(store->messages("b", "", 10).size(), 3u);
    EXPECT_EQ(store->message("a3")->body.text, "hello");
    EXPECT_EQ(sqlColumn(path(), "SELECT unread FROM conversations ORDER BY id"),
              (std::vector<std::string>{"2", "1", "0"}))
        << "the counts were not taken from the rows";
    EXPECT_EQ(store->unreadCount("a"), 2);
    EXPECT_EQ(store->conversation("b")->unreadMessagesCount, 1);
    EXPECT_EQ(store->totalUnreadCount(), 3);

    std::vector<std::string> unfinished;
    for (const Message& stored : store->unfinishedSends())
        unfinished.push_back(stored.messageId);
    EXPECT_EQ(unfinished, (std::vector<std::string>{"sending", "waiting"}));
    const std::vector<std::string> plan = sqlColumn(
        path(), std::string("EXPLAIN QUERY PLAN SELECT * FROM messages WHERE ") + chat::kUnfinishedSendCondition
                    + " ORDER BY seq", 3);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_NE(plan.front().find("messages_unfinished_sends"), std::string::npos)
        << "the unfinished sends are read by stepping through every message: " << plan.front();

    store->insertMessage(storedTextMessage("a4", "a", 8));
    auto reopened = chat::Store::open(path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->unreadCount("a"), 3) << "the counts are taken once, then kept";
}

// After each write the kept count is what the rows say, in the store and in
// the store opened again; every way of reading, receiving and deleting a
// message, and a conversation made again over the messages it left behind.
TEST_F(ChatUnreadCountTest, TheCountStaysRightThroughReceiveReadAndDelete)
{
    auto store = chat::Store::open(path());
    ASSERT_NE(store, nullptr);
    struct Step {
        const char* name;
        std::function<void(chat::Store&)> write;
        long unread;
    };
    const Step steps[] = {
        {"a delivery", [](chat::Store& s) {
             s.insertMessages({storedTextMessage("c1", "c", 1), storedTextMessage("c2", "c", 2),
                               storedTextMessage("c3", "c", 3), storedTextMessage("c4", "c", 4),
                               storedTextMessage("c5", "c", 5), storedTextMessage("d1", "d", 6)});
         }, 5},
        {"one received", [](chat::Store& s) { s.insertMessage(storedTextMessage("c6", "c", 7)); }, 6},
        {"one of the user's own",
         [](chat::Store& s) { s.insertMessage(storedTextMessage("mine", "c", 8, MessageDirection::Send)); }, 6},
        {"a message stored twice", [](chat::Store& s) { s.insertMessage(storedTextMessage("c6", "c", 7)); }, 6},
        {"one read", [](chat::Store& s) { s.markMessageAsRead("c", "c1"); }, 5},
        {"one read again", [](chat::Store& s) { s.markMessageAsRead("c", "c1"); }, 5},
        {"several read", [](chat::Store& s) { s.markMessagesAsRead("c", {"c1", "c2", "c3"}); }, 3},
        {"a read message updated", [](chat::Store& s) {
             Message update = storedTextMessage("c2", "c", 2);
             update.isRead = true;
             s.updateMessage(update);
         }, 3},
        {"a read message made unread", [](chat::Store& s) { s.updateMessage(storedTextMessage("c2", "c", 2)); }, 4},
        {"an unread one deleted", [](chat::Store& s) { s.deleteMessage("c", "c4"); }, 3},
        {"a read one deleted", [](chat::Store& s) { s.deleteMessage("c", "c1"); }, 3},
        {"the conversation let go, its messages kept",
         [](chat::Store& s) { s.deleteConversation("c", false); }, 0},
        {"the conversation made again",
         [](chat::Store& s) { s.ensureConversation("c", chat::ConversationType::Chat, fnd::Value::object()); }, 3},
        {"all read", [](chat::Store& s) {
             s.writeReadMark("c", s.markAllMessagesAsRead("c"));
             s.waitForReadMarks();
         }, 0},
        {"one more received", [](chat::Store& s) { s.insertMessage(storedTextMessage("c7", "c", 9)); }, 1},
        {"all deleted", [](chat::Store& s) { s.deleteAllMessages("c"); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.write(*store);
        // A conversation let go counts nothing; its rows wait for it to be made again.
        if (store->conversation("c")) {
            EXPECT_EQ(unreadRows("c"), step.unread);
        }
        EXPECT_EQ(store->unreadCount("c"), step.unread);
        EXPECT_EQ(store->totalUnreadCount(), step.unread + 1) << "with the other conversation's one";
        EXPECT_EQ(chat::Store::open(path())->unreadCount("c"), step.unread);
    }
}
