#pragma once
#include <optional>
#include <string>

// Pins the device's time zone (TZ) for a test's length and puts the previous
// one back after, so a test that reads local dates passes outside CTest too.
// The zone the demo data and the screens' expectations assume is UTC+8.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone = "Asia/Shanghai");
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_previous;
};
