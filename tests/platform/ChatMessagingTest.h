#pragma once
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Chat/ChatListener.h"
#include "Chat/Client.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "TestFolder.h"
#include "support/ChatHub.h"
#include "support/HeldBackgroundTasks.h"

// The messaging client's tests: a client logged in over an in-process hub,
// what it tells its listeners, and a way to read its database behind its back.

inline constexpr const char* kPartner = "kefu";

// Records what the client tells its listeners.
struct RecordingListener : chat::ChatListener {
    void messagesDidReceive(const chat::MessageBatch& messages) override
    {
        received.insert(received.end(), messages->begin(), messages->end());
        batches.push_back(messages);
    }
    void messageStatusDidChange(const chat::Message& message) override { statuses.push_back(message.status); }
    std::vector<chat::Message> received;
    // The batches as handed over, kept.
    std::vector<chat::MessageBatch> batches;
    std::vector<chat::MessageStatus> statuses;
};

// A client logged in as "alice" over a hub that also knows the partner. The
// client's own queue runs on the main loop, as under the test host, so a
// drain stores and announces a delivery.
class ChatMessagingTest : public testing::Test {
protected:
    ChatMessagingTest()
    {
        fnd::DispatchQueue::setRunsInline(true);
        hub->addAccount("alice", "secret");
        EXPECT_TRUE(client.initializeSDKWithOptions("org#app").ok());
        EXPECT_TRUE(client.login("alice", "secret").ok());
        client.addListener(listener);
    }

    ~ChatMessagingTest() override { fnd::DispatchQueue::setRunsInline(false); }

    void drain() { fnd::RunLoop::main().drain(); }

    TestFolder folder;
    std::shared_ptr<ChatHub> hub = std::make_shared<ChatHub>();
    chat::Client client{hub};
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

// The first column of the first row of `sql` on the database file, read
// with a connection of the test's own.
inline long sqlCount(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    long count = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = static_cast<long>(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}
