#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/UserDefaults.h"
#include "TestFolder.h"
#include "support/RefusedWrites.h"

namespace {

// What a fresh start of the application would find on disk.
std::optional<fnd::Value> storedFile()
{
    fnd::FileRead file = fnd::readWholeFile(fnd::UserDefaults::filePath());
    if (!file.contents)
        return std::nullopt;
    return fnd::parseJSON(*file.contents);
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(UserDefaults, ValuesSurviveARestart)
{
    TestFolder folder;
    fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
    defaults.setObject("YES", "LOADIMAGE");
    defaults.setObject(fnd::Value::array({"区块链", "AI"}), "sear42");
    defaults.setObject(fnd::Value{{"$class", "personLog"}, {"_roleId", 2}}, "USER");
    defaults.setObject(5, "count");
    defaults.setObject(true, "flag");

    // Another folder and back: the store reads the file again, as a new launch would.
    {
        TestFolder other;
        EXPECT_TRUE(defaults.objectForKey("LOADIMAGE").is_null());
    }
    fnd::Paths::setRoot(folder.path());
    EXPECT_EQ(defaults.objectForKey("USER"), (fnd::Value{{"$class", "personLog"}, {"_roleId", 2}}));
    EXPECT_EQ(defaults.arrayForKey("sear42"), fnd::Value::array({"区块链", "AI"}));

    struct Case { const char* key; std::optional<std::string> text; long integer; bool truth; };
    const Case cases[] = {
        {"LOADIMAGE", "YES", 0, true},
        {"count", "5", 5, true},
        {"flag", "1", 1, true},
        {"sear42", std::nullopt, 0, false},
        {"USER", std::nullopt, 0, false},
        {"absent", std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.stringForKey(c.key), c.text);
        EXPECT_EQ(defaults.integerForKey(c.key), c.integer);
        EXPECT_EQ(defaults.boolForKey(c.key), c.truth);
    }
    EXPECT_EQ(defaults.arrayForKey("count"), fnd::Value::array());
}

// Whoever keeps a value read from the store hears of every change to it, after
// the change is made, and may read the store from the notification.
TEST(UserDefaults, EveryChangePostsItsKeyOnceItIsMade)
{
    TestFolder folder;
    fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
    std::vector<std::pair<std::string, fnd::Value>> heard;
    fnd::ObserverToken observation = fnd::NotificationCenter::defaultCenter().addObserver(
        fnd::kUserDefaultsDidChange, &defaults, [&](const fnd::Notification& notification) {
            std::string key = fnd::displayText(fnd::at(notification.userInfo, "key"));
            heard.emplace_back(key, defaults.objectForKey(key));
        });

    defaults.setObject("wifi", "network");
    defaults.setObject(fnd::Value {{"_uid", "u1"}}, "USER");
    defaults.removeObjectForKey("USER");
    defaults.removeObjectForKey("never stored");
    defaults.setObject(fnd::Value(), "network");
    std::thread([&defaults] { defaults.setObject("none", "network"); }).join();

    const std::vector<std::pair<std::string, fnd::Value>> expected {
        {"network", "wifi"}, {"USER", {{"_uid", "u1"}}}, {"USER", nullptr}, {"network", nullptr}, {"network", "none"},
    };
    EXPECT_EQ(heard, expected);
}

// Held changes are read and heard of at once but reach the disk only when
// written, all in one write, into the folder they were made in; later changes
// are written each at once again.
TEST(UserDefaults, HeldChangesAreReadAtOnceAndWrittenTogetherWhenAsked)
{
    TestFolder folder;
    fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
    defaults.setObject("before", "kept");
    int heard = 0;
    fnd::ObserverToken observation = fnd::NotificationCenter::defaultCenter().addObserver(
        fnd::kUserDefaultsDidChange, &defaults, [&heard](const fnd::Notification&) { ++heard; });

    defaults.holdWrites();
    defaults.setObject("wifi", "network");
    defaults.setObject("761fd5279a3a18d0", "push.device");
    EXPECT_EQ(defaults.stringForKey("network"), "wifi");
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(storedFile(), (fnd::Value{{"kept", "before"}})) << "a held change reached the disk";

    defaults.writeHeldChanges();
    EXPECT_EQ(storedFile(), (fnd::Value{{"kept", "before"}, {"network", "wifi"}, {"push.device", "761fd5279a3a18d0"}}));
    defaults.setObject("none", "network");
    EXPECT_EQ(fnd::at(*storedFile(), "network"), "none") << "writes stayed held";

    defaults.holdWrites();
    defaults.setObject("held", "network");
    {
        TestFolder other;
        EXPECT_TRUE(defaults.objectForKey("network").is_null());
        defaults.writeHeldChanges();
        EXPECT_FALSE(storedFile().has_value()) << "a change went to another folder";
    }
    fnd::Paths::setRoot(folder.path());
    EXPECT_EQ(defaults.stringForKey("network"), "held");
}

TEST(UserDefaults, RemovingAndSettingNullDeleteTheKeyOnDisk)
{
    TestFolder folder;
    fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
    defaults.setObject("a", "first");
    defaults.setObject("b", "second");
    defaults.removeObjectForKey("first");
    defaults.setObject(nullptr, "second");
    EXPECT_TRUE(defaults.objectForKey("first").is_null());
    EXPECT_EQ(storedFile(), fnd::Value::object());
    // Only the store's file is left: no temporaries.
    EXPECT_EQ(filesIn(fnd::Paths::preferences()), std::vector<std::string>{"defaults.json"});
}

// A write that fails says so, yet the change holds for the session; the next
// write that succeeds takes every change made meanwhile to the disk.
TEST(UserDefaults, AFailedWriteKeepsTheChangeInMemoryAndSaysSo)
{
    TestFolder folder;
    fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
    EXPECT_TRUE(defaults.setObject("old", "USER"));
    EXPECT_TRUE(defaults.setObject("kept", "other"));
    {
        RefusedWrites full(fnd::UserDefaults::filePath());
        fnd::LogCapture quiet([](const std::string&) { });
        EXPECT_FALSE(defaults.setObject("new", "USER"));
        EXPECT_FALSE(defaults.removeObjectForKey("other"));
        EXPECT_TRUE(defaults.removeObjectForKey("never stored"));
        EXPECT_EQ(defaults.stringForKey("USER"), "new");
        EXPECT_TRUE(defaults.objectForKey("other").is_null());
    }
    EXPECT_TRUE(defaults.setObject("YES", "LOADIMAGE"));
    EXPECT_EQ(storedFile(), (fnd::Value {{"USER", "new"}, {"LOADIMAGE", "YES"}}));
}

TEST(UserDefaults, UnreadableFileIsSetAsideAndTheStoreStartsEmpty)
{
    struct Case { const char* name; std::string contents; };
    const Case cases[] = {
        {"half-written JSON", R"({"USER": {"_uid": "1)"},
        {"binary bytes", std::string("\x01\0\xff\xfe", 4)},
        {"an array, not a dictionary", R"(["USER"])"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        writeText(fnd::UserDefaults::filePath(), c.contents);
        std::vector<std::string> lines;
        fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });

        fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
        EXPECT_TRUE(defaults.objectForKey("USER").is_null());
        EXPECT_EQ(lines.size(), 1u);

        std::vector<std::string> names = filesIn(fnd::Paths::preferences());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("defaults.json.corrupt-", 0), 0u);
        fnd::FileRead aside = fnd::readWholeFile(fnd::Paths::preferences() + "/" + names[0]);
        EXPECT_EQ(aside.contents, c.contents);

        defaults.setObject("YES", "LOADIMAGE");
        EXPECT_EQ(storedFile(), (fnd::Value{{"LOADIMAGE", "YES"}}));
    }
}

// A child process writes keys k0, k1, ... one change at a time and is killed
// with SIGKILL at random moments; each new child continues the sequence from
// what is on disk. The file must always parse and hold exactly k0..k(n-1),
// and no write that reached the disk may be lost. The rounds go on until
// enough of them found the file grown (a busy machine may give a child no
// time before its kill), up to a count no machine that runs the tests needs.
TEST(UserDefaults, KillAtAnyMomentLeavesAWholePrefixOfTheWrites)
{
    constexpr int kRounds = 40;
    constexpr size_t kGrowingRounds = 11;
    constexpr int kMostRounds = 1000;
    TestFolder folder;
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    size_t previousCount = 0;
    size_t grewCount = 0;
    for (int round = 0; (round < kRounds || grewCount < kGrowingRounds) && round < kMostRounds; ++round) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
            fnd::LogCapture silence([](const std::string&) { });
            for (long i = static_cast<long>(storedFile().value_or(fnd::Value::object()).size());; ++i)
                defaults.setObject(i, "k" + std::to_string(i));
        }
        // Real processes and a real disk: the random moment is a real delay.
        usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::optional<fnd::Value> stored = storedFile();
        if (!std::filesystem::exists(fnd::UserDefaults::filePath())) {
            EXPECT_EQ(previousCount, 0u);
            continue;
        }
        ASSERT_TRUE(stored.has_value());
        ASSERT_TRUE(stored->is_object());
        size_t index = 0;
        for (const auto& [key, value] : stored->items()) {
            ASSERT_EQ(key, "k" + std::to_string(index));
            ASSERT_EQ(value, static_cast<long>(index));
            ++index;
        }
        EXPECT_GE(stored->size(), previousCount);
        if (stored->size() > previousCount)
            ++grewCount;
        previousCount = stored->size();
    }
    // The children did get work done between the kills.
    EXPECT_GE(grewCount, kGrowingRounds);

    // The next start reads the last whole file and clears the killed writers' temporaries.
    { TestFolder other; }
    fnd::Paths::setRoot(folder.path());
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey("k" + std::to_string(previousCount - 1)),
              static_cast<long>(previousCount - 1));
    EXPECT_EQ(filesIn(fnd::Paths::preferences()), std::vector<std::string>{"defaults.json"});
}
