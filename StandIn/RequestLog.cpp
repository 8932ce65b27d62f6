#include "RequestLog.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "Foundation/SecretEntries.h"
#include "Foundation/Value.h"

namespace {

// A request as its thread keeps it for the writer: the number of entries,
// then the action and each key and value, each as its length and its bytes.
// Keeping it costs a copy of its bytes and no allocation of its own.
template <typename Number>
void appendNumber(std::string& to, Number number)
{
    to.append(reinterpret_cast<const char*>(&number), sizeof number);
}

template <typename Number>
Number readNumber(std::string_view from, size_t& at)
{
    Number number {};
    std::memcpy(&number, from.data() + at, sizeof number);
    at += sizeof number;
    return number;
}

void appendPiece(std::string& to, std::string_view piece)
{
    appendNumber(to, static_cast<uint32_t>(piece.size()));
    to.append(piece);
}

std::string_view readPiece(std::string_view from, size_t& at)
{
    const auto size = readNumber<uint32_t>(from, at);
    const std::string_view piece = from.substr(at, size);
    at += size;
    return piece;
}

void appendRecord(std::string& to, const DispatchRequest& request)
{
    appendNumber(to, static_cast<uint32_t>(request.entries.size()));
    appendPiece(to, request.action);
    for (const auto& [key, value] : request.entries) {
        appendPiece(to, key);
        appendPiece(to, value);
    }
}

// The record's line: {"action": ..., "entries": {...}}, where a key given
// twice keeps its first place and its last value, as the application's
// parameter set does, and a secret entry's value reads "***".
std::string lineOf(std::string_view record)
{
    size_t at = 0;
    const auto count = readNumber<uint32_t>(record, at);
    fnd::Value line = fnd::Value::object();
    line["action"] = readPiece(record, at);
    fnd::Value entries = fnd::Value::object();
    auto& members = entries.get_ref<fnd::Value::object_t&>();
    members.reserve(count);
    for (uint32_t entry = 0; entry < count; ++entry) {
        const std::string_view key = readPiece(record, at);
        const std::string_view sent = readPiece(record, at);
        const std::string_view value = fnd::isSecretEntry(key) ? fnd::kHiddenSecret : sent;
        auto same = std::find_if(members.begin(), members.end(), [&](const auto& member) { return member.first == key; });
        if (same != members.end())
            same->second = value;
        else
            members.emplace_back(key, value);
    }
    line["entries"] = std::move(entries);
    return line.dump(-1, ' ', false, fnd::Value::error_handler_t::replace) + '\n';
}

} // namespace

RequestLog::~RequestLog()
{
    if (!m_writer.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    m_writer.join();
}

bool RequestLog::open(const std::string& path)
{
    if (path.empty())
        return true;
    m_file.open(path, std::ios::app | std::ios::binary);
    if (!m_file.is_open())
        return false;
    m_writer = std::thread([this] { writeLines(); });
    return true;
}

RequestLog::ThreadLines& RequestLog::linesOfThisThread()
{
    // A thread's lines, per log it wrote to (a log is known by its identity,
    // which no later log reuses).
    thread_local std::vector<std::pair<uint64_t, ThreadLines*>> mine;
    for (const auto& [identity, lines] : mine) {
        if (identity == m_identity)
            return *lines;
    }
    std::lock_guard lock(m_threadsMutex);
    m_threads.push_back(std::make_unique<ThreadLines>());
    mine.emplace_back(m_identity, m_threads.back().get());
    return *m_threads.back();
}

void RequestLog::add(const DispatchRequest& request)
{
    if (!m_writer.joinable())
        return;
    ThreadLines& lines = linesOfThisThread();
    for (;;) {
        {
            // Stamped under the thread's own lock, which the writer gathers
            // under, so a line stamped before the writer looked is in its hands.
            std::lock_guard own(lines.mutex);
            if (lines.ends.size() < kMostWaiting) {
                appendRecord(lines.records, request);
                lines.ends.emplace_back(Clock::now(), lines.records.size());
                break;
            }
        }
        // A writer that falls behind holds the requests back rather than
        // letting the lines pile up without end.
        std::unique_lock lock(m_mutex);
        const uint64_t round = m_rounds;
        m_wrote.wait(lock, [&] { return m_rounds != round || m_closing; });
    }
    if (m_writerAsleep) {
        std::lock_guard lock(m_mutex);
        m_writerAsleep = false;
        m_wake.notify_one();
    }
}

void RequestLog::waitUntilWritten()
{
    if (!m_writer.joinable())
        return;
    const Clock::time_point now = Clock::now();
    std::unique_lock lock(m_mutex);
    m_writeNow = true;
    m_wake.notify_one();
    m_wrote.wait(lock, [&] { return m_writtenBefore > now; });
}

void RequestLog::writeLines()
{
    std::vector<Gathered> gathered;
    for (bool busy = true, closing = false; !closing || !gathered.empty();) {
        {
            std::unique_lock lock(m_mutex);
            if (busy) {
                // Lines made meanwhile go out in the same write.
                m_wake.wait_for(lock, kBatchWindow, [&] { return m_writeNow || m_closing; });
            } else {
                // Nothing came last time: sleep until a line or a reader does.
                m_writerAsleep = true;
                lock.unlock();
                busy = gather(gathered);
                lock.lock();
                m_wake.wait(lock, [&] { return busy || !m_writerAsleep || m_writeNow || m_closing; });
                m_writerAsleep = false;
            }
            m_writeNow = false;
            closing = m_closing;
        }
        const Clock::time_point horizon = Clock::now();
        gather(gathered);
        busy = !gathered.empty();
        writeBefore(horizon, gathered);
    }
}

bool RequestLog::gather(std::vector<Gathered>& into)
{
    std::vector<ThreadLines*> threads;
    {
        std::lock_guard lock(m_threadsMutex);
        for (const auto& lines : m_threads)
            threads.push_back(lines.get());
    }
    const size_t before = into.size();
    for (size_t thread = 0; thread < threads.size(); ++thread) {
        ThreadLines& lines = *threads[thread];
        std::lock_guard lock(lines.mutex);
        size_t begin = 0;
        for (const auto& [stamp, end] : lines.ends) {
            into.push_back({stamp, thread, lines.records.substr(begin, end - begin)});
            begin = end;
        }
        lines.records.clear();
        lines.ends.clear();
    }
    return into.size() > before;
}

void RequestLog::writeBefore(Clock::time_point horizon, std::vector<Gathered>& gathered)
{
    std::sort(gathered.begin(), gathered.end(), [](const Gathered& a, const Gathered& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.thread < b.thread;
    });
    const auto later = std::find_if(gathered.begin(), gathered.end(),
                                    [&](const Gathered& line) { return line.stamp >= horizon; });
    std::string text;
    for (auto line = gathered.begin(); line != later; ++line)
        text += lineOf(line->record);
    gathered.erase(gathered.begin(), later);
    if (!text.empty()) {
        m_file << text;
        m_file.flush();
    }
    {
        std::lock_guard lock(m_mutex);
        m_writtenBefore = horizon;
        ++m_rounds;
    }
    m_wrote.notify_all();
}
