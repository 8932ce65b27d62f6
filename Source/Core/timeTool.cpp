/*
 * Stateless wrappers over the current calendar and fixed-pattern date formatters. Server stamps go
 * through changeToDate before formatting.
 */
#include "Core/timeTool.h"

#include <array>
#include <optional>
#include "Foundation/Calendar.h"
#include "Foundation/DateFormatter.h"

namespace {

// Indexed by the calendar's weekday number, 1 = Sunday ... 7 = Saturday.
constexpr std::array<const char*, 8> kWeekdayNames = {"", "日", "一", "二", "三", "四", "五", "六"};

} // namespace

long timeTool::firstWeekdayInThisMonth(fnd::Date date)
{
    return fnd::Calendar::current().firstWeekdayOfMonth(date);
}

long timeTool::totaldaysInThisMonth(fnd::Date date)
{
    return fnd::Calendar::current().daysInMonth(date);
}

fnd::Date timeTool::changeToDate(const fnd::Value& timeStamp)
{
    // Milliseconds to seconds: 1500000000000 becomes 1500000000.
    return fnd::Date(fnd::doubleValue(timeStamp) / 1000);
}

std::string timeTool::timechange(const fnd::Value& timeStamp)
{
    return fnd::DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(changeToDate(timeStamp));
}

long timeTool::GetDay(fnd::Date date)
{
    return fnd::Calendar::current().components(date).day;
}

long timeTool::GetMonth(fnd::Date date)
{
    return fnd::Calendar::current().components(date).month;
}

long timeTool::GetYear(fnd::Date date)
{
    return fnd::Calendar::current().components(date).year;
}

std::string timeTool::formatterDate(fnd::Date date)
{
    return fnd::DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(date);
}

long timeTool::calculateTimedifferenceWithStarDate(fnd::Date start, fnd::Date end)
{
    long days = fnd::Calendar::current().wholeDaysBetween(start, end);
    // A negative span, where the end comes before the start, is returned as 0.
    return days > 0 ? days : 0;
}

std::string timeTool::timeToWeekDay(fnd::Date date)
{
    return weekdayName(fnd::Calendar::current().components(date).weekday);
}

std::string timeTool::weekdayName(long weekday)
{
    // The range test keeps both index 0 and indexes past 7 out of the table, so 0 or 8 gives "".
    return weekday >= 1 && weekday <= 7 ? kWeekdayNames[static_cast<size_t>(weekday)] : "";
}

std::string timeTool::timetotimecuo(const std::string& text)
{
    // A text that does not match the pattern gives an empty optional, returned as the text "0".
    std::optional<fnd::Date> date = fnd::DateFormatter("yyyy-MM-dd HH:mm").dateFromString(text);
    if (!date)
        return "0";
    // The cast to long drops any fraction of a second.
    return std::to_string(static_cast<long>(date->timeIntervalSince1970()));
}
