/*
 * Tests the transport layer: which transport `Transport::current()` hands out, the real
 * `HttpTransport` posting a form to a local `HttpTestServer` and holding replies to its size cap,
 * and the `ScriptedTransport` double's rule matching, request recording and held replies. Replies
 * come back through callbacks, never inside `postForm`, so each test runs the main run loop
 * (`runUntil` with a time limit, or `drain`) before it checks what it heard. The real-server tests
 * ask for `Connection: close` so the server can stop without waiting on a kept connection.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>
#include "Foundation/RunLoop.h"
#include "Net/HttpTransport.h"
#include "platform/HttpTestServer.h"
#include "support/ScriptedTransport.h"

namespace {

// Longest wait handed to `runUntil` for a real reply over loopback; past it `runUntil` returns
// false and the ASSERT ends the test instead of hanging it.
constexpr double kReplyWait = 10.0;

// Folds a result into one comparable string: a success as status and body, e.g. "200 1", a failure
// as "failed: " plus its error, so each case compares a single string.
std::string describe(const net::HttpResult& result)
{
    return result.succeeded() ? std::to_string(result.status) + " " + result.body : "failed: " + result.error;
}

TEST(Transport, CurrentIsTheHttpTransportUnlessAnotherIsInstalled)
{
    // With nothing installed, `current()` is an `HttpTransport`; the `dynamic_cast` yields null
    // for any other type.
    EXPECT_NE(dynamic_cast<net::HttpTransport*>(&net::Transport::current()), nullptr);
    auto scripted = std::make_shared<ScriptedTransport>();
    net::Transport::install(scripted);
    EXPECT_EQ(&net::Transport::current(), scripted.get());
    // Installing nullptr brings the default back, which also keeps the scripted transport from
    // leaking into later tests.
    net::Transport::install(nullptr);
    EXPECT_NE(dynamic_cast<net::HttpTransport*>(&net::Transport::current()), nullptr);
}

TEST(Transport, HttpTransportPostsTheFormOverHttp)
{
    // Written on the server's thread inside the handler, read here only after `runUntil` has seen
    // the reply arrive.
    std::string received;
    HttpTestServer server;
    server.server().Post("/mainDispatcher/dispatcher.htm",
                         [&](const httplib::Request& request, httplib::Response& response) {
                             // `get_file_value` reads a multipart part, so this checks that the
                             // field goes out as part "v" of a multipart form.
                             received = request.get_file_value("v").content;
                             // The shared client would otherwise keep the connection open
                             // past the server's life, and stopping the server waits for it.
                             response.set_header("Connection", "close");
                             response.set_content("1", "application/json");
                         });
    ASSERT_TRUE(server.start());
    std::optional<net::HttpResult> result;
    net::HttpTransport transport;
    transport.postForm(server.url("/mainDispatcher/dispatcher.htm"), {net::FormPart::field("v", "A1B2")},
                       [&](const net::HttpResult& reply) { result = reply; });
    // The ASSERT stops the test before `*result` is dereferenced when no reply came within
    // `kReplyWait`.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return result.has_value(); }, kReplyWait));
    EXPECT_EQ(describe(*result), "200 1");
    EXPECT_EQ(received, "A1B2");
}

// The API server's replies are capped: a reply of the cap arrives, one a byte
// past it is a transport failure with nothing of it kept.
TEST(Transport, HttpTransportRefusesAReplyPastTheApiCap)
{
    struct Case {
        const char* name;
        size_t size;
        bool succeeds;
    };
    // The two sizes straddle the cap by one byte, so an off-by-one in the check fails one case or
    // the other.
    const Case cases[] = {
        {"the cap", net::HttpTransport::kMaximumReplyBytes, true},
        {"a byte past the cap", net::HttpTransport::kMaximumReplyBytes + 1, false},
    };
    // Atomic because the handler reads it on the server's thread while the loop below sets it on
    // this one.
    std::atomic<size_t> size{0};
    HttpTestServer server;
    server.server().Post("/mainDispatcher/dispatcher.htm", [&size](const httplib::Request&, httplib::Response& response) {
        response.set_header("Connection", "close");
        // With no stated length the body is chunked, so the client can't see the size up front and
        // has to stop reading partway through.
        streamReply(response, size);
    });
    ASSERT_TRUE(server.start());
    net::HttpTransport transport;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the post, so the handler serving this post streams this case's size.
        size = c.size;
        std::optional<net::HttpResult> result;
        transport.postForm(server.url("/mainDispatcher/dispatcher.htm"), {net::FormPart::field("v", "A1B2")},
                           [&](const net::HttpResult& reply) { result = reply; });
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return result.has_value(); }, kReplyWait));
        EXPECT_EQ(result->succeeded(), c.succeeds) << result->error;
        // A refused reply reports status 0 and an empty body although the server answered 200.
        EXPECT_EQ(result->status, c.succeeds ? 200 : 0);
        EXPECT_EQ(result->body.size(), c.succeeds ? c.size : 0);
    }
}

// A transport that reads a reply whole (as the benchmarks' scripted servers
// do) is held to the same cap: past it the reply is lost after sending, as
// one the HTTP client refused unread.
TEST(Transport, CappedHoldsAReplyReadWholeToTheApiCap)
{
    // `capped` is applied to results already held whole, the way a transport that doesn't stream
    // would produce them.
    const uint64_t cap = net::HttpTransport::kMaximumReplyBytes;
    struct Case {
        const char* name;
        net::HttpResult result;
        net::HttpFailure failure;
        size_t bodyBytes;
    };
    const Case cases[] = {
        {"the cap", net::HttpResult::fromStatus(200, std::string(cap, 'x')), net::HttpFailure::None, cap},
        {"a byte past the cap", net::HttpResult::fromStatus(200, std::string(cap + 1, 'x')),
         net::HttpFailure::LostAfterSending, 0},
        {"an error page past the cap", net::HttpResult::fromStatus(500, std::string(cap + 1, 'x')),
         net::HttpFailure::LostAfterSending, 0},
        {"refused unread", net::HttpResult::tooLarge(200, cap), net::HttpFailure::LostAfterSending, 0},
        {"no reply", net::HttpResult::noReply("Couldn't connect to server"), net::HttpFailure::NoReply, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const net::HttpResult capped = net::HttpTransport::capped(c.result);
        EXPECT_EQ(capped.failure, c.failure);
        EXPECT_EQ(capped.body.size(), c.bodyBytes);
        if (c.failure == net::HttpFailure::LostAfterSending) {
            // Every case lost for its size carries the same error text as `tooLarge(200, cap)`,
            // whatever status it started with.
            EXPECT_EQ(capped.error, net::HttpResult::tooLarge(200, cap).error);
        }
    }
}

TEST(ScriptedTransport, AnswersByPathOrMatcherAndTheLatestRuleWins)
{
    ScriptedTransport transport;
    transport.on("/user/about.htm", ScriptedTransport::reply("about"));
    transport.on("/mainDispatcher/dispatcher.htm", ScriptedTransport::reply("dispatcher"));
    // A matcher on part "v", added after the path rule for the dispatcher, so the two compete for
    // the same path.
    transport.on([](const ScriptedTransport::Request& request) {
        const net::FormPart* v = request.part("v");
        return v && v->data == "SIGNIN";
    }, ScriptedTransport::reply("{\"retCode\":1}"));
    transport.on("/broken", ScriptedTransport::reply("oops", 500));
    transport.on("/down", ScriptedTransport::fail("Couldn't connect to server"));

    struct Case {
        const char* name;
        std::string url;
        std::string v;
        std::string expected;
    };
    // Host, port and query are ignored ("h:8080 ... ?x=1" still matches by path). "OTHER" fails
    // the matcher, so the earlier path rule answers, while "SIGNIN" matches both and the later
    // rule wins. A 500 from a rule is reported as a failure, and a path with no rule fails with
    // that path named.
    const Case cases[] = {
        {"by path", "http://h/user/about.htm", "", "200 about"},
        {"path without a matching matcher", "http://h:8080/mainDispatcher/dispatcher.htm?x=1", "OTHER",
         "200 dispatcher"},
        {"matcher added later wins", "http://h/mainDispatcher/dispatcher.htm", "SIGNIN", "200 {\"retCode\":1}"},
        {"status outside 2xx fails", "http://h/broken", "", "failed: HTTP status 500"},
        {"scripted failure", "http://h/down", "", "failed: Couldn't connect to server"},
        {"no rule", "http://h/elsewhere", "", "failed: no scripted reply for /elsewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so exactly one callback per post is expected.
        std::vector<std::string> heard;
        transport.postForm(c.url, {net::FormPart::field("v", c.v)},
                           [&](const net::HttpResult& result) { heard.push_back(describe(result)); });
        // The reply must not come back synchronously; only the `drain` below delivers it.
        EXPECT_TRUE(heard.empty()) << "answered inside postForm";
        fnd::RunLoop::main().drain();
        EXPECT_EQ(heard, std::vector<std::string>{c.expected});
    }
}

TEST(ScriptedTransport, RecordsEveryRequestWithItsParts)
{
    ScriptedTransport transport;
    transport.postForm("http://h/mainDispatcher/dispatcher.htm",
                       {net::FormPart::field("v", "ABC"), net::FormPart::file("file", "1.png", "image/png", "\x89PNG")},
                       nullptr);
    // A string that isn't a URL is recorded too, with an empty path rather than rejected.
    transport.postForm("not a url", {}, nullptr);
    fnd::RunLoop::main().drain();

    const std::vector<ScriptedTransport::Request>& requests = transport.requests();
    // Both posts are recorded though no rule answers them.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, "http://h/mainDispatcher/dispatcher.htm");
    EXPECT_EQ(requests[0].path, "/mainDispatcher/dispatcher.htm");
    ASSERT_EQ(requests[0].parts.size(), 2u);
    EXPECT_EQ(requests[0].part("v")->data, "ABC");
    EXPECT_FALSE(requests[0].part("v")->isFile());
    const net::FormPart* file = requests[0].part("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "1.png");
    EXPECT_EQ(file->contentType, "image/png");
    EXPECT_EQ(file->data, "\x89PNG");
    // `part` returns nullptr for a name the request doesn't carry.
    EXPECT_EQ(requests[0].part("missing"), nullptr);
    EXPECT_EQ(requests[1].path, "");
}

// Held replies arrive only when released, in the order the test releases them.
TEST(ScriptedTransport, HeldRepliesArriveInReleaseOrder)
{
    ScriptedTransport transport;
    // A catch-all rule whose reply echoes each request's "v" so the order of delivery can be seen.
    transport.on([](const ScriptedTransport::Request&) { return true; },
                 [](const ScriptedTransport::Request& request) {
                     return net::HttpResult::fromStatus(200, request.part("v")->data);
                 });
    transport.setHoldsReplies(true);
    std::vector<std::string> heard;
    for (const char* v : {"first", "second", "third"}) {
        transport.postForm("http://h/p", {net::FormPart::field("v", v)},
                           [&](const net::HttpResult& result) { heard.push_back(result.body); });
    }
    // Draining alone doesn't deliver held replies.
    fnd::RunLoop::main().drain();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(transport.heldCount(), 3u);

    // Index 2 in hold order (zero-based) is the third post, released ahead of the others.
    transport.releaseHeld(2);
    fnd::RunLoop::main().drain();
    EXPECT_EQ(heard, std::vector<std::string>{"third"});
    transport.releaseAllHeld();
    fnd::RunLoop::main().drain();
    // The rest then arrive in the order they were held.
    EXPECT_EQ(heard, (std::vector<std::string>{"third", "first", "second"}));
    EXPECT_EQ(transport.heldCount(), 0u);
}

} // namespace
