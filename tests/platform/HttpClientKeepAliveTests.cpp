#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>
#include "Foundation/RunLoop.h"
#include "Net/HttpClient.h"
#include "platform/HttpPosts.h"
#include "support/ReplyLosingServer.h"

namespace {

// A server that announces "Keep-Alive: timeout=1" and closes a connection
// idle for longer than `closesAfterSeconds` just as a request arrives on it:
// it reads the request and closes without answering. Answered requests are
// counted by their path.
class ClosingWhenIdleServer {
public:
    explicit ClosingWhenIdleServer(double closesAfterSeconds)
        : m_server([this, closesAfterSeconds](const ReplyLosingServer::Request& request) -> std::optional<std::string> {
            std::lock_guard lock(m_mutex);
            m_connections.insert(request.connection);
            if (request.idleSeconds > closesAfterSeconds)
                return std::nullopt;
            ++m_answered[request.target];
            return ReplyLosingServer::reply(200, "answered", "text/plain", "Keep-Alive: timeout=1\r\n");
        })
    {
    }

    ReplyLosingServer& server() { return m_server; }
    std::map<std::string, int> answered()
    {
        std::lock_guard lock(m_mutex);
        return m_answered;
    }
    size_t connectionCount()
    {
        std::lock_guard lock(m_mutex);
        return m_connections.size();
    }

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_answered; // guarded by m_mutex
    std::set<int> m_connections;           // guarded by m_mutex
    ReplyLosingServer m_server;            // last: its threads use the members above
};

// One client sending `sends` posts, each after a pause drawn from
// [shortestPause, longestPause] seconds once the last one was answered (so
// the connection it kept lay idle that long), the two kinds of post in turn.
class Sender {
public:
    Sender(ReplyLosingServer& server, std::string name, int sends, double shortestPause, double longestPause)
        : m_server(server)
        , m_name(std::move(name))
        , m_sends(sends)
        , m_random(static_cast<unsigned>(std::hash<std::string>()(m_name)))
        , m_pause(shortestPause, longestPause)
    {
    }

    void start() { sendNext(); }
    bool isDone() const { return static_cast<int>(m_results.size()) == m_sends; }
    const std::vector<net::HttpResult>& results() const { return m_results; }

private:
    void sendNext()
    {
        const HttpPostKind& kind = kHttpPostKinds[m_results.size() % 2];
        const std::string path = "/" + m_name + "/" + std::to_string(m_results.size());
        kind.send(m_client, m_server.url(path), [this](const net::HttpResult& result) {
            m_results.push_back(result);
            if (!isDone())
                fnd::RunLoop::main().after(m_pause(m_random), [this] { sendNext(); });
        }, 0);
    }

    ReplyLosingServer& m_server;
    std::string m_name;
    int m_sends;
    net::HttpClient m_client;
    std::vector<net::HttpResult> m_results;
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_pause;
};

// Runs every sender to its end; false when they have not finished by then.
bool runAll(std::vector<std::unique_ptr<Sender>>& senders, double seconds)
{
    for (auto& sender : senders)
        sender->start();
    return fnd::RunLoop::main().runUntil(
        [&] {
            for (auto& sender : senders)
                if (!sender->isDone())
                    return false;
            return true;
        },
        seconds);
}

} // namespace

// Posts are never sent twice, so a request written to a connection the server
// is closing would be lost: the client uses a kept connection only while it
// has been idle for clearly less than the server's stated time-out. Clients in
// parallel, their requests spaced 0.8 to 2 s: none fails, and the server
// answers each exactly once.
TEST(HttpClientKeepAlive, NoRequestMeetsTheCloseOfAConnectionIdlePastTheServersTimeout)
{
    constexpr int kSenders = 20;
    constexpr int kSends = 12;
    ClosingWhenIdleServer closing(1);
    ASSERT_NE(closing.server().port(), 0);
    std::vector<std::unique_ptr<Sender>> senders;
    for (int index = 0; index < kSenders; ++index)
        senders.push_back(
            std::make_unique<Sender>(closing.server(), "sender" + std::to_string(index), kSends, 0.8, 2.0));

    ASSERT_TRUE(runAll(senders, 90)) << "the senders did not finish";

    int failures = 0;
    for (auto& sender : senders) {
        for (const net::HttpResult& result : sender->results()) {
            if (!result.succeeded() && ++failures <= 3)
                ADD_FAILURE() << result.error;
        }
    }
    EXPECT_EQ(failures, 0) << "of " << kSenders * kSends << " requests";
    const std::map<std::string, int> answered = closing.answered();
    EXPECT_EQ(answered.size(), static_cast<size_t>(kSenders * kSends));
    for (const auto& [path, count] : answered)
        EXPECT_EQ(count, 1) << path;
    EXPECT_EQ(closing.server().requestCount(), kSenders * kSends) << "a request was read and dropped";
}

// Honouring the time-out is no reason to give up keeping connections: requests
// a tenth of a second apart share one. (This server keeps them open whatever
// it states, so a stalled test process cannot lose a request here.)
TEST(HttpClientKeepAlive, AConnectionIdleWellWithinTheServersTimeoutIsUsedAgain)
{
    constexpr int kSends = 10;
    ClosingWhenIdleServer closing(std::numeric_limits<double>::infinity());
    ASSERT_NE(closing.server().port(), 0);
    std::vector<std::unique_ptr<Sender>> senders;
    senders.push_back(std::make_unique<Sender>(closing.server(), "quick", kSends, 0.1, 0.1));

    ASSERT_TRUE(runAll(senders, 30)) << "the sender did not finish";

    for (const net::HttpResult& result : senders[0]->results())
        EXPECT_TRUE(result.succeeded()) << result.error;
    EXPECT_LT(closing.connectionCount(), static_cast<size_t>(kSends / 2)) << "connections were not kept";
}
