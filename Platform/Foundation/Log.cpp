/*
 * Writes each log line to stderr unless quieted, and hands it to an optional sink. LogCapture
 * swaps in both settings and restores the previous ones when destroyed. One mutex guards the sink
 * and the flag.
 */
#include "Foundation/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace fnd {

namespace {

std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::function<void(const std::string&)> g_sink;
bool g_quiet = false;

} // namespace

void log(const std::string& line)
{
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(logMutex());
        if (!g_quiet) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        // The sink is copied under the lock and called after it is released, so a sink that logs
        // again does not deadlock.
        sink = g_sink;
    }
    if (sink)
        sink(line);
}

void logf(const char* pattern, ...)
{
    va_list arguments;
    va_start(arguments, pattern);
    char buffer[1024];
    va_list copy;
    va_copy(copy, arguments);
    int needed = std::vsnprintf(buffer, sizeof buffer, pattern, copy);
    va_end(copy);
    std::string line;
    // A result of 1024 characters or more was cut short. The line is formatted again at its exact
    // size from the untouched arguments, since only the copy was consumed. A negative result
    // leaves the line empty.
    if (needed >= static_cast<int>(sizeof buffer)) {
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), pattern, arguments);
        line.resize(static_cast<size_t>(needed));
    } else if (needed > 0) {
        line.assign(buffer, static_cast<size_t>(needed));
    }
    va_end(arguments);
    log(line);
}

LogCapture::LogCapture(std::function<void(const std::string&)> sink, bool quiet)
{
    std::lock_guard lock(logMutex());
    m_previousSink = std::move(g_sink);
    m_previousQuiet = g_quiet;
    g_sink = std::move(sink);
    g_quiet = quiet;
}

LogCapture::~LogCapture()
{
    std::lock_guard lock(logMutex());
    g_sink = std::move(m_previousSink);
    g_quiet = m_previousQuiet;
}

} // namespace fnd
