/*
 * Tests the timeTool and timeHelper conversions in China Standard Time, between millisecond
 * stamps, dates and texts: stamps to "yyyy-MM-dd HH:mm:ss" text and to dates, weekday characters,
 * whole-day spans, month facts, date parts, and local text back to seconds. The helpers local and
 * stampOf build each input from local calendar fields, so expected texts read as wall-clock times
 * rather than raw stamps. Most tests run a table of named cases, each under SCOPED_TRACE so a
 * failure names its case.
 */
#include <string>
#include <gtest/gtest.h>

#include "Core/timeHelper.h"
#include "Core/timeTool.h"
#include "Foundation/Calendar.h"
#include "support/ScopedTimeZone.h"

// These run in China Standard Time (CTest sets TZ=Asia/Shanghai).
namespace {

// The instant of a local time in the device's zone.
fnd::Date local(long year, long month, long day, long hour = 0, long minute = 0, long second = 0)
{
    // value() is taken with no check, so every fixture must name a real local time.
    return fnd::Calendar::current().dateFromComponents({year, month, day, hour, minute, second}).value();
}

// Milliseconds of a local time, plus extra milliseconds.
double stampOf(fnd::Date date, double extraMilliseconds = 0)
{
    // For example, local(2016, 12, 12, 13) is 1481518800 seconds in UTC+8, so its stamp is
    // 1481518800000.
    return date.timeIntervalSince1970() * 1000 + extraMilliseconds;
}

} // namespace

TEST(timeTool, TimeStampIsMillisecondsSince1970)
{
    ScopedTimeZone chinaTime; // the texts below are in UTC+8
    const double oneOClock = stampOf(local(2016, 12, 12, 13, 0, 0));
    struct Case { const char* name; fnd::Value stamp; std::string text; };
    // A missing stamp or one with no digits counts as 0, the epoch, which is 08:00 on 1970-01-01
    // in UTC+8.
    const Case cases[] = {
        {"whole minute shows :00", oneOClock, "2016-12-12 13:00:00"},
        {"as a text of digits", std::to_string(static_cast<long long>(oneOClock)), "2016-12-12 13:00:00"},
        {"fractions of a second are dropped", oneOClock + 59999, "2016-12-12 13:00:59"},
        {"a text's leading number", std::to_string(static_cast<long long>(oneOClock)) + "ms", "2016-12-12 13:00:00"},
        {"missing", nullptr, "1970-01-01 08:00:00"},
        {"no digits", "abc", "1970-01-01 08:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeTool::timechange(c.stamp), c.text);
    }
    // changeToDate keeps fractions: 500 extra milliseconds become half a second, while timechange
    // drops them, as 59999 shows :59.
    EXPECT_EQ(timeTool::changeToDate(oneOClock + 500), fnd::Date(local(2016, 12, 12, 13).timeIntervalSince1970() + 0.5));
}

TEST(timeTool, WeekdayAndDateTextOfAStampAgree)
{
    struct Case { const char* name; double stamp; std::string weekday; std::string text; };
    // Each weekday is one Chinese character; one second before midnight of Saturday the 17th is
    // still Friday the 16th, 五.
    const Case cases[] = {
        {"Sunday", stampOf(local(2016, 12, 11, 9)), "日", "2016-12-11 09:00:00"},
        {"Monday", stampOf(local(2016, 12, 12, 9)), "一", "2016-12-12 09:00:00"},
        {"Saturday", stampOf(local(2016, 12, 17, 9)), "六", "2016-12-17 09:00:00"},
        {"a second before midnight stays on its day", stampOf(local(2016, 12, 17, 0), -1000), "五",
         "2016-12-16 23:59:59"},
        {"midnight starts the next day", stampOf(local(2016, 12, 17, 0)), "六", "2016-12-17 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeTool::timeToWeekDay(timeTool::changeToDate(c.stamp)), c.weekday);
        EXPECT_EQ(timeTool::timechange(c.stamp), c.text);
    }
}

TEST(timeTool, WholeDaysBetweenDates)
{
    const fnd::Date start = local(2016, 12, 12, 13);
    struct Case { const char* name; fnd::Date end; long days; };
    // Only whole 24-hour spans count: 49 hours gives 2, and Dec 12 13:00 to Jan 2 13:00 is 19 plus
    // 2, so 21; an end before the start gives 0, not a negative count.
    const Case cases[] = {
        {"equal", start, 0},
        {"23 hours later", fnd::Date(start.timeIntervalSince1970() + 23 * 3600), 0},
        {"49 hours later", fnd::Date(start.timeIntervalSince1970() + 49 * 3600), 2},
        {"across a month end", local(2017, 1, 2, 13), 21},
        {"end before start", local(2016, 12, 1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeTool::calculateTimedifferenceWithStarDate(start, c.end), c.days);
    }
}

// Stamps from a reply far beyond any calendar must not make the day count
// step forever; such a span counts 0, like a missing date.
TEST(timeTool, WholeDaysBetweenDatesNoCalendarReaches)
{
    struct Case { const char* name; fnd::Value first; fnd::Value last; };
    // 1481518800000 is 2016-12-12 13:00 in UTC+8; the digit texts in the last case are beyond the
    // range of a 64-bit integer.
    const Case cases[] = {
        {"both stamps two days apart far out", 1e20, 1e20 + 2 * 86400000.0},
        {"start far out", 1e20, 1481518800000.0},
        {"end far out", 1481518800000.0, 1e20},
        {"a text of many digits", "99999999999999999999", "100000000000172800000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeTool::calculateTimedifferenceWithStarDate(timeTool::changeToDate(c.first),
                                                                timeTool::changeToDate(c.last)), 0);
    }
}

TEST(timeTool, MonthFacts)
{
    // January 2017 and May 2016 begin on a Sunday, December 2016 on a Thursday.
    EXPECT_EQ(timeTool::firstWeekdayInThisMonth(local(2017, 1, 31, 23, 59)), 1);
    EXPECT_EQ(timeTool::firstWeekdayInThisMonth(local(2016, 5, 15)), 1);
    // Weekdays count from Sunday as 1, so Thursday is 5.
    EXPECT_EQ(timeTool::firstWeekdayInThisMonth(local(2016, 12, 12)), 5);
    // 2016 is a leap year, so its February has 29 days and 2017's has 28.
    EXPECT_EQ(timeTool::totaldaysInThisMonth(local(2016, 2, 10)), 29);
    EXPECT_EQ(timeTool::totaldaysInThisMonth(local(2017, 2, 10)), 28);
    EXPECT_EQ(timeTool::totaldaysInThisMonth(local(2016, 12, 31)), 31);
}

TEST(timeTool, DayMonthYearOfADate)
{
    const fnd::Date lastOfMonth = local(2016, 12, 31, 23, 59, 59);
    // timeHelper gives the day unsigned, timeTool signed; a second before midnight still counts as
    // the 31st.
    EXPECT_EQ(timeHelper::getDay(lastOfMonth), 31u);
    EXPECT_EQ(timeTool::GetDay(lastOfMonth), 31);
    EXPECT_EQ(timeTool::GetMonth(lastOfMonth), 12);
    EXPECT_EQ(timeTool::GetYear(lastOfMonth), 2016);
    EXPECT_EQ(timeHelper::getDay(local(2017, 1, 1)), 1u);
}

TEST(timeTool, FormatterDateShowsTheCalendarYearAroundNewYear)
{
    // 2018-12-31 lies in the first week of 2019: a week-based year would show 2019.
    EXPECT_EQ(timeTool::formatterDate(local(2018, 12, 31, 8, 5, 9)), "2018-12-31 08:05:09");
}

TEST(timeTool, LocalTextToSecondsSince1970)
{
    ScopedTimeZone chinaTime; // the texts below are in UTC+8
    struct Case { const char* name; std::string text; std::string seconds; };
    // The pattern stops at minutes; any text with seconds, an impossible day or nothing gives "0".
    // Before 1970 goes negative: 23:00 on 1969-12-31 in UTC+8 is 15:00 UTC, nine hours before the
    // epoch, so -32400.
    const Case cases[] = {
        {"a local time", "2016-12-12 13:00", "1481518800"},
        {"before 1970", "1969-12-31 23:00", "-32400"},
        {"seconds are not in the pattern", "2016-12-12 13:00:00", "0"},
        {"no such day", "2016-02-30 13:00", "0"},
        {"empty", "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(timeTool::timetotimecuo(c.text), c.seconds);
    }
}
