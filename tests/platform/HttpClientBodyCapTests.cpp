#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Foundation/RunLoop.h"
#include "Net/HttpClient.h"
#include "platform/HttpPosts.h"
#include "platform/HttpTestServer.h"
#include "platform/TestFolder.h"

namespace {

constexpr uint64_t kCap = 1 << 20;
// Far more than the cap, and than the socket buffers between server and client.
constexpr size_t kHugeBody = 256u << 20;

// Serves /stated (a body of kHugeBody bytes, its length stated), /chunked
// (bytes without a stated length until the client stops) and /small,
// counting the bytes the client took off the server's hands.
struct HugeBodyServer {
    HugeBodyServer()
    {
        auto sendChunk = [this](httplib::DataSink& sink, size_t length) {
            const std::string chunk(std::min<size_t>(length, 1 << 16), 'x');
            if (!sink.write(chunk.data(), chunk.size()))
                return false;
            sent += chunk.size();
            return true;
        };
        auto stated = [sendChunk](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kHugeBody, "image/jpeg",
                                          [sendChunk](size_t, size_t length, httplib::DataSink& sink) {
                                              return sendChunk(sink, length);
                                          });
        };
        auto chunked = [sendChunk](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("image/jpeg", [sendChunk](size_t offset, httplib::DataSink& sink) {
                if (offset >= kHugeBody) {
                    sink.done();
                    return true;
                }
                return sendChunk(sink, 1 << 16);
            });
        };
        auto small = [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(1000, 's'), "image/jpeg");
        };
        server.server().Get("/stated", stated).Post("/stated", stated);
        server.server().Get("/chunked", chunked).Post("/chunked", chunked);
        server.server().Get("/small", small).Post("/small", small);
        server.start();
    }

    HttpTestServer server;
    std::atomic<size_t> sent{0};
};

} // namespace

// A reply longer than the cap is a failure that names the cap and keeps the
// status, whichever way it was asked for; a stated length is refused before
// the body is read, and a body without one is cut off once it passes the cap.
// A body within the cap arrives.
TEST(HttpClientBodyCap, ABodyPastTheCapIsRefusedWithoutReadingIt)
{
    struct Case {
        const char* name;
        const char* path;
        bool succeeds;
    };
    const Case cases[] = {
        {"stated length", "/stated", false},
        {"no stated length", "/chunked", false},
        {"within the cap", "/small", true},
    };
    std::vector<HttpPostKind> ways(std::begin(kHttpPostKinds), std::end(kHttpPostKinds));
    ways.push_back({"get", [](net::HttpClient& client, const std::string& url, net::HttpClient::Completion done,
                              uint64_t cap) { client.get(url, std::move(done), cap); }});
    HugeBodyServer huge;
    net::HttpClient client;
    for (const HttpPostKind& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.name);
            huge.sent = 0;
            std::vector<net::HttpResult> results;
            way.send(client, huge.server.url(c.path),
                     [&results](const net::HttpResult& result) { results.push_back(result); }, kCap);
            fnd::RunLoop::main().runUntil([&results] { return !results.empty(); }, 30);
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].succeeded(), c.succeeds) << results[0].error;
            EXPECT_EQ(results[0].status, 200);
            if (c.succeeds) {
                EXPECT_EQ(results[0].body.size(), 1000u);
                continue;
            }
            EXPECT_TRUE(results[0].body.empty());
            EXPECT_NE(results[0].error.find(std::to_string(kCap)), std::string::npos) << results[0].error;
            EXPECT_LT(huge.sent.load(), kHugeBody / 4) << "the client went on reading";
        }
    }
}

// A download past the cap fails as it passes it, whether its length is
// stated or not, and leaves nothing on disk: no partial file, and the older
// file of that name as it was. One within the cap lies in place.
TEST(HttpClientBodyCap, ADownloadPastTheCapLeavesNoFileAndKeepsTheOlderOne)
{
    TestFolder folder;
    HttpTestServer server;
    server.server().Get(R"(/(stated|chunked)/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        streamReply(response, std::stoull(request.matches[2]), "", "", request.matches[1] == "stated");
    });
    ASSERT_TRUE(server.start());
    const std::string destination = folder.path() + "/plan.pdf";
    struct Case { const char* name; std::string path; bool succeeds; };
    const Case cases[] = {
        {"stated length past the cap", "/stated/" + std::to_string(kCap + 1), false},
        {"no stated length past the cap", "/chunked/" + std::to_string(4 * kCap), false},
        {"within the cap", "/stated/" + std::to_string(kCap), true},
    };
    net::HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(destination, std::ios::trunc) << "older";
        std::vector<net::HttpResult> results;
        client.download(server.url(c.path), destination, {},
                        [&results](const net::HttpResult& result) { results.push_back(result); }, kCap);
        fnd::RunLoop::main().runUntil([&results] { return !results.empty(); }, 30);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].succeeded(), c.succeeds) << results[0].error;
        EXPECT_EQ(results[0].failure == net::HttpFailure::TooLarge, !c.succeeds);
        EXPECT_EQ(std::filesystem::file_size(destination), c.succeeds ? kCap : std::string("older").size());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
            << "a partial file was left beside the destination";
    }
}
