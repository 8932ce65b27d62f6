#include "RequestLog.h"

#include "Foundation/Value.h"

namespace {

std::string line(const DispatchRequest& request)
{
    fnd::Value entries = fnd::Value::object();
    for (const auto& [key, value] : request.entries)
        entries[key] = value;
    fnd::Value line;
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
    m_queued.notify_one();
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

void RequestLog::add(const DispatchRequest& request)
{
    if (!m_writer.joinable())
        return;
    {
        std::unique_lock lock(m_mutex);
        // A writer that falls behind holds the requests back rather than
        // letting the queue grow without end.
        m_wrote.wait(lock, [&] { return m_queue.size() < kMostQueued; });
        m_queue.push_back(request);
        ++m_added;
    }
    m_queued.notify_one();
}

void RequestLog::waitUntilWritten()
{
    std::unique_lock lock(m_mutex);
    const uint64_t added = m_added;
    m_wrote.wait(lock, [&] { return m_written >= added; });
}

void RequestLog::writeLines()
{
    std::vector<DispatchRequest> batch;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_queued.wait(lock, [&] { return !m_queue.empty() || m_closing; });
        if (m_queue.empty())
            return;
        batch.swap(m_queue);
        const uint64_t last = m_added;
        lock.unlock();
        std::string text;
        for (const DispatchRequest& request : batch)
            text += line(request);
        m_file << text;
        m_file.flush();
        batch.clear();
        lock.lock();
        m_written = last;
        m_wrote.notify_all();
    }
}
