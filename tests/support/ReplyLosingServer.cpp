/*
 * An acceptor thread takes each connection and starts a worker that parses requests from a
 * per-connection buffer, passes each to the handler, and then sends its answer or drops the
 * connection. m_mutex guards the connection list, the worker threads and the connection count,
 * which the acceptor, the workers and the destructor all touch. The destructor sets m_stopping,
 * shuts the listener to wake accept, joins the acceptor, then shuts every open connection to wake
 * the workers before joining them. Bytes that arrive beyond one request stay in the buffer for the
 * next.
 */
#include "support/ReplyLosingServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return text;
}

bool sendAll(int connection, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE; an error or a zero count
        // ends the loop with false.
        ssize_t count = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

// Reads from `connection` until `buffer` holds at least `size` bytes; false
// when the peer closes first.
bool readUntil(int connection, std::string& buffer, size_t size)
{
    char chunk[16384];
    while (buffer.size() < size) {
        ssize_t count = ::recv(connection, chunk, sizeof chunk, 0);
        if (count <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(count));
    }
    return true;
}

// The next request on the connection, its bytes taken from `buffer`;
// `arrived` is when its first bytes were there.
std::optional<ReplyLosingServer::Request> readRequest(int connection, std::string& buffer,
                                                      SteadyClock::time_point& arrived)
{
    // Bytes left over from the last request count as arriving at once; otherwise this blocks for
    // at least one byte, giving nullopt when the peer closes between requests or the connection is
    // shut down.
    if (buffer.empty() && !readUntil(connection, buffer, 1))
        return std::nullopt;
    arrived = SteadyClock::now();
    size_t headerEnd = buffer.find("\r\n\r\n");
    while (headerEnd == std::string::npos) {
        // Asking for one byte more than the buffer holds returns after any chunk, so the blank
        // line ending the headers is looked for after each read.
        if (!readUntil(connection, buffer, buffer.size() + 1))
            return std::nullopt;
        headerEnd = buffer.find("\r\n\r\n");
    }
    ReplyLosingServer::Request request;
    const size_t lineEnd = buffer.find("\r\n");
    const std::string line = buffer.substr(0, lineEnd);
    const size_t firstSpace = line.find(' ');
    const size_t secondSpace = line.find(' ', firstSpace + 1);
    request.method = line.substr(0, firstSpace);
    request.target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // The header lines run from after the request line through the terminator's first CRLF: for
    // "GET / HTTP/1.1\r\nHost: a\r\n\r\n", lineEnd is 14, headerEnd is 23, and this takes "Host:
    // a\r\n".
    request.headers = buffer.substr(lineEnd + 2, headerEnd - lineEnd);
    const std::string length = request.header("Content-Length");
    // With no Content-Length the body is read as empty.
    const size_t bodySize = length.empty() ? 0 : std::stoul(length);
    const size_t total = headerEnd + 4 + bodySize;
    if (!readUntil(connection, buffer, total))
        return std::nullopt;
    request.body = buffer.substr(headerEnd + 4, bodySize);
    // Only this request's bytes are dropped; anything after them stays for the next call.
    buffer.erase(0, total);
    return request;
}

} // namespace

std::string ReplyLosingServer::Request::header(const std::string& name) const
{
    // A header matches when its line starts with the name and a colon in any case; the spaces
    // after the colon are skipped, so "content-length:  12" gives "12" for "Content-Length".
    const std::string wanted = lowered(name) + ":";
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        if (end == std::string::npos)
            end = headers.size();
        const std::string line = headers.substr(start, end - start);
        if (lowered(line.substr(0, wanted.size())) == wanted) {
            const size_t value = line.find_first_not_of(' ', wanted.size());
            return value == std::string::npos ? "" : line.substr(value);
        }
        start = end + 2;
    }
    return "";
}

std::optional<std::string> ReplyLosingServer::Request::formField(const std::string& name) const
{
    const std::string type = header("Content-Type");
    const size_t boundaryAt = type.find("boundary=");
    if (boundaryAt == std::string::npos)
        return std::nullopt;
    // The delimiter after a part's content is CRLF, two dashes and the boundary, which is taken to
    // the end of the Content-Type value: "multipart/form-data; boundary=XYZ" gives "\r\n--XYZ".
    const std::string boundary = "\r\n--" + type.substr(boundaryAt + 9);
    // The first name="…" anywhere in the body marks the part; its content starts after that part's
    // blank line and ends at the next delimiter.
    const size_t named = body.find("name=\"" + name + "\"");
    if (named == std::string::npos)
        return std::nullopt;
    const size_t start = body.find("\r\n\r\n", named);
    if (start == std::string::npos)
        return std::nullopt;
    const size_t end = body.find(boundary, start + 4);
    if (end == std::string::npos)
        return std::nullopt;
    return body.substr(start + 4, end - start - 4);
}

ReplyLosingServer::ReplyLosingServer(Handler handler)
    : m_handler(std::move(handler))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0, so the kernel picks a free one, read back through getsockname.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // On any failure the constructor returns with port 0 and no acceptor thread, and the
    // destructor then has nothing to join.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(m_listener, 64) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptConnections(); });
}

ReplyLosingServer::~ReplyLosingServer()
{
    // Set before the listener is shut down, so the acceptor stops whether it wakes from a failed
    // accept or finds the flag under the lock.
    m_stopping = true;
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable())
        m_acceptor.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        for (int connection : m_connections)
            ::shutdown(connection, SHUT_RDWR);
        // The workers are moved out under the lock but joined outside it, because each worker
        // takes m_mutex on its way out, and joining while holding it would deadlock.
        workers = std::move(m_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
    // The listener is closed only after the acceptor is joined, so accept4 never runs on a closed
    // descriptor.
    if (m_listener >= 0)
        ::close(m_listener);
}

std::string ReplyLosingServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string ReplyLosingServer::reply(int status, const std::string& body, const std::string& contentType,
                                     const std::string& moreHeaders)
{
    // The reason phrase is always "Status"; the Content-Length computed from the body lets a
    // keep-alive client tell where the reply ends.
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: keep-alive\r\n" + moreHeaders +
           "\r\n" + body;
}

void ReplyLosingServer::acceptConnections()
{
    while (!m_stopping) {
        int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return;
        std::lock_guard lock(m_mutex);
        // Checked again under the lock: a connection accepted just as the destructor began is
        // closed here instead of getting a worker that the destructor's shutdown pass could miss.
        if (m_stopping) {
            ::close(connection);
            return;
        }
        m_connections.push_back(connection);
        // Ordinals are taken under the lock, so they run 1, 2, … in the order connections were
        // accepted.
        m_workers.emplace_back([this, connection, ordinal = ++m_accepted] { serve(connection, ordinal); });
    }
}

void ReplyLosingServer::serve(int connection, int ordinal)
{
    std::string buffer;
    SteadyClock::time_point idleSince = SteadyClock::now();
    SteadyClock::time_point arrived;
    while (std::optional<Request> request = readRequest(connection, buffer, arrived)) {
        ++m_requests;
        // Example: if a reply went out at 2.0 s and the next request's first bytes came at 3.5 s,
        // idleSeconds is 1.5; the first request counts from the accept.
        request->idleSeconds = std::chrono::duration<double>(arrived - idleSince).count();
        request->connection = ordinal;
        std::optional<std::string> answer = m_handler(*request);
        // A nullopt answer or a failed send closes the connection without replying.
        if (!answer || !sendAll(connection, *answer))
            break;
        idleSince = SteadyClock::now();
    }
    // The descriptor leaves the list under the lock before it is closed, so the destructor never
    // shuts down a descriptor that has been closed and possibly reused.
    std::lock_guard lock(m_mutex);
    std::erase(m_connections, connection);
    ::close(connection);
}
