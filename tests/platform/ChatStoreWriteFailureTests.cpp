#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>

#include "Chat/Store.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "TestFolder.h"
#include "support/FreshTestProcess.h"
#include "support/FullDisk.h"
#include "platform/StoredTextMessage.h"

// A chat store that cannot write (a full disk, a file-size limit, a folder
// it cannot make its database in) keeps no messages: it says so through
// chat::kStoreWritesDidFail once per run of failed writes, for the
// application to tell the person, and never sets a sound database aside.
namespace {

namespace fs = std::filesystem;

class ChatStoreWriteFailure : public testing::Test {
protected:
    // What an earlier test's store posted is not counted here.
    ChatStoreWriteFailure()
    {
        fnd::RunLoop::main().drain();
        m_told = 0;
    }

    std::string database() const { return folder.path() + "/chat/alice/messages.db"; }
    // How often the store has said so, once its posts have reached the main queue.
    int told()
    {
        fnd::RunLoop::main().drain();
        return m_told;
    }

    fnd::LogCapture quiet {[](const std::string&) {}};
    TestFolder folder;

private:
    int m_told = 0;
    fnd::ObserverToken m_observation = fnd::NotificationCenter::defaultCenter().addObserver(
        chat::kStoreWritesDidFail, nullptr, [this](const fnd::Notification&) { ++m_told; });
};

} // namespace

// Told at the first failure of a run, not at the failures after it; after a
// write that succeeds, the next failure is told again.
TEST_F(ChatStoreWriteFailure, ARunOfFailedWritesIsToldOnce)
{
    auto store = chat::Store::open(database());
    ASSERT_NE(store, nullptr);
    struct Step {
        const char* name;
        bool full;
        int told;
    };
    const Step steps[] = {
        {"a write that succeeds", false, 0}, {"the first failure", true, 1}, {"a second failure", true, 1},
        {"a third failure", true, 1},        {"a write that succeeds", false, 1},
        {"a new failure", true, 2},
    };
    int number = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string id = "m" + std::to_string(++number);
        {
            std::unique_ptr<FullDisk> full = step.full ? std::make_unique<FullDisk>() : nullptr;
            EXPECT_EQ(store->insertMessage(storedTextMessage(id)), !step.full);
        }
        EXPECT_EQ(told(), step.told);
        EXPECT_EQ(store->message(id).has_value(), !step.full);
    }
}

// Every kind of write that fails is told, and loses nothing stored.
TEST_F(ChatStoreWriteFailure, EveryKindOfWriteIsTold)
{
    auto store = chat::Store::open(database());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->insertMessage(storedTextMessage("kept")));
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"insert", [&] { store->insertMessage(storedTextMessage("new")); }},
        {"insert several", [&] { store->insertMessages({storedTextMessage("a"), storedTextMessage("b")}); }},
        {"update", [&] { store->updateMessage(storedTextMessage("kept")); }},
        {"mark read", [&] { store->markMessagesAsRead("kefu", {"kept"}); }},
        {"delete", [&] { store->deleteMessage("kefu", "kept"); }},
        {"delete a conversation", [&] { store->deleteConversation("kefu", true); }},
    };
    int expected = 0;
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        {
            FullDisk full;
            write();
        }
        EXPECT_EQ(told(), ++expected);
        ASSERT_TRUE(store->insertMessage(storedTextMessage(std::string("after ") + name))) << "writes again";
        EXPECT_TRUE(store->message("kept")) << "nothing was lost";
    }
}

// A data folder where the account's folder cannot be made: no store, and
// the person is told, as for a write.
TEST_F(ChatStoreWriteFailure, AStoreThatCannotBeMadeIsTold)
{
    std::ofstream(folder.path() + "/chat") << "a file where the chat folder belongs";
    EXPECT_EQ(chat::Store::open(database()), nullptr);
    EXPECT_EQ(told(), 1);
}

// A full disk at the opening says nothing of the file: it stays where it is,
// and opens with every message once there is room again.
TEST_F(ChatStoreWriteFailure, AFullDiskAtTheOpeningLeavesTheDatabaseInPlace)
{
    {
        auto store = chat::Store::open(database());
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->insertMessage(storedTextMessage("kept")));
    }
    {
        FullDisk full;
        EXPECT_EQ(chat::Store::open(database()), nullptr);
    }
    EXPECT_EQ(told(), 1);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(database()).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    auto store = chat::Store::open(database());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->message("kept"));
}

namespace {

constexpr int kWriteRefused = 10;
constexpr int kTold = 11;

// In a fresh process (fork and exec: this one runs threads), told the data
// folder and whether to ignore SIGXFSZ as the application does at start-up:
// opens a store there, sets the file-size limit to nothing and writes a
// message. Exits with kTold when the write was refused and told once.
const bool g_writesPastTheLimit = FreshTestProcess::addRole("chat-store-past-the-limit", [](FreshTestProcess::Lines& parent) {
    const std::optional<std::string> folder = parent.read();
    const std::optional<std::string> ignoring = parent.read();
    if (!folder || !ignoring)
        return 1;
    fnd::LogCapture quiet([](const std::string&) {});
    const rlimit noCore {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    signal(SIGXFSZ, SIG_DFL);
    if (*ignoring == "ignored")
        fnd::treatFileSizeLimitAsFullDisk();
    int told = 0;
    fnd::ObserverToken observation = fnd::NotificationCenter::defaultCenter().addObserver(
        chat::kStoreWritesDidFail, nullptr, [&told](const fnd::Notification&) { ++told; });
    auto store = chat::Store::open(*folder + "/chat/alice/messages.db");
    if (!store)
        return 2;
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 3;
    const int outcome = store->insertMessage(storedTextMessage("m1")) ? 4 : kWriteRefused;
    fnd::RunLoop::main().drain();
    return outcome == kWriteRefused && told == 1 ? kTold : outcome;
});

} // namespace

// Past the file-size limit a write raises SIGXFSZ, which ends a process that
// does not ignore it. The application ignores it at start-up, so the write
// fails as on a full disk and is told. In a process of its own, which starts
// from the signal's default whatever this process did before.
TEST(ChatStoreFileSizeLimit, AWritePastTheLimitIsToldAndTheProcessLives)
{
    struct Case {
        const char* name;
        bool ignoredAtStartUp;
    };
    for (const Case c : {Case{"as the application starts", true}, Case{"without the start-up's call", false}}) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        FreshTestProcess child("chat-store-past-the-limit");
        ASSERT_TRUE(child.isRunning());
        ASSERT_TRUE(child.write(folder.path()) && child.write(c.ignoredAtStartUp ? "ignored" : "default"));
        const int status = child.wait();
        if (c.ignoredAtStartUp) {
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), kTold);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        }
    }
}
