#include "RequestLog.h"

#include <algorithm>

#include "Foundation/Value.h"

namespace {

// {"action": ..., "entries": {...}}: a key given twice keeps its first place
// and its last value, as the application's parameter set does.
std::string line(const DispatchRequest& request)
{
    fnd::Value entries = fnd::Value::object();
    auto& members = entries.get_ref<fnd::Value::object_t&>();
    members.reserve(request.entries.size());
    for (const auto& [key, value] : request.entries) {
        auto same = std::find_if(members.begin(), members.end(), [&](const auto& member) { return member.first == key; });
        if (same != members.end())
            same->second = value;
        else
            members.emplace_back(key, value);
    }
    fnd::Value line = fnd::Value::object();
    line["action"] = request.action;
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
    const std::string text = line(request);
    // A writer that falls behind holds the requests back rather than letting
    // the lines pile up without end.
    if (m_placed - m_written >= kMostWaiting) {
        std::unique_lock lock(m_mutex);
        m_wrote.wait(lock, [&] { return m_placed - m_written < kMostWaiting; });
    }
    ThreadLines& lines = linesOfThisThread();
    uint64_t place = 0;
    {
        // The place is taken with the line kept under the thread's own lock,
        // which the writer gathers under, so it never sees one without the other.
        std::lock_guard own(lines.mutex);
        place = ++m_placed;
        lines.text += text;
        lines.ends.emplace_back(place, lines.text.size());
    }
    // The first line after a quiet spell wakes the writer; the next ones wait
    // for its round.
    if (place == m_written + 1) {
        std::lock_guard lock(m_mutex);
        m_wake.notify_one();
    }
}

void RequestLog::waitUntilWritten()
{
    const uint64_t placed = m_placed;
    std::unique_lock lock(m_mutex);
    if (m_written >= placed)
        return;
    m_writeNow = true;
    m_wake.notify_one();
    m_wrote.wait(lock, [&] { return m_written >= placed; });
}

void RequestLog::writeLines()
{
    std::vector<Placed> gathered;
    for (bool closing = false; !closing || m_written < m_placed;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_writeNow || m_closing || m_written != m_placed; });
            // Lines made meanwhile go out in the same write.
            m_wake.wait_for(lock, kBatchWindow, [&] { return m_writeNow || m_closing; });
            m_writeNow = false;
            closing = m_closing;
        }
        std::vector<ThreadLines*> threads;
        {
            std::lock_guard lock(m_threadsMutex);
            for (const auto& lines : m_threads)
                threads.push_back(lines.get());
        }
        for (ThreadLines* lines : threads) {
            std::lock_guard lock(lines->mutex);
            size_t begin = 0;
            for (const auto& [place, end] : lines->ends) {
                gathered.emplace_back(place, lines->text.substr(begin, end - begin));
                begin = end;
            }
            lines->text.clear();
            lines->ends.clear();
        }
        writeInOrder(gathered);
    }
}

void RequestLog::writeInOrder(std::vector<Placed>& gathered)
{
    std::sort(gathered.begin(), gathered.end(),
              [](const Placed& a, const Placed& b) { return a.first < b.first; });
    std::string text;
    uint64_t written = m_written;
    size_t taken = 0;
    for (; taken < gathered.size() && gathered[taken].first == written + 1; ++taken, ++written)
        text += gathered[taken].second;
    if (taken == 0)
        return;
    gathered.erase(gathered.begin(), gathered.begin() + static_cast<long>(taken));
    m_file << text;
    m_file.flush();
    {
        std::lock_guard lock(m_mutex);
        m_written = written;
    }
    m_wrote.notify_all();
}
