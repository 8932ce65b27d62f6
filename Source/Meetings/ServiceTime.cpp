/*
 * Implements the service-zone time helpers. Every date is broken into parts by one calendar built
 * once from kZoneName, so the weekday, day, month and date texts always agree with one another.
 * isTimeStamp checks a server value's form only, without reading it as a date.
 */
#include "Meetings/ServiceTime.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include "Core/timeTool.h"
#include "Foundation/Log.h"

namespace serviceTime {

// A string passes only if strtod consumes all of it without a range error: "12.5" and " 12" pass
// (strtod skips leading blanks), while "12 ", "12a" and "1e999" fail.
bool isTimeStamp(const fnd::Value& value)
{
    if (value.is_number())
        return true;
    if (!value.is_string())
        return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}

const fnd::Calendar& calendar()
{
    // A function-local static is initialised once, thread-safely, so the zone lookup and any log
    // line happen only on the first call.
    static const fnd::Calendar zone = [] {
        if (std::optional<fnd::Calendar> fixed = fnd::Calendar::withTimeZone(kZoneName))
            return *fixed;
        fnd::log(std::string("the service time zone ") + kZoneName + " is not installed; using the phone's zone");
        return fnd::Calendar::current();
    }();
    return zone;
}

fnd::Date startOfDay(fnd::Date date)
{
    return calendar().startOfDay(date);
}

bool isSameDay(fnd::Date first, fnd::Date second)
{
    fnd::DateComponents a = calendar().components(first);
    fnd::DateComponents b = calendar().components(second);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

long mondayColumn(fnd::Date date)
{
    // Weekday numbers run 1 Sunday ... 7 Saturday.
    return (calendar().components(date).weekday + 5) % 7;
}

long dayOfMonth(fnd::Date date)
{
    return calendar().components(date).day;
}

std::string weekdayName(fnd::Date date)
{
    return timeTool::weekdayName(calendar().components(date).weekday);
}

std::string monthAndDay(fnd::Date date)
{
    fnd::DateComponents parts = calendar().components(date);
    return fnd::format("%ld-%ld", parts.month, parts.day);
}

std::string dateText(fnd::Date date)
{
    fnd::DateComponents parts = calendar().components(date);
    return fnd::format("%ld-%ld-%ld", parts.year, parts.month, parts.day);
}

std::string meetingTimeText(fnd::Date day, const std::string& slot)
{
    return dateText(day) + " " + slot;
}

std::string chineseMonth(long month)
{
    static constexpr std::array<const char*, 12> kNumerals = {"一", "二", "三", "四",   "五",   "六",
                                                             "七", "八", "九", "十", "十一", "十二"};
    if (month < 1 || month > 12)
        return "";
    return kNumerals[static_cast<size_t>(month - 1)];
}

std::string monthLabel(fnd::Date first, fnd::Date last)
{
    std::string from = chineseMonth(calendar().components(first).month);
    std::string to = chineseMonth(calendar().components(last).month);
    // Compares numerals rather than dates, so 30 April and 1 April of the next year both give
    // "四月".
    if (from == to)
        return from + "月";
    return from + "月~" + to + "月";
}

} // namespace serviceTime
