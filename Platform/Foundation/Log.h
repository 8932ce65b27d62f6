#pragma once
#include <functional>
#include <string>

// The system log: one plain line per call, to stderr. Tests capture the lines
// with a LogCapture held for the length of the test.
namespace fnd {

void log(const std::string& line);
void logf(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// While alive, every logged line is also handed to `sink` (on the logging thread);
// lines still go to stderr unless `quiet` is set. Captures nest: the newest wins.
class LogCapture {
public:
    explicit LogCapture(std::function<void(const std::string&)> sink, bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    std::function<void(const std::string&)> m_previousSink;
    bool m_previousQuiet;
};

} // namespace fnd
