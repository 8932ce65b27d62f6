/*
 * Checks a pattern-driven date formatter in both directions: it formats a Date, counted in seconds
 * since 1970 UTC, through a named time zone's calendar, and it parses text that must match the
 * pattern exactly back into an optional Date. Each case builds its formatter from a pattern and a
 * calendar made by zone(), so the results depend only on the zone named and not on the machine's
 * own zone. When parsing, fields the pattern lacks are read as 1970-01-01. Impossible dates,
 * leftover or missing text, and local times skipped by daylight saving give nullopt.
 */
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Foundation/DateFormatter.h"

namespace {

// Falls back to the current calendar after recording a failure, so an unknown zone name fails the
// test once instead of throwing on an empty optional.
fnd::Calendar zone(const char* name)
{
    std::optional<fnd::Calendar> calendar = fnd::Calendar::withTimeZone(name);
    EXPECT_TRUE(calendar.has_value()) << name;
    return calendar.value_or(fnd::Calendar::current());
}

// 2016-05-18 14:30:00 in Shanghai; 2016-03-09 08:05:07 in Shanghai.
constexpr double kAfternoon = 1463553000;
// Shanghai is UTC+8 all year: 1463553000 is 06:30 UTC, which reads 14:30 there, 02:30 in New York
// under daylight saving and 06:30 in UTC.
constexpr double kMorning = 1457481907;

} // namespace

TEST(DateFormatter, FormatsEveryPattern)
{
    struct Case { const char* pattern; double seconds; const char* expected; };
    // Letters the formatter does not handle, such as EEE, pass through as text; quoted runs are
    // literal, and '' gives one quote. -1 is 1969-12-31 23:59:59 UTC, which is eight hours later
    // in Shanghai.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", kAfternoon, "2016-05-18 14:30:00"},
        {"yyyy-MM-dd HH:mm", kMorning, "2016-03-09 08:05"},
        {"yyyyMMddHHmmss", kMorning, "20160309080507"},
        {"yyyy-M-d", kMorning, "2016-3-9"},
        {"yyyy-MM-dd", kMorning, "2016-03-09"},
        {"HH:mm", kMorning, "08:05"},
        {"M月d日", kMorning, "3月9日"},
        {"yy/M/d H:m:s", kMorning, "16/3/9 8:5:7"},
        {"'Today' yyyy 'at' HH 'o''clock'", kAfternoon, "Today 2016 at 14 o'clock"},
        {"yyyy年", kAfternoon, "2016年"},
        {"EEE yyyy", kAfternoon, "EEE 2016"},
        {"", kAfternoon, ""},
        // Seconds are cut, not rounded: 13:00:59.9 is still 13:00:59.
        {"HH:mm:ss", 1463547659.9, "13:00:59"},
        {"yyyy-MM-dd HH:mm:ss", -1, "1970-01-01 07:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(fnd::DateFormatter(c.pattern, zone("Asia/Shanghai")).stringFromDate(fnd::Date(c.seconds)), c.expected);
    }
}

TEST(DateFormatter, SameInstantInTwoZones)
{
    const fnd::Date instant(kAfternoon);
    EXPECT_EQ(fnd::DateFormatter("yyyy-MM-dd HH:mm", zone("Asia/Shanghai")).stringFromDate(instant), "2016-05-18 14:30");
    EXPECT_EQ(fnd::DateFormatter("yyyy-MM-dd HH:mm", zone("America/New_York")).stringFromDate(instant), "2016-05-18 02:30");
    EXPECT_EQ(fnd::DateFormatter("yyyy-MM-dd HH:mm", zone("UTC")).stringFromDate(instant), "2016-05-18 06:30");
}

TEST(DateFormatter, ParsesWhatMatchesThePatternExactly)
{
    struct Case { const char* name; const char* pattern; const char* text; std::optional<double> seconds; };
    // Where the pattern stops at the day, the expected value is Shanghai midnight: 1463500800 is
    // 2016-05-18 00:00 there, 52200 s (14.5 h) before kAfternoon. "08:00" alone gives 0 because
    // 1970-01-01 08:00 in Shanghai is the epoch.
    const Case cases[] = {
        {"full", "yyyy-MM-dd HH:mm:ss", "2016-05-18 14:30:00", kAfternoon},
        {"minutes", "yyyy-MM-dd HH:mm", "2016-05-18 14:30", kAfternoon},
        {"packed digits", "yyyyMMddHHmmss", "20160309080507", kMorning},
        {"unpadded fields", "yyyy-MM-dd HH:mm", "2016-5-18 14:30", kAfternoon},
        {"single letters", "yyyy-M-d", "2016-5-18", 1463500800},
        {"chinese literals", "yyyy年M月d日", "2016年5月18日", 1463500800},
        {"missing fields default to 1970-01-01", "HH:mm", "08:00", 0},
        {"two-digit year", "yy-MM-dd", "16-05-18", 1463500800},
        {"february 30th", "yyyy-MM-dd", "2016-02-30", std::nullopt},
        {"february 29th of a common year", "yyyy-MM-dd", "2015-02-29", std::nullopt},
        {"month 13", "yyyy-MM-dd", "2016-13-01", std::nullopt},
        {"month 0", "yyyy-MM-dd", "2016-00-01", std::nullopt},
        {"hour 24", "yyyy-MM-dd HH:mm", "2016-05-18 24:00", std::nullopt},
        {"minute 60", "HH:mm", "12:60", std::nullopt},
        {"trailing text", "yyyy-MM-dd HH:mm", "2016-05-18 14:30 ", std::nullopt},
        {"seconds where none expected", "yyyy-MM-dd HH:mm", "2016-05-18 14:30:00", std::nullopt},
        {"too short", "yyyy-MM-dd HH:mm", "2016-05-18", std::nullopt},
        {"packed digits one short", "yyyyMMddHHmmss", "2016030908050", std::nullopt},
        {"three-digit day", "yyyy-MM-dd", "2016-05-018", std::nullopt},
        {"wrong separator", "yyyy-MM-dd", "2016/05/18", std::nullopt},
        {"sign", "yyyy-MM-dd", "+2016-05-18", std::nullopt},
        {"full-width digits", "yyyy-MM-dd", "２０１６-05-18", std::nullopt},
        {"empty", "yyyy-MM-dd", "", std::nullopt},
        {"cut inside a literal", "M月d日", "5月18", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fnd::Date> parsed = fnd::DateFormatter(c.pattern, zone("Asia/Shanghai")).dateFromString(c.text);
        // An empty expected value means the parse must fail, not return some nearby date.
        EXPECT_EQ(parsed, c.seconds ? std::optional(fnd::Date(*c.seconds)) : std::nullopt);
    }
}

TEST(DateFormatter, LocalTimesSkippedOrRepeatedByDaylightSaving)
{
    const fnd::DateFormatter formatter("yyyy-MM-dd HH:mm", zone("America/New_York"));
    // 02:30 did not happen on 2016-03-13 in New York.
    EXPECT_EQ(formatter.dateFromString("2016-03-13 02:30"), std::nullopt);
    // That night the clock jumped from 02:00 to 03:00, so 03:30 EDT is 07:30 UTC.
    EXPECT_EQ(formatter.dateFromString("2016-03-13 03:30"), fnd::Date(1457854200));
    // 01:30 happened twice on 2016-11-06; either reading formats back the same.
    std::optional<fnd::Date> repeated = formatter.dateFromString("2016-11-06 01:30");
    ASSERT_TRUE(repeated.has_value());
    // Either of the two instants is accepted; the test only requires that the result formats back
    // to the same text.
    EXPECT_EQ(formatter.stringFromDate(*repeated), "2016-11-06 01:30");
}

TEST(DateFormatter, FormatThenParseGivesTheWholeSecond)
{
    const fnd::DateFormatter formatter("yyyyMMddHHmmss", zone("Asia/Shanghai"));
    for (double seconds : {0.0, 951753600.0, 1456704309.75, 1767196799.0, 4102444800.0}) {
        SCOPED_TRACE(seconds);
        // The cast to long cuts 1456704309.75 to 1456704309, matching the formatter dropping the
        // fraction. 951753600 is midnight of the leap day 2000-02-29 in Shanghai, and 1767196799
        // is the last second of 2025 there.
        EXPECT_EQ(formatter.dateFromString(formatter.stringFromDate(fnd::Date(seconds))), fnd::Date(static_cast<long>(seconds)));
    }
}
