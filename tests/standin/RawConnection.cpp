/*
 * Opens a blocking TCP connection to a loopback port and drives it with `poll`, so every send and
 * read is bounded by a deadline. `readReply` frames HTTP replies by their blank line and
 * Content-Length, and counts any interim 1xx replies as part of the reply after them. Bytes read
 * beyond a reply wait in `m_pending` for the next `readReply`, and `readableWithin` counts them
 * too. `closedWithin` reads and drops data until the server closes.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero so an expired deadline makes `poll` return at once; a negative timeout would
// make it wait with no limit.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Where the first non-interim reply in `text` ends, or npos while it is not whole.
size_t replyEnd(const std::string& text)
{
    // Each pass looks at one reply beginning at `start`; an interim reply is stepped over, so the
    // end returned covers it as well.
    for (size_t start = 0;;) {
        const size_t headerEnd = text.find("\r\n\r\n", start);
        if (headerEnd == std::string::npos)
            return std::string::npos;
        // The ten bytes "HTTP/1.1 1" match every 1xx status line, such as "HTTP/1.1 100 Continue".
        if (text.compare(start, 10, "HTTP/1.1 1") == 0) {
            start = headerEnd + 4;
            continue;
        }
        size_t length = 0;
        // The search starts with "\r\n", so the status line cannot match; the name and single
        // space must appear exactly as written, and 18 is the length of "\r\nContent-Length: ".
        const size_t field = text.find("\r\nContent-Length: ", start);
        // A field found past `headerEnd` belongs to later bytes; an unreadable number parses as 0,
        // meaning no body.
        if (field != std::string::npos && field < headerEnd)
            length = std::strtoul(text.c_str() + field + 18, nullptr, 10);
        // Example: "\r\n\r\n" at 40 with length 5 needs at least 40 + 4 + 5 = 49 bytes, and the
        // reply ends at 49.
        return text.size() >= headerEnd + 4 + length ? headerEnd + 4 + length : std::string::npos;
    }
}

} // namespace

RawConnection::RawConnection(int port)
{
    // SOCK_CLOEXEC keeps the socket out of any process started later by exec.
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int on = 1;
    // TCP_NODELAY sends small writes at once instead of merging them, so a request written in
    // pieces goes out piece by piece.
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // On failure the socket is closed and set to -1, so `isOpen` is false and the destructor
    // closes nothing.
    if (m_socket >= 0 && ::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool RawConnection::send(std::string_view bytes)
{
    // One 5-second budget covers every partial write together; each wait gets only what is left.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (!bytes.empty()) {
        pollfd writable {m_socket, POLLOUT, 0};
        if (::poll(&writable, 1, millisecondsLeft(deadline)) <= 0)
            return false;
        // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; a partial
        // write is handled by the loop resending the rest.
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

bool RawConnection::readableWithin(double seconds)
{
    pollfd readable {m_socket, POLLIN, 0};
    // Bytes already buffered count without polling. The seconds are truncated to whole
    // milliseconds, so 0.0005 polls without waiting.
    return !m_pending.empty() || ::poll(&readable, 1, static_cast<int>(seconds * 1000)) > 0;
}

std::string RawConnection::readReply(double seconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(seconds));
    // The test comes first, so a reply already in `m_pending` returns without touching the socket.
    for (size_t end = replyEnd(m_pending); end == std::string::npos; end = replyEnd(m_pending)) {
        pollfd readable {m_socket, POLLIN, 0};
        char buffer[16384];
        if (::poll(&readable, 1, millisecondsLeft(deadline)) <= 0)
            return "";
        const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (received <= 0)
            return "";
        m_pending.append(buffer, static_cast<size_t>(received));
    }
    const size_t end = replyEnd(m_pending);
    std::string reply = m_pending.substr(0, end);
    // Anything after the reply, such as the next pipelined one, stays for the next call.
    m_pending.erase(0, end);
    return reply;
}

bool RawConnection::closedWithin(double seconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(seconds));
    for (;;) {
        pollfd readable {m_socket, POLLIN, 0};
        if (::poll(&readable, 1, millisecondsLeft(deadline)) <= 0)
            return false;
        char buffer[16384];
        const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
        // `recv` returns 0 on an orderly close and a negative value on an error such as a reset;
        // both count as closed.
        if (received <= 0)
            return true;
    }
}
