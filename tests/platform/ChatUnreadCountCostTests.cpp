#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Chat/Store.h"
#include "TestFolder.h"
#include "platform/StoredTextMessage.h"

// What reading the unread counts costs the store, counted in SQLite's own
// steps rather than in time: the counts are kept, so reading them steps
// through no message row, however many are unread.
namespace {

// Counts the virtual-machine steps of every statement finished on the
// SQLite connections opened while it lives, the store's among them: a
// statement that reads a row more takes steps more.
class SqliteSteps {
public:
    SqliteSteps()
    {
        s_counted = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&SqliteSteps::traceConnection));
    }
    ~SqliteSteps()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&SqliteSteps::traceConnection));
        s_counted = nullptr;
    }
    SqliteSteps(const SqliteSteps&) = delete;
    SqliteSteps& operator=(const SqliteSteps&) = delete;

    // The steps `read` took.
    int64_t of(const std::function<void()>& read)
    {
        const int64_t before = m_steps;
        read();
        return m_steps - before;
    }

private:
    static int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, &SqliteSteps::finished, nullptr);
        return SQLITE_OK;
    }
    static int finished(unsigned, void*, void* statement, void*)
    {
        if (SqliteSteps* counted = s_counted)
            counted->m_steps += sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }

    static inline std::atomic<SqliteSteps*> s_counted {nullptr};
    std::atomic<int64_t> m_steps {0};
};

// Unread messages `first` to `end` (not included) from `conversation`, stored in one delivery.
void deliver(chat::Store& store, const std::string& conversation, int first, int end)
{
    std::vector<chat::Message> messages;
    for (int index = first; index < end; ++index)
        messages.push_back(storedTextMessage(conversation + "-" + std::to_string(index), conversation, index));
    store.insertMessages(messages);
}

} // namespace

// Each way of reading unread counts takes as many steps for a conversation of
// 3,000 unread messages as for one of 3: none of them counts the rows again.
TEST(ChatUnreadCountCost, ReadingTheCountsReadsNoMessageRows)
{
    TestFolder folder;
    SqliteSteps steps;
    auto store = chat::Store::open(folder.path() + "/chat/messages.db");
    ASSERT_NE(store, nullptr);
    struct Read {
        const char* name;
        std::function<long()> count;
    };
    const Read reads[] = {
        {"one conversation's", [&] { return store->unreadCount("busy"); }},
        {"the total", [&] { return store->totalUnreadCount(); }},
        {"a conversation read whole", [&] { return store->conversation("busy")->unreadMessagesCount; }},
        {"the list of conversations", [&] {
             long total = 0;
             for (const chat::Conversation& conversation : store->conversations())
                 total += conversation.unreadMessagesCount;
             return total;
         }},
    };
    constexpr int kFew = 3;
    constexpr int kMany = 3000;
    deliver(*store, "busy", 0, kFew);
    deliver(*store, "quiet", 0, 1);
    std::vector<int64_t> fewSteps;
    for (const Read& read : reads) {
        long counted = 0;
        fewSteps.push_back(steps.of([&] { counted = read.count(); }));
        EXPECT_GE(counted, kFew) << read.name;
    }
    deliver(*store, "busy", kFew, kMany);

    for (size_t index = 0; index < std::size(reads); ++index) {
        const Read& read = reads[index];
        SCOPED_TRACE(read.name);
        long counted = 0;
        const int64_t manySteps = steps.of([&] { counted = read.count(); });
        EXPECT_GE(counted, kMany);
        // A row read again costs a few steps; the slack is far below one a row.
        EXPECT_LE(manySteps, fewSteps[index] + 100) << "the unread rows were counted again";
    }
}
