#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Chat/Client.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"
#include "TestFolder.h"
#include "support/ChatHub.h"

// The account's message database damaged between two launches, in every
// way a file can be: the client sets it aside beside itself under a
// ".corrupt-" name, says so in the log, starts a fresh store, and keeps
// what is sent and received from then on across a relaunch.
namespace {

namespace fs = std::filesystem;

constexpr const char* kPartner = "kefu";
constexpr int kHangSeconds = 20;

// Ends the test program with a message if it is still alive after
// kHangSeconds: a file that makes the store wait for ever fails the test
// instead of holding it until the suite's own time-out.
class HangGuard {
public:
    explicit HangGuard(std::string what)
        : m_thread([this, what = std::move(what)] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(kHangSeconds), [this] { return m_finished; })) {
                  std::fprintf(stderr, "hung for %d s: %s\n", kHangSeconds, what.c_str());
                  std::abort();
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& database)> apply;
};

const Damage kDamages[] = {
    {"truncated", [](const fs::path& database) { fs::resize_file(database, fs::file_size(database) / 2); }},
    {"random bytes", [](const fs::path& database) { writeFile(database, randomBytes(fs::file_size(database))); }},
    {"cut to 100 bytes", [](const fs::path& database) { fs::resize_file(database, 100); }},
    {"a folder", [](const fs::path& database) {
         fs::remove(database);
         fs::create_directory(database);
     }},
    {"a dangling link", [](const fs::path& database) {
         fs::remove(database);
         fs::create_symlink(database.parent_path() / "gone" / "messages.db", database);
     }},
    {"a FIFO", [](const fs::path& database) {
         fs::remove(database);
         ::mkfifo(database.c_str(), 0600);
     }},
    {"a link to /dev/zero", [](const fs::path& database) {
         fs::remove(database);
         fs::create_symlink("/dev/zero", database);
     }},
};

// The databases set aside beside `database` under a ".corrupt-" name (their
// write-ahead logs, when they had any, beside them).
std::vector<fs::path> setAside(const fs::path& database)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(database.parent_path())) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with(database.filename().string() + ".corrupt-") && !companion)
            found.push_back(entry.path());
    }
    return found;
}

class ChatDamagedStore : public testing::Test {
protected:
    ChatDamagedStore()
    {
        fnd::DispatchQueue::setRunsInline(true);
        hub->addAccount("alice", "secret");
        EXPECT_TRUE(client.initializeSDKWithOptions("org#app").ok());
    }
    ~ChatDamagedStore() override { fnd::DispatchQueue::setRunsInline(false); }

    // Logs in, which opens the account's store, and lets what arrives be stored.
    void launch()
    {
        ASSERT_TRUE(client.login("alice", "secret").ok());
        fnd::RunLoop::main().drain();
    }
    void relaunch()
    {
        ASSERT_TRUE(client.logout(false).ok());
        launch();
    }
    void receiveHistory(int count)
    {
        for (int index = 0; index < count; ++index)
            hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", "历史消息 " + std::to_string(index)}});
        fnd::RunLoop::main().drain();
    }
    std::string send(const std::string& text)
    {
        const std::string id = client.sendMessage(client.makeMessage(kPartner, chat::ConversationType::Chat,
                                                                     chat::MessageBody::makeText(text))).messageId;
        fnd::RunLoop::main().drain();
        return id;
    }
    // A message sent and one received now are both there after a relaunch.
    void expectMessagesKeptAcrossARelaunch()
    {
        const std::string sent = send("损坏之后发出");
        const std::string received = hub->sendAs(kPartner, "alice", {{"type", 1}, {"text", "损坏之后收到"}});
        fnd::RunLoop::main().drain();
        relaunch();
        EXPECT_EQ(client.message(sent).value_or(chat::Message{}).status, chat::MessageStatus::Delivered)
            << "a message sent after the damage was not kept";
        EXPECT_TRUE(client.message(received)) << "a message received after the damage was not kept";
    }
    bool loggedWhereItWent() const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find(".corrupt-") != std::string::npos; });
    }
    fs::path database() const { return fs::path(fnd::Paths::chat()) / "alice" / "messages.db"; }

    std::vector<std::string> lines;
    fnd::LogCapture capture{[this](const std::string& line) { lines.push_back(line); }};
    TestFolder folder;
    std::shared_ptr<ChatHub> hub = std::make_shared<ChatHub>();
    chat::Client client{hub};
};

} // namespace

TEST_F(ChatDamagedStore, ADamagedDatabaseIsSetAsideAndMessagesAreKeptAgainFromTheNextLaunch)
{
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        HangGuard guard(damage.name);
        fs::remove_all(database().parent_path());
        launch();
        receiveHistory(200);
        ASSERT_TRUE(client.logout(false).ok());

        damage.apply(database());
        lines.clear();
        launch();
        EXPECT_EQ(setAside(database()).size(), 1u) << "the damaged file is not beside the database";
        EXPECT_TRUE(loggedWhereItWent()) << "no log line names where the damaged file went";
        expectMessagesKeptAcrossARelaunch();
        ASSERT_TRUE(client.logout(false).ok());
    }
}

// The file passes the checks of the opening, and a later statement finds it
// damaged: the store sets it aside then, and the message being stored goes
// into the fresh one.
TEST_F(ChatDamagedStore, ADatabaseFoundDamagedWhileInUseIsSetAsideAndTheMessageBeingStoredIsKept)
{
    launch();
    receiveHistory(300);
    ASSERT_TRUE(client.logout(false).ok());
    // Garbage over the second half, where the newest rows and the ends of the indexes lie.
    const uintmax_t size = fs::file_size(database());
    {
        std::fstream file(database(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(size / 2));
        file << randomBytes(size - size / 2);
    }

    launch();
    ASSERT_TRUE(setAside(database()).empty()) << "found at the opening; this test is about a later statement";
    expectMessagesKeptAcrossARelaunch();
    EXPECT_EQ(setAside(database()).size(), 1u);
    EXPECT_TRUE(loggedWhereItWent());
}
