#pragma once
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
// demos read it to see what the application asked; the values of secret
// entries (the SMS code, Foundation/SecretEntries.h) read "***".
//
// A request's thread copies the request, stamped with the time, among its own
// only: requests share nothing on the way, so they never wait on one another,
// on the file or on making lines. A thread of the log's own gathers them every
// kBatchWindow while they come, makes their lines and writes them in the order
// of their stamps.
// Everything is written before the log closes; waitUntilWritten() is the point
// where a reader sees every request taken so far.
class RequestLog {
public:
    // Requests one thread may have kept that are not yet gathered.
    static constexpr size_t kMostWaiting = 4000;
    static constexpr std::chrono::milliseconds kBatchWindow {5};

    RequestLog() = default;
    // Writes out what is still waiting.
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // An empty path keeps no log. Returns false when the file cannot be opened.
    [[nodiscard]] bool open(const std::string& path);

    // Keeps the request for the writer; waits while its thread has
    // kMostWaiting not yet gathered. Any thread.
    void add(const DispatchRequest& request);
    // Returns once every request added before the call is in the file. Any thread.
    void waitUntilWritten();

private:
    using Clock = std::chrono::steady_clock;
    // The requests one thread kept that the writer has not gathered yet: their
    // records one after another and, per request, its stamp and where its
    // record ends. The writer copies them out and empties them without freeing
    // anything, so the memory stays with the thread (a free from another
    // thread would wait on that thread's allocator).
    struct ThreadLines {
        std::mutex mutex;
        std::string records;
        std::vector<std::pair<Clock::time_point, size_t>> ends;
    };
    struct Gathered {
        Clock::time_point stamp;
        size_t thread;
        std::string record;
    };

    ThreadLines& linesOfThisThread();
    void writeLines();
    // Takes every thread's requests; true when there were any.
    bool gather(std::vector<Gathered>& into);
    // Writes the lines of the gathered requests stamped before `horizon`, in order.
    void writeBefore(Clock::time_point horizon, std::vector<Gathered>& gathered);

    const uint64_t m_identity = s_lastIdentity++;
    static inline std::atomic<uint64_t> s_lastIdentity {0};
    std::ofstream m_file;
    std::mutex m_threadsMutex;
    std::vector<std::unique_ptr<ThreadLines>> m_threads;
    std::atomic<bool> m_writerAsleep {false};
    std::mutex m_mutex; // guards what follows
    std::condition_variable m_wake;  // the writer's
    std::condition_variable m_wrote; // waitUntilWritten()'s and add()'s
    Clock::time_point m_writtenBefore; // every line stamped earlier is written
    uint64_t m_rounds = 0;
    bool m_writeNow = false;
    bool m_closing = false;
    std::thread m_writer;
};
