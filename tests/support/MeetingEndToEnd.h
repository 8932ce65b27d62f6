#pragma once
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "Foundation/Value.h"
#include "support/HeadlessTour.h"
#include "support/StandInProcess.h"

// What the meeting end-to-end tests share: the tour that arranges a meeting,
// the day the stand-in offers first, as the phone shows it, and the requests
// its log holds.
namespace meetingEndToEnd {

// Tour steps: the demo investor's first launch, then a meeting with 云栖智算
// on the first offered day at 10:00, arranged from the project's details on
// the home list, up to the tap on "提交"; what follows is the caller's.
inline std::string arrangingTour()
{
    return firstSignInTour("13800000001") +
           "expect-text 云栖智算\n"
           "tap 云栖智算\n"
           "expect-text 项目详情\n"
           "expect-text 项目计划书\n"
           "wait 1\n"
           "tap 安排会议\n"
           "expect-text 选择开始时间\n"
           "wait 1\n"
           "tap-name day0\n"
           "tap 10:00\n"
           "tap 下一步\n"
           "expect-text 提交\n"
           "tap 提交\n";
}

// The same, then the success alert, back to the project's details that
// arranging started from, and on to the meetings tab.
inline std::string arrangedTour()
{
    return arrangingTour() +
           "expect-text 安排会议成功\n"
           "alert-press 确定\n"
           "expect-text 项目计划书\n"
           "tap-name naviBack\n"
           "tap 会议\n";
}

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
