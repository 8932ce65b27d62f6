/*
 * Checks fnd::Calendar conversions between Date seconds and local components in named zones. It
 * covers splitting and building components with carry-over, adding days across New York's
 * daylight-saving changes, counting whole days, month facts, start of day, which zone names are
 * accepted, and following TZ. Weekdays run from 1 for Sunday to 7 for Saturday. DeviceZone sets TZ
 * for one scope and then restores it. The last test converts in two zones on two threads and
 * checks that neither conversion sees the other's zone.
 */
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <gtest/gtest.h>

#include "Foundation/Calendar.h"

namespace {

fnd::Calendar zone(const char* name)
{
    // A rejected name fails the test and falls back to the current calendar, so the remaining
    // checks still run.
    std::optional<fnd::Calendar> calendar = fnd::Calendar::withTimeZone(name);
    EXPECT_TRUE(calendar.has_value()) << name;
    return calendar.value_or(fnd::Calendar::current());
}

constexpr double kHour = 3600;
constexpr double kDay = 86400;

// 2016-05-18 14:30:00 in Shanghai, a Wednesday.
constexpr fnd::Date kWednesdayAfternoon(1463553000);
// Noon in New York the day before clocks went forward (2016-03-13) and back (2016-11-06).
constexpr fnd::Date kBeforeSpringForward(1457802000);
constexpr fnd::Date kBeforeFallBack(1478361600);

// Sets TZ for one scope, as a device changing its zone would.
class DeviceZone {
public:
    explicit DeviceZone(const char* zone)
    {
        // Keeps the earlier value so the destructor can put it back, or unset TZ if there was
        // none.
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        // The final 1 makes setenv overwrite any existing value.
        setenv("TZ", zone, 1);
    }
    ~DeviceZone()
    {
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
    }

private:
    // Empty when TZ was unset on entry.
    std::optional<std::string> m_previous;
};

} // namespace

TEST(Calendar, ComponentsInANamedZone)
{
    struct Case { const char* name; double seconds; fnd::DateComponents expected; };
    const Case cases[] = {
        {"wednesday afternoon", 1463553000, {2016, 5, 18, 14, 30, 0, 4}},
        {"sunday midnight", 1463241600, {2016, 5, 15, 0, 0, 0, 1}},
        {"monday last second", 1463414399, {2016, 5, 16, 23, 59, 59, 2}},
        {"saturday", 1463803200, {2016, 5, 21, 12, 0, 0, 7}},
        {"leap day", 1456704309, {2016, 2, 29, 8, 5, 9, 2}},
        {"the epoch", 0, {1970, 1, 1, 8, 0, 0, 5}},
        {"fraction truncated toward the past", 1463414399.999, {2016, 5, 16, 23, 59, 59, 2}},
        {"before the epoch", -0.5, {1970, 1, 1, 7, 59, 59, 5}},
    };
    // Shanghai is UTC+8, so second 0 reads 08:00 on Thursday, 1 January 1970 (weekday 5). Second
    // -0.5 rounds down to 07:59:59 rather than up to 08:00.
    const fnd::Calendar shanghai = zone("Asia/Shanghai");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shanghai.components(fnd::Date(c.seconds)), c.expected);
    }
}

TEST(Calendar, DateFromComponentsCarriesOverAndRoundTrips)
{
    const fnd::Calendar shanghai = zone("Asia/Shanghai");
    struct Case { const char* name; fnd::DateComponents parts; double seconds; };
    const Case cases[] = {
        {"plain", {2016, 5, 18, 14, 30, 0, 0}, 1463553000},
        {"weekday ignored", {2016, 5, 18, 14, 30, 0, 1}, 1463553000},
        {"day 0 is the previous month's last", {2016, 3, 0, 8, 5, 9, 0}, 1456704309},
        {"month 13 is next january", {2015, 13, 1, 0, 0, 0, 0}, 1451577600},
        {"one second before 1970", {1970, 1, 1, 7, 59, 59, 0}, -1},
    };
    // Day 0 of March 2016 is 29 February, the same second as the leap-day case. Month 13 of 2015
    // is January 2016. 07:59:59 on the first day of 1970 in Shanghai is one second before the
    // epoch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shanghai.dateFromComponents(c.parts), fnd::Date(c.seconds));
    }
    // A year too large to convert gives nullopt instead of a date.
    EXPECT_EQ(shanghai.dateFromComponents({99999999999L, 1, 1, 0, 0, 0, 0}), std::nullopt);
}

TEST(Calendar, AddingDaysKeepsTheLocalTimeAcrossDaylightSaving)
{
    const fnd::Calendar newYork = zone("America/New_York");
    struct Case { const char* name; fnd::Date start; long days; double hoursLater; };
    const Case cases[] = {
        {"spring forward: 23 hours", kBeforeSpringForward, 1, 23},
        {"fall back: 25 hours", kBeforeFallBack, 1, 25},
        {"a week over spring forward", kBeforeSpringForward, 7, 7 * 24 - 1},
        {"backwards over spring forward", fnd::Date(kBeforeSpringForward.timeIntervalSince1970() + 23 * kHour), -1, -23},
        {"zero days", kBeforeFallBack, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Local noon is kept, so the time elapsed is 23 hours over the spring change and 25 over
        // the fall change. A week containing spring forward is 7 * 24 - 1 = 167 hours, and going
        // back one day from noon the day after spring forward is -23 hours.
        const fnd::Date later = newYork.addingDays(c.start, c.days);
        EXPECT_DOUBLE_EQ(later.timeIntervalSince1970() - c.start.timeIntervalSince1970(), c.hoursLater * kHour);
        EXPECT_EQ(newYork.components(later).hour, 12);
    }
    // Fractions of a second are kept.
    EXPECT_DOUBLE_EQ(zone("Asia/Shanghai").addingDays(fnd::Date(1.25), 2).timeIntervalSince1970(), 2 * kDay + 1.25);
}

TEST(Calendar, WholeDaysBetween)
{
    const fnd::Calendar shanghai = zone("Asia/Shanghai");
    const fnd::Calendar newYork = zone("America/New_York");
    // Counts are of full local days elapsed, truncated toward zero. 14:30 plus 10 hours is 00:30
    // the next day and still counts 0, and 23 hours back counts 0, not -1. Thirty average years
    // are 10957.275 days, so the count is 10957.
    const double start = kWednesdayAfternoon.timeIntervalSince1970();
    struct Case { const char* name; const fnd::Calendar& calendar; double from; double to; long days; };
    const Case cases[] = {
        {"equal dates", shanghai, start, start, 0},
        {"23 hours", shanghai, start, start + 23 * kHour, 0},
        {"one second short of a day", shanghai, start, start + kDay - 1, 0},
        {"exactly a day", shanghai, start, start + kDay, 1},
        {"49 hours", shanghai, start, start + 49 * kHour, 2},
        {"across midnight but under a day", shanghai, start, start + 10 * kHour, 0},
        {"end before start", shanghai, start, start - 49 * kHour, -2},
        {"end 23 hours before start", shanghai, start, start - 23 * kHour, 0},
        {"23-hour day of spring forward counts 1", newYork, kBeforeSpringForward.timeIntervalSince1970(),
         kBeforeSpringForward.timeIntervalSince1970() + 23 * kHour, 1},
        {"24 hours over fall back is not yet a day", newYork, kBeforeFallBack.timeIntervalSince1970(),
         kBeforeFallBack.timeIntervalSince1970() + 24 * kHour, 0},
        {"thirty years", shanghai, 0, 30 * 365.2425 * kDay, 10957},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.calendar.wholeDaysBetween(fnd::Date(c.from), fnd::Date(c.to)), c.days);
    }
}

TEST(Calendar, MonthFacts)
{
    const fnd::Calendar shanghai = zone("Asia/Shanghai");
    struct Case { const char* name; fnd::DateComponents day; long daysInMonth; long firstWeekday; };
    const Case cases[] = {
        {"may 2016 begins on a sunday", {2016, 5, 31, 23, 0, 0, 0}, 31, 1},
        {"leap february", {2016, 2, 10, 0, 0, 0, 0}, 29, 2},
        {"february 2100 is not leap", {2100, 2, 1, 0, 0, 0, 0}, 28, 2},
        {"february 2000 is leap", {2000, 2, 1, 0, 0, 0, 0}, 29, 3},
        {"april", {2016, 4, 30, 0, 0, 0, 0}, 30, 6},
        {"october 2016 begins on a saturday", {2016, 10, 1, 0, 0, 0, 0}, 31, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The date can fall anywhere in its month, as 23:00 on 31 May shows. 2100 is a century
        // year not divisible by 400 and so not a leap year, while 2000 is divisible by 400 and is
        // one.
        const fnd::Date date = shanghai.dateFromComponents(c.day).value();
        EXPECT_EQ(shanghai.daysInMonth(date), c.daysInMonth);
        EXPECT_EQ(shanghai.firstWeekdayOfMonth(date), c.firstWeekday);
        // The weekday of the built first day agrees with the arithmetic.
        fnd::DateComponents first = c.day;
        first.day = 1;
        // Building day 1 and reading its weekday checks firstWeekdayOfMonth by a second route.
        EXPECT_EQ(shanghai.components(shanghai.dateFromComponents(first).value()).weekday, c.firstWeekday);
    }
}

TEST(Calendar, StartOfDay)
{
    const fnd::Calendar shanghai = zone("Asia/Shanghai");
    // 14:30 is 14.5 hours, 52200 seconds, after 1463500800, so that value is local midnight; a
    // date already at midnight maps to itself.
    EXPECT_EQ(shanghai.startOfDay(kWednesdayAfternoon), fnd::Date(1463500800));
    EXPECT_EQ(shanghai.startOfDay(fnd::Date(1463500800)), fnd::Date(1463500800));
    EXPECT_EQ(zone("America/New_York").startOfDay(fnd::Date(1457852400)), fnd::Date(1457845200));
}

TEST(Calendar, OnlyInstalledZoneNamesAreAccepted)
{
    struct Case { const char* name; bool accepted; };
    const Case cases[] = {
        {"Asia/Shanghai", true},
        {"UTC", true},
        {"Asia/Beijing", false},
        {"", false},
        {"/usr/share/zoneinfo/Asia/Shanghai", false},
        {"../../../etc/passwd", false},
        {"Asia/../Asia/Shanghai", false},
        {"zone.tab", false},
        {"Asia", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only bare installed zone names pass. Absolute paths, names with '..' even when they
        // would lead back to a zone, a non-zone file name, a directory name and an unknown name
        // are all rejected.
        EXPECT_EQ(fnd::Calendar::withTimeZone(c.name).has_value(), c.accepted);
    }
}

TEST(Calendar, DeviceZoneFollowsTZAndNamedZonesLeaveItAlone)
{
    {
        DeviceZone device("America/New_York");
        // 14:30 in Shanghai is 02:30 in New York, which is 12 hours behind in May.
        EXPECT_EQ(fnd::Calendar::current().components(kWednesdayAfternoon).hour, 2);
        EXPECT_EQ(zone("Asia/Shanghai").components(kWednesdayAfternoon).hour, 14);
        EXPECT_EQ(fnd::Calendar::current().components(kWednesdayAfternoon).hour, 2);
        // Building a named-zone calendar leaves TZ as DeviceZone set it.
        EXPECT_STREQ(std::getenv("TZ"), "America/New_York");
    }
    // The inner DeviceZone has restored TZ by this point; this one sets Shanghai for the rest of
    // the test.
    DeviceZone device("Asia/Shanghai");
    EXPECT_EQ(fnd::Calendar::current().components(kWednesdayAfternoon).hour, 14);
}

// Conversions in two zones on two threads never see each other's zone.
TEST(Calendar, ConcurrentConversionsInDifferentZones)
{
    DeviceZone device("Asia/Shanghai");
    const fnd::Calendar newYork = zone("America/New_York");
    int wrongInShanghai = 0;
    int wrongInNewYork = 0;
    // Each counter is written by one thread only and read after join, so the counts need no lock.
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i)
            wrongInNewYork += newYork.components(kWednesdayAfternoon).hour != 2;
    });
    // The current calendar follows TZ, set to Shanghai here, while the other thread converts in
    // New York.
    for (int i = 0; i < 2000; ++i)
        wrongInShanghai += fnd::Calendar::current().components(kWednesdayAfternoon).hour != 14;
    other.join();
    EXPECT_EQ(wrongInShanghai, 0);
    EXPECT_EQ(wrongInNewYork, 0);
}
