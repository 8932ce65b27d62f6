#include "Foundation/Calendar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Foundation/LocalTime.h"

namespace fnd {

namespace {

// Whole seconds (toward the past) and the fraction left over.
// Whole seconds, clamped to what the C library's calendar can take (far
// beyond any real date), so an absurd time stamp cannot overflow the cast.
long long wholeSeconds(Date date)
{
    constexpr double kLimit = 1e17;
    double seconds = std::floor(date.timeIntervalSince1970());
    if (!(seconds > -kLimit))
        return static_cast<long long>(-kLimit);
    return static_cast<long long>(std::min(seconds, kLimit));
}
double fraction(Date date) { return date.timeIntervalSince1970() - std::floor(date.timeIntervalSince1970()); }

bool fitsInt(long value) { return value >= INT_MIN && value <= INT_MAX; }

} // namespace

Calendar Calendar::current() { return Calendar(std::string()); }

std::optional<Calendar> Calendar::withTimeZone(const std::string& ianaName)
{
    if (!localtime::isInstalledZone(ianaName))
        return std::nullopt;
    return Calendar(ianaName);
}

DateComponents Calendar::components(Date date) const
{
    const std::tm fields = localtime::brokenDown(wholeSeconds(date), m_zone);
    return {fields.tm_year + 1900L, fields.tm_mon + 1L, fields.tm_mday, fields.tm_hour,
            fields.tm_min, fields.tm_sec, fields.tm_wday + 1L};
}

std::optional<Date> Calendar::dateFromComponents(const DateComponents& components) const
{
    const long values[] = {components.year - 1900, components.month - 1, components.day,
                           components.hour, components.minute, components.second};
    for (long value : values) {
        if (!fitsInt(value))
            return std::nullopt;
    }
    std::tm fields {};
    fields.tm_year = static_cast<int>(values[0]);
    fields.tm_mon = static_cast<int>(values[1]);
    fields.tm_mday = static_cast<int>(values[2]);
    fields.tm_hour = static_cast<int>(values[3]);
    fields.tm_min = static_cast<int>(values[4]);
    fields.tm_sec = static_cast<int>(values[5]);
    std::optional<long long> seconds = localtime::secondsOf(fields, m_zone);
    if (!seconds)
        return std::nullopt;
    return Date(static_cast<double>(*seconds));
}

Date Calendar::addingDays(Date date, long days) const
{
    std::tm fields = localtime::brokenDown(wholeSeconds(date), m_zone);
    const long day = fields.tm_mday + days;
    if (!fitsInt(day))
        return date;
    fields.tm_mday = static_cast<int>(day);
    std::optional<long long> seconds = localtime::secondsOf(fields, m_zone);
    if (!seconds)
        return date;
    return Date(static_cast<double>(*seconds) + fraction(date));
}

Date Calendar::startOfDay(Date date) const
{
    std::tm fields = localtime::brokenDown(wholeSeconds(date), m_zone);
    fields.tm_hour = fields.tm_min = fields.tm_sec = 0;
    return Date(static_cast<double>(localtime::secondsOf(fields, m_zone).value_or(wholeSeconds(date))));
}

long Calendar::daysInMonth(Date date) const
{
    const DateComponents parts = components(date);
    return localtime::daysInMonth(parts.year, parts.month);
}

long Calendar::firstWeekdayOfMonth(Date date) const
{
    const DateComponents parts = components(date);
    return localtime::weekdayOf(parts.year, parts.month, 1);
}

long Calendar::wholeDaysBetween(Date start, Date end) const
{
    // Start from the count of 24-hour days, then step to the calendar's answer
    // (a daylight-saving change makes some days 23 or 25 hours).
    const double span = end.timeIntervalSince1970() - start.timeIntervalSince1970();
    // Beyond a million years the C library cannot represent the dates anyway.
    // A date out there breaks down to nonsense, and stepping from it never ends.
    constexpr double kLimit = 400000000.0;
    auto outOfReach = [](Date date) {
        return !std::isfinite(date.timeIntervalSince1970()) || std::fabs(date.timeIntervalSince1970() / 86400) > kLimit;
    };
    if (outOfReach(start) || outOfReach(end) || std::fabs(span / 86400) > kLimit)
        return 0;
    long days = static_cast<long>(std::trunc(span / 86400));
    if (span >= 0) {
        while (addingDays(start, days + 1) <= end)
            ++days;
        while (days > 0 && addingDays(start, days) > end)
            --days;
    } else {
        while (addingDays(start, days - 1) >= end)
            --days;
        while (days < 0 && addingDays(start, days) < end)
            ++days;
    }
    return days;
}

} // namespace fnd
