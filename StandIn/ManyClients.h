#pragma once
#include <cstddef>
#include <memory>

namespace httplib {
class Server;
}

// Fits the HTTP server for many clients at once. The server library serves a
// connection on one worker for as long as the client keeps it open, so the
// pool must hold a worker for every client (and for the long polls of the
// messaging service besides); its listen queue of 5 would drop new
// connections under a burst; and without TCP_NODELAY a reply's header and
// body writes wait on the client's delayed acknowledgement (40 ms a request).
//
//   ManyClients capacity(server);   // before binding
//   server.bind_to_port(...);
//   capacity.widenListenQueue();    // after binding
class ManyClients {
public:
    static constexpr size_t kWorkers = 96;
    static constexpr int kListenQueue = 256;
    // Requests one kept-open connection may carry before the server ends it.
    static constexpr size_t kRequestsPerConnection = 100000;

    explicit ManyClients(httplib::Server& server);

    // The library listens with its own short queue; listening again on the
    // bound socket lengthens it. False when no socket was bound.
    bool widenListenQueue();

private:
    // The listening socket, seen when the server sets its options.
    std::shared_ptr<int> m_listeningSocket;
};
