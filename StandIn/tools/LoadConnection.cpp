#include "LoadConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

namespace {

constexpr size_t kReadChunk = 16 * 1024;

std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// The value of a header in the header block, or an empty view.
std::string_view headerValue(std::string_view header, std::string_view name)
{
    size_t lineStart = header.find("\r\n");
    while (lineStart != std::string_view::npos && lineStart + 2 < header.size()) {
        lineStart += 2;
        size_t lineEnd = header.find("\r\n", lineStart);
        std::string_view line = header.substr(lineStart, lineEnd - lineStart);
        size_t colon = line.find(':');
        if (colon == name.size() && strncasecmp(line.data(), name.data(), name.size()) == 0) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ')
                value.remove_prefix(1);
            return value;
        }
        lineStart = lineEnd;
    }
    return {};
}

} // namespace

LoadConnection::LoadConnection(uint16_t port, std::string request, bool keepAlive, double timeoutSeconds)
    : m_port(port)
    , m_request(std::move(request))
    , m_keepAlive(keepAlive)
    , m_timeoutSeconds(timeoutSeconds)
{
}

LoadConnection::~LoadConnection()
{
    close();
}

void LoadConnection::interrupt()
{
    std::lock_guard lock(m_socketMutex);
    m_interrupted = true;
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

void LoadConnection::close()
{
    std::lock_guard lock(m_socketMutex);
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

bool LoadConnection::connectIfNeeded(std::string& problem)
{
    std::lock_guard lock(m_socketMutex);
    if (m_socket >= 0)
        return true;
    if (m_interrupted) {
        problem = "interrupted";
        return false;
    }
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        problem = systemError("socket");
        return false;
    }
    int on = 1;
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    timeval timeout {};
    timeout.tv_sec = static_cast<time_t>(m_timeoutSeconds);
    timeout.tv_usec = static_cast<suseconds_t>(std::fmod(m_timeoutSeconds, 1.0) * 1e6);
    setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(m_socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        problem = systemError("connect");
        ::close(m_socket);
        m_socket = -1;
        return false;
    }
    return true;
}

bool LoadConnection::sendAll(std::string& problem)
{
    size_t sent = 0;
    while (sent < m_request.size()) {
        ssize_t written = ::send(m_socket, m_request.data() + sent, m_request.size() - sent, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            problem = systemError("send");
            return false;
        }
        sent += static_cast<size_t>(written);
    }
    return true;
}

bool LoadConnection::readReply(size_t& headerLength, size_t& bodyLength, bool& serverCloses, std::string& problem)
{
    m_reply.clear();
    headerLength = 0;
    bool haveLength = false;
    char buffer[kReadChunk];
    while (!haveLength || m_reply.size() < headerLength + bodyLength) {
        ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received == 0) {
            problem = "the server closed the connection mid-reply";
            return false;
        }
        if (received < 0) {
            problem = systemError("recv");
            return false;
        }
        m_reply.append(buffer, static_cast<size_t>(received));
        if (haveLength)
            continue;
        size_t end = m_reply.find("\r\n\r\n");
        if (end == std::string::npos)
            continue;
        headerLength = end + 4;
        std::string_view header(m_reply.data(), end + 2);
        std::string_view length = headerValue(header, "Content-Length");
        auto [last, error] = std::from_chars(length.data(), length.data() + length.size(), bodyLength);
        if (length.empty() || error != std::errc() || last != length.data() + length.size()) {
            problem = "a reply without a Content-Length";
            return false;
        }
        std::string_view connection = headerValue(header, "Connection");
        serverCloses = connection.size() == 5 && strncasecmp(connection.data(), "close", 5) == 0;
        haveLength = true;
    }
    return true;
}

bool LoadConnection::roundTrip(const std::string& expectedInBody, std::string& problem)
{
    size_t headerLength = 0;
    size_t bodyLength = 0;
    bool serverCloses = false;
    bool ok = connectIfNeeded(problem) && sendAll(problem)
        && readReply(headerLength, bodyLength, serverCloses, problem);
    if (ok && m_reply.compare(0, 12, "HTTP/1.1 200") != 0) {
        problem = "status " + m_reply.substr(0, m_reply.find("\r\n"));
        ok = false;
    }
    if (ok && std::string_view(m_reply).substr(headerLength, bodyLength).find(expectedInBody) == std::string_view::npos) {
        problem = "unexpected reply " + m_reply.substr(headerLength, 120);
        ok = false;
    }
    // A server that ends its keep-alive connections (after so many requests,
    // or when idle) is answered with a new connection, as a real client does.
    if (!ok || !m_keepAlive || serverCloses)
        close();
    return ok;
}
