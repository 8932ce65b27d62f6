#pragma once
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Protocol/DispatchRequest.h"

// Appends one JSON line per deciphered dispatcher request:
// {"action": path, "entries": {key: value, ...}} with the entries in the order
// they were sent, the lines in the order the requests were taken. Tests and
// demos read it to see what the application asked.
//
// The server's threads only queue the requests; a thread of the log's own
// makes the lines and writes them in batches, so a request never waits on the
// file. Everything queued is written before the log closes; waitUntilWritten()
// is the point where a reader sees every request taken so far.
class RequestLog {
public:
    RequestLog() = default;
    // Writes out what is still queued.
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // An empty path keeps no log. Returns false when the file cannot be opened.
    [[nodiscard]] bool open(const std::string& path);

    // Requests queued and not yet written, at most.
    static constexpr size_t kMostQueued = 10000;

    // Queues the request's line; waits while kMostQueued are queued. Any thread.
    void add(const DispatchRequest& request);
    // Returns once every request added before the call is in the file. Any thread.
    void waitUntilWritten();

private:
    void writeLines();

    std::ofstream m_file;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_wrote;
    std::vector<DispatchRequest> m_queue;
    uint64_t m_added = 0;
    uint64_t m_written = 0;
    bool m_closing = false;
    std::thread m_writer;
};
