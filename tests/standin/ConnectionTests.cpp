#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "RawConnection.h"
#include "StandInFixture.h"

// Clients that hold connections without finishing anything, and bodies past
// the cap, against the stand-in: whatever they do, others are answered and
// nothing over the cap is read. "Answered" means within the test client's
// own patience (httplib's 5 s read time-out), not within a figure; the
// figures are standin-load's and standin-figures'.
namespace {

constexpr int kMoreThanEveryWorker = 100;
constexpr size_t kMiB = 1024 * 1024;

long retCode(const fnd::Value& reply)
{
    return fnd::intValue(fnd::at(reply, "retCode"));
}

// Connections that keep a request going a byte at a time, every connection a
// byte every 200 ms, for as long as they live: no per-read time-out ever ends them.
class Trickle {
public:
    Trickle(int port, int count)
    {
        for (int index = 0; index < count; ++index)
            m_connections.push_back(std::make_unique<RawConnection>(port));
        m_thread = std::thread([this] {
            const std::string request = "POST /mainDispatcher/dispatcher.htm HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                        "X-Padding: " + std::string(1000, 'x');
            for (size_t sent = 0; !m_stopping; ++sent) {
                for (auto& connection : m_connections)
                    connection->send(std::string_view(request).substr(sent % request.size(), 1));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    ~Trickle()
    {
        m_stopping = true;
        m_thread.join();
    }

private:
    std::vector<std::unique_ptr<RawConnection>> m_connections;
    std::atomic<bool> m_stopping {false};
    std::thread m_thread;
};

std::string pushPoll(const std::string& device)
{
    const std::string body = fnd::Value {{"device", device}, {"after", 0}}.dump();
    return "POST /push/poll.json HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

using StandInConnections = StandInTest;

// More clients than the server ever had workers, each sending a request a
// byte at a time, once took every worker for as long as they kept sending.
TEST_F(StandInConnections, SlowClientsLeaveOthersAnswered)
{
    Trickle slow(server.port(), kMoreThanEveryWorker);
    EXPECT_EQ(retCode(client.call("/user/getBanner.json")), 1);
    EXPECT_EQ(retCode(client.call("/project/getDict.json")), 1);
}

// A push poll for a device nobody sends to is held for its whole hold; as
// many of them as there were workers once took them all.
TEST_F(StandInConnections, HeldPollsLeaveOthersAnswered)
{
    std::vector<std::unique_ptr<RawConnection>> polls;
    for (int index = 0; index < kMoreThanEveryWorker; ++index) {
        polls.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(polls.back()->send(pushPoll("unbound-" + std::to_string(index))));
    }
    EXPECT_EQ(retCode(client.call("/user/getBanner.json")), 1);
    // The polls are still held, not answered early to make room.
    EXPECT_FALSE(polls.front()->readableWithin(0.2));
}

// Clients that keep their connections open (as the application's HTTP client
// does) beyond the number of workers the server once had are all answered,
// not only once earlier clients have been idle for the 5 s keep-alive.
TEST_F(StandInConnections, KeptOpenClientsBeyondTheWorkersAreAllAnswered)
{
    const std::string request = "GET /user/about.htm HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int index = 0; index < 128; ++index) {
        clients.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(clients.back()->send(request));
    }
    for (auto& connection : clients) {
        const std::string reply = connection->readReply(3);
        ASSERT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply.substr(0, 80);
    }
}

// A body past the 16 MiB cap is refused before it is read, however it is
// sent: a stated length once waited for all its bytes, and a chunked body was
// read whole into memory.
TEST_F(StandInConnections, BodiesPastTheCapAreRefusedUnread)
{
    struct Case { const char* name; std::string header; bool chunked; };
    const size_t body = 64 * kMiB;
    const Case cases[] = {
        {"stated length", "Content-Type: image/png\r\nContent-Length: " + std::to_string(body) + "\r\n", false},
        {"chunked", "Content-Type: image/png\r\nTransfer-Encoding: chunked\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.send("POST /chat/upload.json?username=lj13800000001&token=none HTTP/1.1\r\n"
                                    "Host: 127.0.0.1\r\n" + c.header + "\r\n"));
        const std::string megabyte(kMiB, 'x');
        const std::string piece = c.chunked ? "100000\r\n" + megabyte + "\r\n" : megabyte;
        size_t sent = 0;
        while (sent < body && !connection.readableWithin(0) && connection.send(piece))
            sent += kMiB;
        EXPECT_LT(sent, body);
        EXPECT_EQ(connection.readReply(5).rfind("HTTP/1.1 413 Payload Too Large\r\n", 0), 0u);
    }
    EXPECT_EQ(retCode(client.call("/user/getBanner.json")), 1);
}
