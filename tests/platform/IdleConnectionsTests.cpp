#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include "Net/IdleConnections.h"

namespace {

// Two ends of a local connection; the test hands `kept` to IdleConnections
// and reads from `peer` whether it was shut down.
struct SocketPair {
    SocketPair() { ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends); }
    ~SocketPair()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int kept() const { return ends[0]; }
    // True when the kept end was shut down: the peer reads the end of the stream.
    bool wasShutDown() const
    {
        char byte = 0;
        return ::recv(ends[1], &byte, 1, MSG_DONTWAIT) == 0;
    }
    int ends[2] = {-1, -1};
};

} // namespace

TEST(IdleConnections, ReadsTheTimeoutAKeepAliveHeaderStates)
{
    struct Case {
        const char* line;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"Keep-Alive: timeout=5, max=100\r\n", 5},
        {"keep-alive:max=5,TIMEOUT = 1\r\n", 1},
        {"Keep-Alive: timeout=0.5", 0.5},
        {"Keep-Alive: max=100\r\n", std::nullopt},
        {"Keep-Alive: timeout=\r\n", std::nullopt},
        {"Keep-Alive: timeout=five\r\n", std::nullopt},
        {"Keep-Alive: timeout=-1\r\n", std::nullopt},
        {"Keep-Alive: timeout=1e400\r\n", std::nullopt},
        {"Keep-Alive: timeout=nan\r\n", std::nullopt},
        {"Keep-Alive: timeout=5x\r\n", std::nullopt},
        {"Connection: keep-alive\r\n", std::nullopt},
        {"X-Keep-Alive: timeout=5\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(net::statedKeepAliveSeconds(c.line), c.seconds);
    }
}

// A connection is used while idle for less than half its server's stated
// time-out, or 2 s when none was stated; past that it is shut down, once.
TEST(IdleConnections, ShutsDownAConnectionIdleTooLongToBeUsed)
{
    struct Case {
        const char* name;
        std::optional<double> stated;
        double idle;
        bool shutDown;
    };
    const Case cases[] = {
        {"stated 1 s, idle 0.4 s", 1, 0.4, false},
        {"stated 1 s, idle 0.5 s", 1, 0.5, true},
        {"stated 5 s, idle 2.4 s", 5, 2.4, false},
        {"stated 5 s, idle 2.5 s", 5, 2.5, true},
        {"stated 0 s", 0, 0, true},
        {"none stated, idle 1.9 s", std::nullopt, 1.9, false},
        {"none stated, idle 2 s", std::nullopt, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocketPair connection;
        net::IdleConnections idle;
        idle.becameIdle(connection.kept(), c.stated, 100);
        idle.retireStale(100 + c.idle);
        EXPECT_EQ(connection.wasShutDown(), c.shutDown);
    }
}

// A connection that carries an exchange again, or was closed (its number
// perhaps reused), is left alone.
TEST(IdleConnections, LeavesAForgottenConnectionAlone)
{
    SocketPair connection;
    net::IdleConnections idle;
    idle.becameIdle(connection.kept(), 1, 100);
    idle.forget(connection.kept());
    idle.retireStale(200);
    EXPECT_FALSE(connection.wasShutDown());
}
