#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Protocol/DispatchRequest.h"

// Appends one JSON line per deciphered dispatcher request:
// {"action": path, "entries": {key: value, ...}} with the entries in the order
// they were sent, the lines in the order the requests were taken. Tests and
// demos read it to see what the application asked.
//
// A request's thread makes its line and keeps it with its place in the order,
// among its own lines only, so requests never wait on one another or on the
// file. A thread of the log's own gathers the lines at most kBatchWindow after
// they were made and writes them in their order. Everything is written before
// the log closes; waitUntilWritten() is the point where a reader sees every
// request taken so far.
class RequestLog {
public:
    // Lines made and not yet written, at most.
    static constexpr uint64_t kMostWaiting = 10000;
    static constexpr std::chrono::milliseconds kBatchWindow {5};

    RequestLog() = default;
    // Writes out what is still waiting.
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // An empty path keeps no log. Returns false when the file cannot be opened.
    [[nodiscard]] bool open(const std::string& path);

    // Makes the request's line and gives it the next place; waits while
    // kMostWaiting are not yet written. Any thread.
    void add(const DispatchRequest& request);
    // Returns once every request added before the call is in the file. Any thread.
    void waitUntilWritten();

private:
    using Placed = std::pair<uint64_t, std::string>;
    // The lines one thread made that the writer has not gathered yet: their
    // text one after another and, per line, its place and where it ends. The
    // writer copies them out and empties them without freeing anything, so
    // the memory stays with the thread (a free from another thread would
    // wait on that thread's allocator).
    struct ThreadLines {
        std::mutex mutex;
        std::string text;
        std::vector<std::pair<uint64_t, size_t>> ends;
    };
    ThreadLines& linesOfThisThread();
    void writeLines();
    // Writes the gathered lines that follow the last written without a gap.
    void writeInOrder(std::vector<Placed>& gathered);

    const uint64_t m_identity = s_lastIdentity++;
    static inline std::atomic<uint64_t> s_lastIdentity {0};
    std::ofstream m_file;
    std::atomic<uint64_t> m_placed {0};  // places given out
    std::atomic<uint64_t> m_written {0}; // lines written, all places up to it
    std::mutex m_threadsMutex;
    std::vector<std::unique_ptr<ThreadLines>> m_threads;
    std::mutex m_mutex; // for the waits below
    std::condition_variable m_wake;  // the writer's
    std::condition_variable m_wrote; // waitUntilWritten()'s and add()'s
    bool m_writeNow = false;
    bool m_closing = false;
    std::thread m_writer;
};
