#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// An HTTP/1.1 server on 127.0.0.1 at a free port that reads each request
// whole and then either answers it, keeping the connection open for the next
// one, or closes the connection without a word: a server that processed a
// request and lost its reply. Each connection is served on a thread of its
// own; the destructor closes every connection and joins the threads.
class ReplyLosingServer {
public:
    struct Request {
        std::string method;
        std::string target;  // "/path?query"
        std::string headers; // the header lines as sent
        std::string body;
        // How long the connection lay idle before the request began to
        // arrive: since it was accepted, or since the last reply was sent.
        double idleSeconds = 0;
        // 1 for the first connection accepted, 2 for the next, ...
        int connection = 0;

        // The value of header `name` (any case), or "".
        std::string header(const std::string& name) const;
        // The value of the multipart field `name` of a form body, or nullopt.
        std::optional<std::string> formField(const std::string& name) const;
    };
    // The reply's whole text (see reply()), or nullopt to close the
    // connection unanswered. Runs on the connection's thread.
    using Handler = std::function<std::optional<std::string>(const Request& request)>;

    explicit ReplyLosingServer(Handler handler);
    ~ReplyLosingServer();
    ReplyLosingServer(const ReplyLosingServer&) = delete;
    ReplyLosingServer& operator=(const ReplyLosingServer&) = delete;

    // 0 when no port could be bound.
    int port() const { return m_port; }
    std::string url(const std::string& path) const;
    // Requests read whole so far, answered or not.
    int requestCount() const { return m_requests.load(); }

    // A keep-alive reply with `status`, `body` and its length; each line of
    // `moreHeaders` ends in "\r\n" ("Keep-Alive: timeout=1\r\n").
    static std::string reply(int status, const std::string& body,
                             const std::string& contentType = "application/json;charset=UTF-8",
                             const std::string& moreHeaders = "");

private:
    void acceptConnections();
    void serve(int connection, int ordinal);

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<int> m_requests{0};
    int m_accepted = 0; // guarded by m_mutex
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_connections;   // guarded by m_mutex
    std::vector<std::thread> m_workers; // guarded by m_mutex
};
