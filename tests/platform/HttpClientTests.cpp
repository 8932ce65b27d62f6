/*
 * Tests net::HttpClient's GET, POST and download calls against local servers made with
 * HttpTestServer and SilentListener, driving fnd::RunLoop::main() until the completion callbacks
 * arrive. Most tests push each result into a vector from the callback and call awaitResults, which
 * then waits a further 0.05 s so that a second callback for the same request would be counted.
 * Download tests use TemporaryFolder to check that the destination holds exactly the served bytes
 * and no other file, and patternBytes supplies payloads in which misplaced bytes show. The last
 * three tests cover getBlocking, including its time-out while a virtual clock is installed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Net/HttpClient.h"
#include "platform/HttpTestServer.h"
#include "support/BlockingGet.h"

namespace {

namespace fs = std::filesystem;

// Upper bound in seconds on how long awaitResults runs the loop for the awaited results; a test
// that gets fewer results then fails its size check instead of hanging.
constexpr double kReplyWait = 10.0;

// A fresh, uniquely named folder under the system temp directory, removed with its contents when
// the object goes out of scope.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "http-client-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer;
        // m_path is set only when the folder was created.
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        // The error_code overload reports failure instead of throwing, which keeps the destructor
        // from throwing during cleanup.
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }
    // Lists only the names at the folder's top level, in directory order; callers compare it with
    // an empty or one-name vector, so that order never matters.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path m_path;
};

std::string readFile(const fs::path& path)
{
    // Binary mode so the bytes compare exactly with what the server sent.
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

// Builds a deterministic payload of `size` bytes: byte i is (i*31 + i/251) & 0xFF, so i=1 gives 31
// and i=251 gives (7781+1) & 0xFF = 102; the i/251 term shifts the 256-byte cycle of i*31 so that
// a chunk written at the wrong offset does not match.
std::string patternBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 251) & 0xFF);
    return bytes;
}

// Runs the loop until `results` holds `count` entries (or the wait runs out),
// then a little longer so that a second, wrong call would show.
void awaitResults(const std::vector<net::HttpResult>& results, size_t count)
{
    fnd::RunLoop::main().runUntil([&] { return results.size() >= count; }, kReplyWait);
    // The predicate is never true, so this always runs the loop the full 0.05 s.
    fnd::RunLoop::main().runUntil([] { return false; }, 0.05);
}

TEST(HttpClient, OnlyStatusesFrom200To299Succeed)
{
    HttpTestServer server;
    // The route captures the digits after /status/ and replies with that number as its status and
    // in its body, so one handler serves every case.
    server.server().Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.status = std::stoi(request.matches[1]);
        response.set_content("body " + std::string(request.matches[1]), "text/plain");
    });
    ASSERT_TRUE(server.start());

    struct Case {
        const char* name;
        int status;
        bool succeeds;
    };
    // 299 and 300 mark the edges of the success range; 300 has no Location header, so there is no
    // redirect to follow.
    const Case cases[] = {
        {"ok", 200, true},
        {"created", 201, true},
        {"last success", 299, true},
        {"multiple choices without a location", 300, false},
        {"not found", 404, false},
        {"server error", 500, false},
    };
    net::HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<net::HttpResult> results;
        client.get(server.url("/status/" + std::to_string(c.status)),
                   [&](const net::HttpResult& result) { results.push_back(result); }, net::kUnboundedBody);
        awaitResults(results, 1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].status, c.status);
        // The body is delivered even when the status counts as a failure.
        EXPECT_EQ(results[0].body, "body " + std::to_string(c.status));
        EXPECT_EQ(results[0].succeeded(), c.succeeds) << results[0].error;
        if (!c.succeeds) {
            // A failed status must be named in the error message.
            EXPECT_NE(results[0].error.find(std::to_string(c.status)), std::string::npos) << results[0].error;
        }
    }
}

// A failed POST is reported once, as a failure with a message, and never as a reply.
TEST(HttpClient, FailedPostsReachOnlyTheFailurePath)
{
    HttpTestServer server;
    server.server().Post("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("{\"retCode\":1}", "application/json");
    });
    ASSERT_TRUE(server.start());

    struct Case {
        const char* name;
        std::string url;
    };
    // One case each for an error status, a refused connection, a string that is not a URL and a
    // non-HTTP scheme; every one must produce exactly one result, marked failed with a failure
    // kind.
    const Case cases[] = {
        {"status 500", server.url("/broken")},
        {"refused connection", refusedUrl("/mainDispatcher/dispatcher.htm")},
        {"not an address", "not a url"},
        {"file scheme", "file:///etc/hostname"},
    };
    net::HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<net::HttpResult> results;
        client.post(c.url, {net::FormPart::field("v", "00")},
                    [&](const net::HttpResult& result) { results.push_back(result); }, net::kUnboundedBody);
        awaitResults(results, 1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].succeeded());
        EXPECT_NE(results[0].failure, net::HttpFailure::None);
    }
}

TEST(HttpClient, TotalTimeOutIsAFailure)
{
    // Accepts the connection but never answers, so only the client's time-out can end the request.
    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    net::HttpClient client(net::HttpClient::Timeouts{1.0, 0.3});
    std::vector<net::HttpResult> results;
    client.get(silent.url("/"), [&](const net::HttpResult& result) { results.push_back(result); }, net::kUnboundedBody);
    awaitResults(results, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].succeeded());
    EXPECT_NE(results[0].error.find("timed out"), std::string::npos) << results[0].error;
}

TEST(HttpClient, DownloadReportsProgressAndEndsWithTheFileInPlace)
{
    // 3 MiB plus 17 bytes (3,145,745 in all), large enough to produce several progress reports.
    const std::string contents = patternBytes(3 * 1024 * 1024 + 17);
    HttpTestServer server;
    server.server().Get("/plan.pdf", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(contents, "application/pdf");
    });
    ASSERT_TRUE(server.start());
    TemporaryFolder folder;
    const fs::path destination = folder.path() / "plan.pdf";

    net::HttpClient client;
    std::vector<std::pair<int64_t, int64_t>> reports;
    std::vector<net::HttpResult> results;
    size_t reportsAtCompletion = 0;
    client.download(
        server.url("/plan.pdf"), destination.string(),
        [&](int64_t received, int64_t expected) { reports.emplace_back(received, expected); },
        [&](const net::HttpResult& result) {
            // Recording the count of reports here lets the check below catch any progress report
            // that arrives after the completion.
            reportsAtCompletion = reports.size();
            results.push_back(result);
        },
        net::kUnboundedBody);
    awaitResults(results, 1);

    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].succeeded()) << results[0].error;
    EXPECT_EQ(readFile(destination), contents);
    // A file name other than plan.pdf here would mean a temporary file was left behind.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"plan.pdf"});
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reportsAtCompletion, reports.size()) << "progress reported after the completion";
    const auto size = static_cast<int64_t>(contents.size());
    // The last report must show every byte received out of a known total.
    EXPECT_EQ(reports.back(), std::make_pair(size, size));
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(reports[i - 1].first, reports[i].first);
}

// A download that fails leaves no partial file and does not touch a file
// already at the destination.
TEST(HttpClient, FailedDownloadLeavesNoPartialFile)
{
    const std::string contents = patternBytes(512 * 1024);
    HttpTestServer server;
    server.server().Get("/missing.pdf", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("not here", "text/plain");
    });
    server.server().Get("/cut.pdf", [&](const httplib::Request&, httplib::Response& response) {
        // The reply promises the full 512 KiB but delivers only 262,144 bytes: the first call, at
        // offset 0, writes half, and the next call, at that offset, returns false, which ends the
        // connection early.
        response.set_content_provider(contents.size(), "application/pdf",
                                      [&](size_t offset, size_t, httplib::DataSink& sink) {
                                          // Half the promised bytes, then the connection drops.
                                          if (offset >= contents.size() / 2)
                                              return false;
                                          sink.write(contents.data() + offset, contents.size() / 2);
                                          return true;
                                      });
    });
    ASSERT_TRUE(server.start());

    struct Case {
        const char* name;
        std::string url;
        bool existingFile;
    };
    const Case cases[] = {
        {"status 404", server.url("/missing.pdf"), false},
        {"connection dropped halfway", server.url("/cut.pdf"), false},
        {"refused connection", refusedUrl("/plan.pdf"), false},
        {"dropped over an earlier copy", server.url("/cut.pdf"), true},
        {"404 over an earlier copy", server.url("/missing.pdf"), true},
    };
    net::HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const fs::path destination = folder.path() / "plan.pdf";
        if (c.existingFile)
            std::ofstream(destination, std::ios::binary) << "earlier copy";
        std::vector<net::HttpResult> results;
        client.download(c.url, destination.string(), nullptr,
                        [&](const net::HttpResult& result) { results.push_back(result); }, net::kUnboundedBody);
        awaitResults(results, 1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].succeeded());
        EXPECT_NE(results[0].failure, net::HttpFailure::None);
        // A failed download must neither delete nor overwrite a file already at the destination,
        // and must leave no extra file next to it.
        if (c.existingFile) {
            EXPECT_EQ(folder.entries(), std::vector<std::string>{"plan.pdf"});
            EXPECT_EQ(readFile(destination), "earlier copy");
        } else {
            // With no earlier copy, the folder must stay empty: no partial or temporary file.
            EXPECT_TRUE(folder.entries().empty());
        }
    }
}

TEST(HttpClient, DownloadIntoMissingFolderFailsWithAMessage)
{
    net::HttpClient client;
    std::vector<net::HttpResult> results;
    client.download("http://127.0.0.1:9/x", "/nonexistent-folder/plan.pdf", nullptr,
                    [&](const net::HttpResult& result) { results.push_back(result); }, net::kUnboundedBody);
    awaitResults(results, 1);
    ASSERT_EQ(results.size(), 1u);
    // The message must name the destination path so that the cause can be found.
    EXPECT_NE(results[0].error.find("/nonexistent-folder/plan.pdf"), std::string::npos) << results[0].error;
}

// Destroying the client with transfers in flight calls nobody back and leaves
// no temporary file.
TEST(HttpClient, DestroyedClientAbandonsItsTransfers)
{
    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    TemporaryFolder folder;
    int calls = 0;
    {
        net::HttpClient client;
        client.get(silent.url("/a"), [&](const net::HttpResult&) { ++calls; }, net::kUnboundedBody);
        client.download(silent.url("/b"), (folder.path() / "b.pdf").string(), [&](int64_t, int64_t) { ++calls; },
                        [&](const net::HttpResult&) { ++calls; }, net::kUnboundedBody);
        // Running the loop lets both transfers start before the client is destroyed at the closing
        // brace.
        fnd::RunLoop::main().runUntil([] { return false; }, 0.1);
    }
    // Gives any callback queued during destruction the chance to run; none may, for completion or
    // progress.
    fnd::RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(calls, 0);
    // The download's destination, or any temporary file beside it, must not exist.
    EXPECT_TRUE(folder.entries().empty());
}

TEST(HttpClient, BlockingGetReturnsTheReply)
{
    HttpTestServer server;
    server.server().Get("/v3/geocode/geo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("{\"address\":\"" + request.get_param_value("address") + "\"}", "application/json");
    });
    ASSERT_TRUE(server.start());
    // The address parameter is percent-encoded UTF-8; the handler echoes the decoded value, so the
    // body shows whether the query reached the server intact.
    net::HttpResult result = getBlocking(server.url("/v3/geocode/geo?address=%E4%B8%8A%E6%B5%B7"), 5.0);
    EXPECT_TRUE(result.succeeded()) << result.error;
    EXPECT_EQ(result.body, "{\"address\":\"上海\"}");
}

// Against a server that never answers, the blocking GET gives up at its
// time-out with a failure; the loop's other work goes on while it waits.
TEST(HttpClient, BlockingGetGivesUpOnASilentServer)
{
    SilentListener silent;
    ASSERT_NE(silent.port(), 0);
    bool queuedTaskRan = false;
    // Queued before the blocking call; it can run only if getBlocking keeps the main loop turning
    // while it waits.
    fnd::RunLoop::main().async([&] { queuedTaskRan = true; });

    auto started = std::chrono::steady_clock::now();
    net::HttpResult result = getBlocking(silent.url("/v3/geocode/geo"), 0.5);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_FALSE(result.succeeded());
    EXPECT_NE(result.failure, net::HttpFailure::None);
    // With a 0.5 s time-out, the wait must last about that long: not end early, and not run far
    // past it.
    EXPECT_GE(waited, 0.4);
    EXPECT_LT(waited, 5.0) << "the time-out did not end the wait";
    EXPECT_TRUE(queuedTaskRan);
}

// The test host runs on a virtual clock that moves only when told; curl's
// deadlines must still pass in real time, or a silent server would hang the call.
TEST(HttpClient, TimeOutsRunOnRealTimeUnderAVirtualClock)
{
    // Installs a clock that advances only when told, so both blocking calls below run with real
    // time frozen for the rest of the program.
    fnd::Clock::install(std::make_shared<fnd::VirtualClock>());
    SilentListener silent;
    HttpTestServer server;
    server.server().Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    // The result is kept and asserted only after the clock is removed, so a failed setup cannot
    // leave the virtual clock installed for later tests.
    bool ready = silent.port() != 0 && server.start();

    net::HttpResult silentResult = getBlocking(silent.url("/"), 0.3);
    net::HttpResult answeredResult = getBlocking(server.url("/ok"), 5.0);
    // Removed before any assertion for the same reason: an ASSERT failure returns from the test at
    // once.
    fnd::Clock::install(nullptr);

    ASSERT_TRUE(ready);
    EXPECT_FALSE(silentResult.succeeded());
    EXPECT_TRUE(answeredResult.succeeded()) << answeredResult.error;
    EXPECT_EQ(answeredResult.body, "ok");
}

} // namespace
