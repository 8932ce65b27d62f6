#include <filesystem>
#include <fstream>
#include <string>
#include <gtest/gtest.h>

#include "platform/TestFolder.h"
#include "support/StandInProcess.h"

// A data file whose day counts are out of range is refused with a message
// naming the entry; the server does not start with it.
namespace {

namespace fs = std::filesystem;

// LANJING_SOURCE_DIR is a macro, so the demo data is read from the source tree in place.
const fs::path kDemo = fs::path(LANJING_SOURCE_DIR) / "StandIn" / "data";

// The demo data in `folder`, with `fragment` as its last fragment.
std::string demoWith(const std::string& folder, const std::string& fragment)
{
    // copy_file with default options throws if the target already exists, which is one reason
    // every case gets a new, empty TestFolder.
    fs::copy_file(kDemo / "demo.json", fs::path(folder) / "demo.json");
    fs::copy(kDemo / "demo.d", fs::path(folder) / "demo.d");
    // The files and pages folders are linked back to the source data, not copied, since only
    // demo.d receives the test fragment.
    for (const char* shared : {"files", "pages"})
        fs::create_directory_symlink(kDemo / shared, fs::path(folder) / shared);
    // The unnamed stream is flushed and closed at the end of this statement, so the fragment is on
    // disk before the caller starts the server.
    std::ofstream(fs::path(folder) / "demo.d" / "zz-test.json") << fragment;
    return folder + "/demo.json";
}

} // namespace

TEST(StandInDataFile, DayCountsOutOfRangeAreRefusedNamingTheEntry)
{
    struct Case { const char* name; std::string fragment; std::string named; };
    // Each expected text only has to appear somewhere in the error. Only the far-ahead case checks
    // the 36500-day bound in the wording; the others check the entry and the value as printed, so
    // 1e300 is expected back as 1e+300.
    const Case cases[] = {
        {"a meeting far ahead", R"({"meetings": [{"id": "m999", "daysFromToday": 1000000000000000}]})",
         R"(meeting "m999": "daysFromToday" is 1000000000000000, more than 36500 days from today)"},
        {"a meeting far back", R"({"meetings": [{"id": "m998", "daysFromToday": -9223372036854775808}]})",
         R"(meeting "m998": "daysFromToday" is -9223372036854775808)"},
        {"a message", R"({"messages": [{"messageTitle": "太久以前", "daysAgo": 1e300}]})",
         R"(("太久以前"): "daysAgo" is 1e+300)"},
        {"an offered day", R"({"offeredDays": {"default": [{"daysFromToday": 1}, {"daysFromToday": 99999999999}]}})",
         R"("offeredDays" "default" day 1: "daysFromToday" is 99999999999)"},
        {"the offered window", R"({"offeredDays": {"windowDays": 4000000000000}})",
         R"("offeredDays": "windowDays" is 4000000000000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        StandInProcess server(demoWith(folder.path(), c.fragment));
        EXPECT_FALSE(server.isRunning());
        EXPECT_NE(server.errorText().find(c.named), std::string::npos) << server.errorText();
    }
    // A century either way is still taken.
    TestFolder folder;
    // -36500 sits exactly on the bound, so the check is inclusive: a century back still starts the
    // server.
    StandInProcess server(demoWith(folder.path(), R"({"meetings": [{"id": "m997", "daysFromToday": -36500}]})"));
    EXPECT_TRUE(server.isRunning()) << server.errorText();
}
