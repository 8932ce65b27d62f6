#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "Engine/LongPoll.h"
#include "Engine/NonBlockingServer.h"
#include "RawConnection.h"
#include "platform/HttpTestServer.h"

namespace {

// A NonBlockingServer on a free loopback port, serving on a thread of its own
// from start() until destroyed.
class InProcessServer {
public:
    InProcessServer() { m_server.set_tcp_nodelay(true); }
    ~InProcessServer()
    {
        m_server.shutDown();
        if (m_thread.joinable())
            m_thread.join();
    }

    NonBlockingServer& server() { return m_server; }
    int port() const { return m_port; }
    bool start()
    {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port > 0)
            m_thread = std::thread([this] { m_server.serve(); });
        return m_port > 0;
    }

private:
    NonBlockingServer m_server;
    std::thread m_thread;
    int m_port = 0;
};

void installSampleRoutes(httplib::Server& server)
{
    server.Get("/text", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.body + "|" + request.get_header_value("Content-Type"), "text/plain");
    });
    server.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_file_value("v").content, "text/plain");
    });
}

// What a server answers to `parts` sent one after another on one connection,
// each after the server answered something to the one before (a client that
// waits for "100 Continue" does so): `replies` replies, as bytes.
std::string answers(int port, const std::vector<std::string>& parts, int replies)
{
    RawConnection connection(port);
    for (size_t index = 0; index < parts.size(); ++index) {
        if (index > 0)
            connection.readableWithin(2);
        connection.send(parts[index]);
    }
    std::string answered;
    for (int reply = 0; reply < replies; ++reply)
        answered += connection.readReply(2);
    return answered;
}

std::string header(const std::string& text)
{
    return text + "\r\n\r\n";
}

} // namespace

// Every request the stand-in's clients send gets, byte for byte, the reply the
// library's own server gives it.
TEST(NonBlockingServer, AnswersByteForByteAsTheLibrarysOwnServer)
{
    HttpTestServer plain;
    installSampleRoutes(plain.server());
    ASSERT_TRUE(plain.start());
    const int plainPort = std::stoi(plain.url("").substr(std::string("http://127.0.0.1:").size()));
    InProcessServer ours;
    installSampleRoutes(ours.server());
    ASSERT_TRUE(ours.start());

    const std::string form = "--b\r\nContent-Disposition: form-data; name=\"v\"\r\n\r\n41FE\r\n--b--\r\n";
    struct Case { const char* name; std::vector<std::string> parts; int replies; };
    const Case cases[] = {
        {"a page", {header("GET /text HTTP/1.1\r\nHost: x")}, 1},
        {"no such page", {header("GET /nothing HTTP/1.1\r\nHost: x")}, 1},
        {"a body of stated length",
         {header("POST /echo HTTP/1.1\r\nContent-Type: text/plain\r\nContent-Length: 5") + "abcde"}, 1},
        {"a body in chunks",
         {header("POST /echo HTTP/1.1\r\nContent-Type: a/b\r\nTransfer-Encoding: chunked") + "2\r\nab\r\n1\r\nc\r\n0\r\n\r\n"},
         1},
        {"a form", {header("POST /form HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: "
                           + std::to_string(form.size())) + form}, 1},
        {"the client closes", {header("GET /text HTTP/1.1\r\nConnection: close")}, 1},
        {"HTTP/1.0", {header("GET /text HTTP/1.0")}, 1},
        {"waits for leave to send its body",
         {header("POST /echo HTTP/1.1\r\nContent-Type: t/u\r\nExpect: 100-continue\r\nContent-Length: 3"), "xyz"}, 1},
        {"not a request", {header("NOT A REQUEST")}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = answers(plainPort, c.parts, c.replies);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(answers(ours.port(), c.parts, c.replies), expected);
    }
}

// The library's own server drops a request that arrives with the one before
// it (it reads ahead into a buffer it then throws away); each is answered here.
TEST(NonBlockingServer, AnswersRequestsSentBackToBackInOrder)
{
    InProcessServer ours;
    installSampleRoutes(ours.server());
    ASSERT_TRUE(ours.start());
    const std::string answered =
        answers(ours.port(), {header("GET /text HTTP/1.1") + header("GET /nothing HTTP/1.1") + header("GET /text HTTP/1.1")}, 3);
    const size_t hello = answered.find("200 OK");
    const size_t missing = answered.find("404 Not Found");
    EXPECT_NE(hello, std::string::npos);
    EXPECT_NE(missing, std::string::npos);
    EXPECT_LT(hello, missing);
    EXPECT_NE(answered.find("200 OK", missing), std::string::npos);
}

TEST(NonBlockingServer, HeldRequestIsAnsweredWhenItsSignalFiresOrItsHoldEnds)
{
    InProcessServer ours;
    WakeSignal arrivals;
    std::atomic<bool> arrived {false};
    ours.server().Get("/wait", [&](const httplib::Request& request, httplib::Response& response) {
        const double seconds = std::stod(request.get_param_value("seconds"));
        if (longPoll::holdWhile(arrivals, seconds, [&] { return !arrived; }))
            return;
        response.set_content(arrived ? "arrived" : "nothing", "text/plain");
    });
    installSampleRoutes(ours.server());
    ASSERT_TRUE(ours.start());

    // Held requests, more than the server has workers, hold none of them.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (size_t index = 0; index < NonBlockingServer::kWorkers * 2; ++index) {
        held.push_back(std::make_unique<RawConnection>(ours.port()));
        ASSERT_TRUE(held.back()->send(header("GET /wait?seconds=30 HTTP/1.1")));
    }
    EXPECT_NE(answers(ours.port(), {header("GET /text HTTP/1.1")}, 1).find("hello"), std::string::npos);
    EXPECT_FALSE(held.front()->readableWithin(0.2));

    RawConnection ends(ours.port());
    ASSERT_TRUE(ends.send(header("GET /wait?seconds=0.3 HTTP/1.1")));
    EXPECT_NE(ends.readReply(5).find("nothing"), std::string::npos);

    arrived = true;
    arrivals.notifyAll();
    for (auto& connection : held)
        EXPECT_NE(connection->readReply(5).find("arrived"), std::string::npos);
}

// A client that sends a request a byte at a time is cut off when the request
// time runs out, though no single gap reaches the read time-out; one that
// keeps its connection open and says nothing, after the keep-alive time-out.
TEST(NonBlockingServer, EndsClientsThatTakeTooLong)
{
    InProcessServer ours;
    ours.server().setRequestSeconds(1);
    ours.server().set_keep_alive_timeout(1);
    installSampleRoutes(ours.server());
    ASSERT_TRUE(ours.start());

    RawConnection trickling(ours.port());
    const std::string request = header("GET /text HTTP/1.1\r\nX-Padding: " + std::string(100, 'x'));
    bool closed = false;
    for (size_t sent = 0; sent < request.size() && !closed; ++sent) {
        trickling.send(request.substr(sent, 1));
        closed = trickling.closedWithin(0.1);
    }
    EXPECT_TRUE(closed);

    RawConnection idle(ours.port());
    ASSERT_TRUE(idle.send(header("GET /text HTTP/1.1")));
    EXPECT_NE(idle.readReply(2).find("hello"), std::string::npos);
    EXPECT_TRUE(idle.closedWithin(5));
}
