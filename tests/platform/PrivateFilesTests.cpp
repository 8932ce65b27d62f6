#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "Chat/Store.h"
#include "Foundation/Files.h"
#include "Services/Analytics.h"
#include "TestFolder.h"
#include "platform/StoredTextMessage.h"

// The files that hold the person's data are theirs alone (0600), whatever
// the umask, and files an earlier version left readable by others are
// narrowed when next used: the account's chat database with the write-ahead
// log and shared memory SQLite keeps beside it, and the analytics log.
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivate = 0600;

// The umask a desktop session usually has, for the test's length.
class CommonUmask {
public:
    CommonUmask() : m_previous(umask(022)) {}
    ~CommonUmask() { umask(m_previous); }

private:
    mode_t m_previous;
};

mode_t modeOf(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// A database in write-ahead-log mode as an earlier version left it, 0644,
// with its log and shared memory held open (so still there) by `db`.
sqlite3* openWorldReadableDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE earlier (x); INSERT INTO earlier VALUES (1);", nullptr,
                 nullptr, nullptr);
    return db;
}

class PrivateFilesTest : public testing::Test {
protected:
    std::string database() const { return folder.path() + "/chat/alice/messages.db"; }

    CommonUmask commonUmask;
    TestFolder folder;
};

} // namespace

TEST_F(PrivateFilesTest, TheChatDatabaseAndItsCompanionsAreTheOwnersAlone)
{
    struct Case {
        const char* name;
        bool earlierFiles;
    };
    for (const Case c : {Case{"made now", false}, Case{"left 0644 by an earlier version", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path() + "/chat");
        fs::create_directories(fs::path(database()).parent_path());
        sqlite3* earlier = c.earlierFiles ? openWorldReadableDatabase(database()) : nullptr;
        if (c.earlierFiles) {
            ASSERT_EQ(modeOf(database() + "-wal"), 0644u);
            ASSERT_EQ(modeOf(database() + "-shm"), 0644u);
        }

        auto store = chat::Store::open(database());
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->insertMessage(storedTextMessage("m1")));
        for (const char* suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            ASSERT_TRUE(fs::exists(database() + suffix));
            EXPECT_EQ(modeOf(database() + suffix), kPrivate);
        }
        store.reset();
        sqlite3_close(earlier);
    }
}

TEST_F(PrivateFilesTest, TheAnalyticsLogIsTheOwnersAlone)
{
    const std::string log = svc::Analytics::logFilePath();
    for (bool earlierFile : {false, true}) {
        SCOPED_TRACE(earlierFile ? "left 0644 by an earlier version" : "made now");
        fs::remove(log);
        if (earlierFile) {
            std::ofstream(log) << "{\"event\":\"earlier\"}\n";
            ASSERT_EQ(modeOf(log), 0644u);
        }
        svc::Analytics analytics;
        analytics.start("3a9d1c7e0b4f2a8d6c1e9b3a", 1, std::nullopt);
        analytics.profileSignIn("13800000001");
        analytics.event("login");
        EXPECT_EQ(modeOf(log), kPrivate);
        const std::string text = fnd::readWholeFile(log).contents.value_or("");
        EXPECT_NE(text.find("\"login\""), std::string::npos);
        EXPECT_EQ(text.find("earlier") != std::string::npos, earlierFile) << "appended, not replaced";
    }
}

// A link where a private file belongs is not followed: what it points at
// keeps its mode and is not written.
TEST_F(PrivateFilesTest, ALinkInAPrivateFilesPlaceIsNotFollowed)
{
    const std::string target = folder.path() + "/elsewhere";
    std::ofstream(target) << "kept";
    fs::permissions(target, fs::perms(0644));
    const std::string log = svc::Analytics::logFilePath();
    fs::create_symlink(target, log);

    EXPECT_FALSE(fnd::appendToPrivateFile(log, "line\n").ok);
    EXPECT_FALSE(fnd::makePrivateFile(log, fnd::IfAbsent::Create).ok);
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(fnd::readWholeFile(target).contents, "kept");
}
