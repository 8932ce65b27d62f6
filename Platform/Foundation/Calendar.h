#pragma once
#include <optional>
#include <string>
#include "Foundation/Date.h"

// The Gregorian calendar in one time zone: the device's (TZ, or the system
// default) or a named IANA zone. A cheap value; copy it freely.
namespace fnd {

struct DateComponents {
    long year = 0;
    long month = 0; // 1-12
    long day = 0;   // 1-31
    long hour = 0;
    long minute = 0;
    long second = 0;  // whole seconds; fractions are dropped
    long weekday = 0; // 1 = Sunday ... 7 = Saturday; ignored by dateFromComponents

    bool operator==(const DateComponents&) const = default;
};

class Calendar {
public:
    // The device's zone, as it is at the time of each conversion.
    static Calendar current();
    // A named zone such as "Asia/Shanghai"; nullopt when no such zone is installed.
    static std::optional<Calendar> withTimeZone(const std::string& ianaName);

    DateComponents components(Date date) const;
    // The instant of the local time (weekday ignored). Out-of-range fields are
    // carried over (month 13 is January of the next year); a time skipped by a
    // daylight-saving change moves forward. nullopt when not representable.
    [[nodiscard]] std::optional<Date> dateFromComponents(const DateComponents& components) const;

    // The same local time `days` calendar days later (earlier when negative),
    // so a day across a daylight-saving change is 23 or 25 hours long.
    Date addingDays(Date date, long days) const;
    // Midnight at the start of the date's day.
    Date startOfDay(Date date) const;
    // Days in the date's month (28 to 31).
    long daysInMonth(Date date) const;
    // The weekday of the first day of the date's month, 1 = Sunday ... 7 = Saturday.
    long firstWeekdayOfMonth(Date date) const;
    // Whole calendar days from `start` to `end`: the largest n with
    // addingDays(start, n) <= end; negative when `end` is earlier (the smallest n
    // with addingDays(start, n) >= end). A span under one day counts 0.
    long wholeDaysBetween(Date start, Date end) const;

private:
    explicit Calendar(std::string zone) : m_zone(std::move(zone)) { }

    std::string m_zone; // empty: the device's zone
};

} // namespace fnd
