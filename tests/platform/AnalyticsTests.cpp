/*
 * Drives svc::Analytics under a virtual clock and checks both the in-memory event list and the log
 * file, which holds one JSON object per line. Each test gets a fresh TestFolder and a VirtualClock
 * that the fixture installs as the process clock, so event times can be compared exactly. Events
 * are recorded only after start is given a non-empty key. An account from sign-in is attached to
 * later events until sign-off. A failed log write is reported through the log without dropping the
 * event, and memory is capped at kAnalyticsMemoryLimit while the file keeps every line.
 */
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/Clock.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/Value.h"
#include "Services/Analytics.h"
#include "TestFolder.h"

namespace {

// A fresh data folder and a virtual clock for one test.
class AnalyticsTest : public testing::Test {
protected:
    // The clock is installed here and cleared in the destructor, so one test's virtual time never
    // reaches another test.
    AnalyticsTest() { fnd::Clock::install(clock); }
    ~AnalyticsTest() override { fnd::Clock::install(nullptr); }

    // The log file's lines, each parsed; a line that is not JSON fails the test.
    std::vector<fnd::Value> logLines()
    {
        std::vector<fnd::Value> lines;
        // When the read gives no contents, the text is empty and the returned list is empty; the
        // dropped-event test relies on that.
        fnd::FileRead file = fnd::readWholeFile(svc::Analytics::logFilePath());
        std::istringstream text(file.contents.value_or(""));
        for (std::string line; std::getline(text, line);) {
            std::optional<fnd::Value> parsed = fnd::parseJSON(line);
            EXPECT_TRUE(parsed) << line;
            // A line that fails to parse still adds an empty Value, so later lines keep their
            // index against the events.
            lines.push_back(parsed.value_or(fnd::Value()));
        }
        return lines;
    }

    // Declared before analytics, so the folder is built before it and destroyed after it.
    TestFolder folder;
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    svc::Analytics analytics;
};

} // namespace

TEST_F(AnalyticsTest, EventsCarryClockTimeAndTheProfileInMemoryAndInTheLog)
{
    analytics.start("3a9d1c7e0b4f2a8d6c1e9b3a", 1, std::nullopt);
    // The virtual clock only moves through advance, so the first event's time equals this reading.
    const double start = clock->now();
    analytics.event("register");
    // Events after sign-in carry this account; register was recorded before it and has none.
    analytics.profileSignIn("13800000000");
    clock->advance(5);
    analytics.event("login");
    // Sign-off clears the account, so loginOut, at 5 + 2 = 7 seconds after start, has none.
    analytics.profileSignOff();
    clock->advance(2);
    analytics.event("loginOut");

    struct Expected { const char* name; double time; std::optional<std::string> account; };
    const Expected expected[] = {
        {"register", start, std::nullopt},
        {"login", start + 5, "13800000000"},
        {"loginOut", start + 7, std::nullopt},
    };
    const std::vector<fnd::Value> lines = logLines();
    ASSERT_EQ(analytics.events().size(), std::size(expected));
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index) {
        const Expected& e = expected[index];
        SCOPED_TRACE(e.name);
        const svc::AnalyticsEvent& kept = analytics.events()[index];
        EXPECT_EQ(kept.name, e.name);
        EXPECT_DOUBLE_EQ(kept.time, e.time);
        EXPECT_EQ(kept.account, e.account);

        EXPECT_EQ(fnd::at(lines[index], "event"), e.name);
        EXPECT_DOUBLE_EQ(fnd::doubleValue(fnd::at(lines[index], "time")), e.time);
        // An absent account must read back from the log as an empty Value.
        EXPECT_EQ(fnd::at(lines[index], "account"), e.account ? fnd::Value(*e.account) : fnd::Value());
    }
}

TEST_F(AnalyticsTest, EventsBeforeAStartWithAKeyAreDropped)
{
    std::vector<std::string> logged;
    fnd::LogCapture capture([&logged](const std::string& line) { logged.push_back(line); });
    // Dropped, because start has not been called.
    analytics.event("login");
    // An empty key does not start recording, so the next event is dropped too; the three captured
    // lines are the two drops and the key.
    analytics.start("", 1, std::nullopt);
    analytics.event("login");
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(logged.size(), 3u) << "one line per dropped event and one for the empty key";
}

TEST_F(AnalyticsTest, UnwritableLogIsOnlyLogged)
{
    analytics.start("key", 1, std::nullopt);
    // A folder at the file's path makes the append fail, while the event itself is kept in memory.
    std::filesystem::create_directories(svc::Analytics::logFilePath()); // a folder where the file should be
    std::vector<std::string> logged;
    // Capture begins only after start, so the single expected line comes from the failed write.
    fnd::LogCapture capture([&logged](const std::string& line) { logged.push_back(line); });

    analytics.event("filter");
    ASSERT_EQ(analytics.events().size(), 1u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(svc::Analytics::logFilePath()), std::string::npos);
}

TEST_F(AnalyticsTest, BrokenUtf8InTheAccountStillWritesAJsonLine)
{
    analytics.start("key", 1, std::nullopt);
    // The bytes 0xff and 0xfe never occur in valid UTF-8; logLines still has to parse the written
    // line as JSON.
    analytics.profileSignIn(std::string("138\xff\xfe", 5));
    analytics.event("login");
    const std::vector<fnd::Value> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(fnd::at(lines[0], "event"), "login");
}

TEST_F(AnalyticsTest, MemoryKeepsTheNewestEventsAndTheLogKeepsAll)
{
    analytics.start("key", 1, std::nullopt);
    // Runs limit + 1 times, e0 to e<limit>, one more than memory holds, so e0 is evicted and e1
    // becomes the oldest.
    for (size_t index = 0; index <= svc::kAnalyticsMemoryLimit; ++index)
        analytics.event("e" + std::to_string(index));
    ASSERT_EQ(analytics.events().size(), svc::kAnalyticsMemoryLimit);
    EXPECT_EQ(analytics.events().front().name, "e1");
    EXPECT_EQ(analytics.events().back().name, "e" + std::to_string(svc::kAnalyticsMemoryLimit));

    // Clearing empties memory only; the file still has all limit + 1 lines.
    analytics.clearEvents();
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_EQ(logLines().size(), svc::kAnalyticsMemoryLimit + 1);
}
