#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Foundation/RunLoop.h"
#include "Net/HttpClient.h"
#include "platform/HttpPosts.h"
#include "support/ReplyLosingServer.h"

namespace {

constexpr double kReplyWait = 10.0;

// Runs the loop until `results` holds `count` entries, then a little longer
// so that a second, wrong call would show.
void awaitResults(const std::vector<net::HttpResult>& results, size_t count)
{
    fnd::RunLoop::main().runUntil([&] { return results.size() >= count; }, kReplyWait);
    fnd::RunLoop::main().runUntil([] { return false; }, 0.05);
}

} // namespace

// The server reads the second request whole and closes the connection the
// first one left open: the request may have done its work, so the client
// must not send it again on a fresh connection. The loss is a failure, and
// the next request goes out as usual.
TEST(HttpClientSendOnce, AReplyLostAfterSendingIsAFailureAndTheRequestIsNotSentAgain)
{
    for (const HttpPostKind& c : kHttpPostKinds) {
        SCOPED_TRACE(c.name);
        ReplyLosingServer server([](const ReplyLosingServer::Request& request) -> std::optional<std::string> {
            if (request.target == "/lost")
                return std::nullopt;
            return ReplyLosingServer::reply(200, "answered " + request.target);
        });
        ASSERT_NE(server.port(), 0);
        net::HttpClient client;
        std::vector<net::HttpResult> results;
        auto record = [&results](const net::HttpResult& result) { results.push_back(result); };

        c.send(client, server.url("/first"), record, 0);
        awaitResults(results, 1);
        c.send(client, server.url("/lost"), record, 0);
        awaitResults(results, 2);
        EXPECT_EQ(server.requestCount(), 2) << "the lost request was sent again";
        c.send(client, server.url("/after"), record, 0);
        awaitResults(results, 3);

        ASSERT_EQ(results.size(), 3u);
        EXPECT_TRUE(results[0].succeeded()) << results[0].error;
        EXPECT_FALSE(results[1].succeeded());
        EXPECT_EQ(results[1].status, 0);
        EXPECT_NE(results[1].error.find("not sent again"), std::string::npos) << results[1].error;
        EXPECT_EQ(results[1].failure, net::HttpFailure::LostAfterSending) << "the server may have acted on the lost request";
        EXPECT_TRUE(results[2].succeeded()) << results[2].error;
        EXPECT_EQ(results[2].body, "answered /after");
        EXPECT_EQ(server.requestCount(), 3);
    }
}

// A redirect is an answer: the request it sends on is no resend.
TEST(HttpClientSendOnce, ARedirectIsStillFollowed)
{
    ReplyLosingServer server([](const ReplyLosingServer::Request& request) -> std::optional<std::string> {
        if (request.target == "/moved")
            return "HTTP/1.1 303 See Other\r\nLocation: /here\r\nContent-Length: 0\r\n\r\n";
        return ReplyLosingServer::reply(200, request.method + " " + request.target);
    });
    ASSERT_NE(server.port(), 0);
    net::HttpClient client;
    for (const HttpPostKind& c : kHttpPostKinds) {
        SCOPED_TRACE(c.name);
        std::vector<net::HttpResult> results;
        c.send(client, server.url("/moved"), [&results](const net::HttpResult& result) { results.push_back(result); },
               0);
        awaitResults(results, 1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].succeeded()) << results[0].error;
        EXPECT_EQ(results[0].body, "GET /here");
    }
}

// Whether a failed POST had gone out tells a caller whether the server may
// have acted on it: a reply lost on a fresh connection after sending says
// so; a connection that never opened does not.
TEST(HttpClientSendOnce, AFailureTellsWhetherTheRequestWentOut)
{
    ReplyLosingServer server([](const ReplyLosingServer::Request&) -> std::optional<std::string> {
        return std::nullopt;
    });
    ASSERT_NE(server.port(), 0);
    // A port that was free a moment ago: nothing listens there.
    std::string closedUrl;
    {
        ReplyLosingServer gone([](const ReplyLosingServer::Request&) -> std::optional<std::string> {
            return std::nullopt;
        });
        closedUrl = gone.url("/nobody");
    }
    for (const HttpPostKind& c : kHttpPostKinds) {
        SCOPED_TRACE(c.name);
        net::HttpClient client;
        std::vector<net::HttpResult> results;
        auto record = [&results](const net::HttpResult& result) { results.push_back(result); };
        c.send(client, server.url("/lost"), record, 0);
        awaitResults(results, 1);
        c.send(client, closedUrl, record, 0);
        awaitResults(results, 2);

        ASSERT_EQ(results.size(), 2u);
        EXPECT_FALSE(results[0].succeeded());
        EXPECT_EQ(results[0].failure, net::HttpFailure::LostAfterSending) << results[0].error;
        EXPECT_FALSE(results[1].succeeded());
        EXPECT_EQ(results[1].failure, net::HttpFailure::NoReply) << results[1].error;
    }
}
