#include <filesystem>
#include <fstream>
#include <string>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "platform/TestFolder.h"

// A data file whose day counts are out of range is refused with a message
// naming the entry; the server does not start with it.
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(LANJING_SOURCE_DIR) / "StandIn" / "data";

// The demo data in `folder`, with `fragment` as its last fragment.
std::string demoWith(const std::string& folder, const std::string& fragment)
{
    fs::copy_file(kDemo / "demo.json", fs::path(folder) / "demo.json");
    fs::copy(kDemo / "demo.d", fs::path(folder) / "demo.d");
    for (const char* shared : {"files", "pages"})
        fs::create_directory_symlink(kDemo / shared, fs::path(folder) / shared);
    std::ofstream(fs::path(folder) / "demo.d" / "zz-test.json") << fragment;
    return folder + "/demo.json";
}

struct Start {
    std::string firstLine; // standard output and error together
    bool running = false;
};

// Starts standin-server on `data` and reads its first line, within a bounded
// wall time; a server that runs is ended again.
Start startOn(const std::string& data)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const std::string binary = LANJING_BINARY_DIR "/standin-server";
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(ends[1], STDOUT_FILENO);
        dup2(ends[1], STDERR_FILENO);
        close(ends[0]);
        close(ends[1]);
        execl(binary.c_str(), binary.c_str(), "--port", "0", "--data", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    std::string output;
    pollfd watch {ends[0], POLLIN, 0};
    while (child > 0 && output.find('\n') == std::string::npos && poll(&watch, 1, 10000) > 0) {
        char buffer[512];
        const ssize_t count = read(ends[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        output.append(buffer, static_cast<size_t>(count));
    }
    close(ends[0]);
    Start start {output.substr(0, output.find('\n')), output.rfind("listening on ", 0) == 0};
    if (child > 0) {
        if (start.running)
            kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    return start;
}

} // namespace

TEST(StandInDataFile, DayCountsOutOfRangeAreRefusedNamingTheEntry)
{
    struct Case { const char* name; std::string fragment; std::string named; };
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
        const Start start = startOn(demoWith(folder.path(), c.fragment));
        EXPECT_FALSE(start.running);
        EXPECT_NE(start.firstLine.find(c.named), std::string::npos) << start.firstLine;
    }
    // A century either way is still taken.
    TestFolder folder;
    const Start start = startOn(demoWith(folder.path(), R"({"meetings": [{"id": "m997", "daysFromToday": -36500}]})"));
    EXPECT_TRUE(start.running) << start.firstLine;
}
