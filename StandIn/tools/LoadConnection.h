#pragma once
#include <cstdint>
#include <mutex>
#include <string>

// One client connection of the load generator: sends a prepared HTTP/1.1
// request and reads the whole reply, over one TCP connection kept open between
// requests (as libcurl keeps it) or a new connection per request. TCP_NODELAY
// is set, so the client itself never holds a request back. Blocking, one
// thread per connection; a reply that takes longer than the time-out fails.
class LoadConnection {
public:
    LoadConnection(uint16_t port, std::string request, bool keepAlive, double timeoutSeconds);
    ~LoadConnection();
    LoadConnection(const LoadConnection&) = delete;
    LoadConnection& operator=(const LoadConnection&) = delete;

    // One request and its reply. False for anything but a whole 200 reply whose
    // body holds `expectedInBody`; the connection is then closed, and the next
    // call opens a new one. `problem` tells what went wrong.
    bool roundTrip(const std::string& expectedInBody, std::string& problem);
    // Ends the connection from another thread: a round trip waiting on it fails
    // at once, and no new connection is opened.
    void interrupt();

private:
    bool connectIfNeeded(std::string& problem);
    bool sendAll(std::string& problem);
    // Reads until the header and Content-Length bytes of body are in m_reply.
    bool readReply(size_t& headerLength, size_t& bodyLength, bool& serverCloses, std::string& problem);
    void close();

    uint16_t m_port;
    std::string m_request;
    bool m_keepAlive;
    double m_timeoutSeconds;
    std::mutex m_socketMutex; // between opening or closing the socket and interrupt()
    int m_socket = -1;
    bool m_interrupted = false;
    std::string m_reply;
};
