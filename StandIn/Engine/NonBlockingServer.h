#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <httplib.h>

#include "Engine/LongPoll.h"
#include "Engine/RequestFraming.h"

class ServerConnection;

// An HTTP server of the library's in which no thread waits on a client. The
// library accepts the connections, parses the requests, routes them and writes
// the replies; alone it would give each connection a worker for as long as its
// client keeps it open, so slow or idle clients could take them all. Around it
// this class
//  - reads every connection without blocking until a request is there whole
//    (RequestFraming): a slow or idle client costs its socket and its bytes,
//    never a worker;
//  - refuses a body past the payload cap however it is sent, before reading it
//    (413), and a header block past kHeaderBytes (431);
//  - has kWorkers workers (the library's thread pool), each waiting on an epoll
//    set of the connections given to it in turn; the worker reads its
//    connection, runs a whole request through the library's own request
//    processing over the bytes in memory, and sends the reply. A request costs
//    one wake-up, of the thread that served the connection's last request (a
//    worker's other connections wait while it runs one: requests are short);
//  - lets a long poll wait without a worker (LongPoll.h).
//
// Time-outs come from the library's settings: a request must arrive with no
// gap over the read time-out, and within the request time in all
// (setRequestSeconds()); a kept-open connection idle for the keep-alive
// time-out is closed, as its replies announce; a reply must drain with no gap
// over the write time-out.
//
//   NonBlockingServer server;
//   server.Post(...);                  // routes and settings, as for any server
//   server.bind_to_port("127.0.0.1", port);
//   server.serve();                    // until shutDown()
class NonBlockingServer : public httplib::Server {
public:
    static constexpr size_t kWorkers = 16;
    static constexpr int kListenQueue = 256;
    static constexpr size_t kHeaderBytes = 64 * 1024;
    // How long what a refused client still sends is read and dropped, so it
    // reads the refusal instead of a reset connection.
    static constexpr double kDrainSeconds = 2;

    NonBlockingServer();
    ~NonBlockingServer() override;

    // After binding: serves until shutDown(), then ends every connection once
    // the requests being run are answered. False when it could not listen.
    bool serve();
    // Safe from any thread, also before serve() or a second time.
    void shutDown();
    // How long a request may take to arrive in all, its bytes however spaced.
    // 30 s by default: the application gives up on a request after 30 s, so
    // one that takes longer has no one waiting for it. Before serve().
    void setRequestSeconds(double seconds) { m_requestSeconds = seconds; }

    // Runs a held request again, on a worker: its signal fired, or its hold
    // ended. Any thread.
    void resume(const std::shared_ptr<ServerConnection>& connection, bool holdEnded);

private:
    using Clock = std::chrono::steady_clock;

    // The library hands over every accepted connection here.
    bool process_and_close_socket(socket_t socket) override;

    // A worker: takes one event of its epoll set at a time, and a few times a
    // second ends the connections and the holds whose time ran out.
    void work(int epoll);
    void handle(uint64_t id);
    // Serves the whole requests the connection holds, one after another.
    void runRequests(const std::shared_ptr<ServerConnection>& connection);
    // After a read or a reply: true when a whole request is there to serve;
    // otherwise the connection waits in its epoll set again, or is closed.
    bool nextRequest(ServerConnection& connection);
    void sendRest(const std::shared_ptr<ServerConnection>& connection);
    void drain(ServerConnection& connection);
    void waitForRequest(ServerConnection& connection);
    void waitForRoom(ServerConnection& connection);
    void refuse(ServerConnection& connection, int status);
    void hold(const std::shared_ptr<ServerConnection>& connection, const longPoll::Hold& held);
    // Arms the socket for one event; the caller holds the connection's lock.
    void arm(ServerConnection& connection, uint32_t events);
    void close(ServerConnection& connection);
    void endExpired();

    RequestFraming::Limits limits() const { return {kHeaderBytes, payload_max_length_}; }

    double m_requestSeconds = 30;
    std::vector<int> m_epolls; // one per worker
    int m_stopSignal = -1; // an eventfd, readable once the workers are to stop
    std::atomic<bool> m_stopping {false};
    std::unique_ptr<httplib::ThreadPool> m_workers;
    std::mutex m_sweepMutex;
    std::atomic<Clock::rep> m_nextSweep {0};
    std::mutex m_connectionsMutex;
    std::unordered_map<uint64_t, std::shared_ptr<ServerConnection>> m_connections;
    uint64_t m_lastId = 0;
};
