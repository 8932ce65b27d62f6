/*
 * Sends a chunked picture upload of a chosen size to a local server over a raw socket and measures
 * the outcome. Between chunks it checks, without waiting, whether the server has already answered,
 * for example by refusing the body. It reports the server's status line, the bytes sent and the
 * seconds taken.
 */
#include "ChunkedBody.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "LoadRequests.h"

namespace {

// The body goes out in 1 MiB chunks, so bytesSent rises in these steps. For 2.5 MiB asked, three
// chunks (3 MiB) are sent.
constexpr size_t kChunk = 1024 * 1024;

bool sendAll(int fd, const std::string& data)
{
    for (size_t sent = 0; sent < data.size();) {
        // MSG_NOSIGNAL makes a closed peer return an error here instead of raising SIGPIPE.
        ssize_t written = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        sent += static_cast<size_t>(written);
    }
    return true;
}

// The first line of what the server sent, once it can be read within `milliseconds`.
std::string statusLine(int fd, int milliseconds)
{
    pollfd readable {fd, POLLIN, 0};
    // A timeout of 0 only checks without waiting. An empty result means no answer yet.
    if (::poll(&readable, 1, milliseconds) <= 0)
        return "";
    char reply[512];
    ssize_t received = ::recv(fd, reply, sizeof reply, 0);
    if (received <= 0)
        return "(closed without an answer)";
    std::string text(reply, static_cast<size_t>(received));
    // Text up to the first CRLF, or everything received if no CRLF came in the first read.
    return text.substr(0, text.find("\r\n"));
}

} // namespace

ChunkedOutcome sendChunkedBody(uint16_t port, size_t bytes, double timeoutSeconds)
{
    using Clock = std::chrono::steady_clock;
    ChunkedOutcome outcome;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        outcome.statusLine = "(cannot connect)";
        if (fd >= 0)
            ::close(fd);
        return outcome;
    }
    const Clock::time_point started = Clock::now();
    char size[32];
    // The size line is in hex, so 1048576 bytes is written as "100000".
    std::snprintf(size, sizeof size, "%zx\r\n", kChunk);
    const std::string chunk = size + std::string(kChunk, 'x') + "\r\n";
    bool open = sendAll(fd, loadRequests::chunkedPictureHeader(port));
    while (open && outcome.bytesSent < bytes && (outcome.statusLine = statusLine(fd, 0)).empty()) {
        open = sendAll(fd, chunk);
        outcome.bytesSent += open ? kChunk : 0;
    }
    // The terminating zero-size chunk is sent only when the server has not answered and the socket
    // still works.
    if (open && outcome.statusLine.empty())
        sendAll(fd, "0\r\n\r\n");
    if (outcome.statusLine.empty())
        outcome.statusLine = statusLine(fd, static_cast<int>(timeoutSeconds * 1000));
    outcome.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    ::close(fd);
    return outcome;
}
