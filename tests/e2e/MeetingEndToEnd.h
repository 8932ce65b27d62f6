#pragma once
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "Foundation/Value.h"
#include "support/StandInProcess.h"

// What the meeting end-to-end tests share: the day the stand-in offers
// first, as the phone shows it, and the requests its log holds.
namespace meetingEndToEnd {

// A day in China (UTC+8) `daysAhead` days from today.
struct ChinaDay {
    int year;
    int month;
    int day;
    int weekday; // 0 Sunday
};

inline ChinaDay chinaDayFromToday(int daysAhead)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const std::time_t then = now + 8 * 3600 + daysAhead * 24 * 3600;
    std::tm parts {};
    gmtime_r(&then, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday};
}

inline std::string twoDigits(int number)
{
    return (number < 10 ? "0" : "") + std::to_string(number);
}

// "周三 2016-08-10 10:00": a meeting's time as the cards show it in China's zone.
inline std::string cardTime(const ChinaDay& day, const std::string& clock)
{
    static const char* const weekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    return std::string("周") + weekdays[day.weekday] + " " + std::to_string(day.year) + "-" + twoDigits(day.month) +
           "-" + twoDigits(day.day) + " " + clock;
}

// "2016-8-10 10:00": the time as arranging sends it.
inline std::string sentTime(const ChinaDay& day, const std::string& clock)
{
    return std::to_string(day.year) + "-" + std::to_string(day.month) + "-" + std::to_string(day.day) + " " + clock;
}

// The entries of every logged request for `action`, oldest first.
inline std::vector<fnd::Value> requestsFor(const StandInProcess& server, const std::string& action)
{
    std::vector<fnd::Value> found;
    for (const fnd::Value& request : server.loggedRequests())
        if (fnd::displayText(fnd::at(request, "action")) == action)
            found.push_back(fnd::at(request, "entries"));
    return found;
}

} // namespace meetingEndToEnd
