#pragma once
#include <cstdint>
#include <optional>
#include <thread>

#include <httplib.h>

// A bare server of the library the stand-in is built on: it answers every
// dispatcher request at once with one fixed reply, on its own thread until
// destroyed. Only what any server on loopback needs is set: replies are not
// held back for the client's delayed acknowledgement (TCP_NODELAY), a worker
// per client, and kept-open connections are not ended after five requests.
// Its round trip is the limit any stand-in request could reach.
class BareServer {
public:
    explicit BareServer(int clients);
    ~BareServer();
    BareServer(const BareServer&) = delete;
    BareServer& operator=(const BareServer&) = delete;

    // Nullopt when it could not listen.
    std::optional<uint16_t> port() const;

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
};
