#pragma once
#include <ctime>
#include <string>

// Time stamps of the meeting tests, written as the service writes them:
// milliseconds since 1970 of a local time in UTC+08:00.
inline long long serviceStamp(int year, int month, int day, int hour = 0, int minute = 0)
{
    std::tm parts {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    return (static_cast<long long>(timegm(&parts)) - 8 * 3600) * 1000;
}

inline std::string serviceStampText(int year, int month, int day, int hour = 0, int minute = 0)
{
    return std::to_string(serviceStamp(year, month, day, hour, minute));
}
