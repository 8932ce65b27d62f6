#pragma once
#include <string>
#include <string_view>

#include <httplib.h>

// Where a connection's two ends are, as the library puts them in a request's
// REMOTE_ADDR, REMOTE_PORT, LOCAL_ADDR and LOCAL_PORT headers.
struct Endpoints {
    std::string remoteAddress;
    int remotePort = 0;
    std::string localAddress;
    int localPort = 0;

    // Read from a connected socket; empty addresses when it cannot tell.
    static Endpoints of(int socket);
};

// The library's stream over one request received whole and the reply being
// written, so the library parses, routes and answers a request without
// touching the socket. Reading past the request reads the end of input.
class MemoryStream final : public httplib::Stream {
public:
    // Neither `request`'s bytes, `reply` nor `endpoints` are owned; they
    // outlive the stream.
    MemoryStream(std::string_view request, std::string& reply, const Endpoints& endpoints, int socket);

    // How many of the request's bytes the library has read.
    size_t consumed() const { return m_consumed; }

    // httplib::Stream
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return m_socket; }

private:
    std::string_view m_request;
    std::string& m_reply;
    const Endpoints& m_endpoints;
    int m_socket;
    size_t m_consumed = 0;
};
