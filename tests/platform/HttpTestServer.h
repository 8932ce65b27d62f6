#pragma once
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A cpp-httplib server on 127.0.0.1 at a free port, serving on its own thread.
// Register handlers on server() before start(); the destructor stops it.
class HttpTestServer {
public:
    // Without TCP_NODELAY a reply's header and body writes wait on delayed
    // acknowledgements, tens of milliseconds per exchange.
    HttpTestServer() { m_server.set_tcp_nodelay(true); }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    ~HttpTestServer()
    {
        if (m_thread.joinable()) {
            m_server.stop();
            m_thread.join();
        }
    }

    httplib::Server& server() { return m_server; }

    // Returns false when no port could be bound.
    bool start()
    {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            return false;
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the accept loop runs would leave it running forever.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }

    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// The part of a made-up body of `size` bytes from `offset`, `length` bytes
// long: `prefix`, then 'x' up to `suffix`, which ends it (a JSON text of any
// size, say).
inline std::string madeUpBodyPart(size_t offset, size_t length, size_t size, const std::string& prefix,
                                  const std::string& suffix)
{
    std::string chunk(length, 'x');
    for (size_t at = offset; at < offset + chunk.size(); ++at) {
        if (at < prefix.size())
            chunk[at - offset] = prefix[at];
        else if (at + suffix.size() >= size)
            chunk[at - offset] = suffix[at + suffix.size() - size];
    }
    return chunk;
}

// Answers with a made-up body of `size` bytes (madeUpBodyPart), made as it is
// sent: the sender holds one small chunk at a time. Its length is stated up
// front with `statesLength`, else not at all (chunked).
inline void streamReply(httplib::Response& response, size_t size, std::string prefix = "", std::string suffix = "",
                        bool statesLength = false)
{
    static constexpr size_t kChunk = 64 * 1024;
    if (statesLength) {
        response.set_content_provider(size, "application/json",
                                      [size, prefix, suffix](size_t offset, size_t length, httplib::DataSink& sink) {
                                          const std::string chunk =
                                              madeUpBodyPart(offset, std::min(kChunk, length), size, prefix, suffix);
                                          return sink.write(chunk.data(), chunk.size());
                                      });
        return;
    }
    response.set_chunked_content_provider(
        "application/json", [size, prefix, suffix](size_t offset, httplib::DataSink& sink) {
            if (offset >= size) {
                sink.done();
                return true;
            }
            const std::string chunk = madeUpBodyPart(offset, std::min(kChunk, size - offset), size, prefix, suffix);
            return sink.write(chunk.data(), chunk.size());
        });
}

// A socket on 127.0.0.1 that listens but never accepts: connections complete in
// the kernel's backlog and requests are never answered.
class SilentListener {
public:
    SilentListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0
            && ::listen(m_socket, 16) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    // 0 when the socket could not be set up.
    int port() const { return m_port; }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

// An address on 127.0.0.1 where nothing listens: the port of a socket that was
// bound and closed again, so a connection there is refused.
inline std::string refusedUrl(const std::string& path)
{
    int port = 0;
    {
        SilentListener listener;
        port = listener.port();
    }
    return "http://127.0.0.1:" + std::to_string(port) + path;
}
