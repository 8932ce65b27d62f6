/*
 * Adapts one fully buffered request and the reply string being built to httplib's Stream, so the
 * library's parser and router run entirely on memory. Endpoints reads the socket's two addresses
 * once, and the stream then answers the library's address queries from that copy. Reads hand out
 * the request's bytes from m_consumed onward and writes append to the caller's reply; consumed()
 * then tells the caller how far the library read.
 */
#include "Engine/MemoryStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace {

// The numeric address and port of a socket address, as the library writes them.
void describe(const sockaddr_storage& address, std::string& text, int& port)
{
    // Stays empty for any family other than IPv4 or IPv6, and in that case `port` keeps its
    // earlier value (0 in a fresh Endpoints).
    char buffer[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        // sockaddr_storage is large and aligned enough to be read as either family's structure
        // once ss_family says which.
        const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &ipv4.sin_addr, buffer, sizeof buffer);
        // ntohs turns the port from network byte order into the host's.
        port = ntohs(ipv4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &ipv6.sin6_addr, buffer, sizeof buffer);
        port = ntohs(ipv6.sin6_port);
    }
    text = buffer;
}

} // namespace

Endpoints Endpoints::of(int socket)
{
    Endpoints endpoints;
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describe(address, endpoints.remoteAddress, endpoints.remotePort);
    // getpeername may have shrunk `length` to its address's size, so it is reset before the buffer
    // is reused.
    length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        describe(address, endpoints.localAddress, endpoints.localPort);
    return endpoints;
}

MemoryStream::MemoryStream(std::string_view request, std::string& reply, const Endpoints& endpoints, int socket)
    : m_request(request)
    , m_reply(reply)
    , m_endpoints(endpoints)
    , m_socket(socket)
{
}

ssize_t MemoryStream::read(char* ptr, size_t size)
{
    // Once everything is consumed, count is 0, which the library reads as end of input; a 100-byte
    // request read in 64-byte pieces gives 64, then 36, then 0.
    const size_t count = std::min(size, m_request.size() - m_consumed);
    std::memcpy(ptr, m_request.data() + m_consumed, count);
    m_consumed += count;
    return static_cast<ssize_t>(count);
}

ssize_t MemoryStream::write(const char* ptr, size_t size)
{
    // Always accepts the whole write; the server sends m_reply to the socket later.
    m_reply.append(ptr, size);
    return static_cast<ssize_t>(size);
}

void MemoryStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    ip = m_endpoints.remoteAddress;
    port = m_endpoints.remotePort;
}

void MemoryStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    ip = m_endpoints.localAddress;
    port = m_endpoints.localPort;
}
