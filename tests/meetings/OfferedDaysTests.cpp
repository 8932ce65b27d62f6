#include <gtest/gtest.h>

#include "Meetings/OfferedDays.h"
#include "Meetings/ServiceTime.h"
#include "ServiceDays.h"
#include "support/ScopedTimeZone.h"

namespace {

fnd::Value window(long long minDate, long long maxDate, fnd::Value meetingTimes = fnd::Value::array())
{
    return {{"minDate", std::to_string(minDate)}, {"maxDate", std::to_string(maxDate)}, {"meetingTimes", meetingTimes}};
}

fnd::Value entry(long long date, const char* timeFlag, const char* cityId = "330100")
{
    return {{"meetingDate", std::to_string(date)}, {"city", "杭州"}, {"cityId", cityId}, {"timeFlag", timeFlag}};
}

std::vector<long> daysOfMonth(const OfferedDays& offered)
{
    std::vector<long> days;
    for (fnd::Date day : offered.days())
        days.push_back(serviceTime::dayOfMonth(day));
    return days;
}

// What the grid's 28 day cells show, "" for a blank cell.
std::vector<std::string> cells(const OfferedDays& offered)
{
    std::vector<std::string> shown;
    for (long cell = 0; cell < OfferedDays::kGridCells; ++cell) {
        std::optional<size_t> day = offered.dayAtCell(cell);
        shown.push_back(day ? std::to_string(serviceTime::dayOfMonth(offered.days()[*day])) : "");
    }
    return shown;
}

} // namespace

// The window in the service zone, whatever zone the phone is in: its first
// day's column, its days from minDate's to maxDate's inclusive, its months.
TEST(OfferedDaysLayout, WeekGridsFollowTheServiceDays)
{
    struct Case {
        const char* name;
        long long minDate;
        long long maxDate;
        long firstColumn;
        std::vector<long> days;
        std::string monthLabel;
    };
    const Case cases[] = {
        {"starting on a Wednesday", serviceStamp(2016, 4, 6), serviceStamp(2016, 4, 10), 2, {6, 7, 8, 9, 10}, "四月"},
        {"starting on a Sunday", serviceStamp(2016, 4, 10), serviceStamp(2016, 4, 12), 6, {10, 11, 12}, "四月"},
        {"over a month end", serviceStamp(2016, 4, 28, 9, 30), serviceStamp(2016, 5, 2, 18), 3, {28, 29, 30, 1, 2},
         "四月~五月"},
        {"over a new year", serviceStamp(2016, 12, 30), serviceStamp(2017, 1, 2), 4, {30, 31, 1, 2}, "十二月~一月"},
        {"one day, both at the same time", serviceStamp(2016, 4, 9, 10), serviceStamp(2016, 4, 9, 10), 5, {9}, "四月"},
        {"maxDate before minDate", serviceStamp(2016, 4, 9), serviceStamp(2016, 4, 8), 5, {}, ""},
        {"a window longer than the grid", serviceStamp(2016, 4, 10), serviceStamp(2016, 6, 1), 6,
         {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 1}, "四月~五月"},
    };
    for (const char* zone : {"America/New_York", "Asia/Shanghai", "Pacific/Kiritimati"}) {
        ScopedTimeZone phone(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on a phone in " + zone);
            std::optional<OfferedDays> offered = OfferedDays::fromData(window(c.minDate, c.maxDate));
            ASSERT_TRUE(offered);
            EXPECT_EQ(offered->firstColumn(), c.firstColumn);
            EXPECT_EQ(daysOfMonth(*offered), c.days);
            EXPECT_EQ(offered->monthLabel(), c.monthLabel);
        }
    }
}

TEST(OfferedDaysLayout, BlankCellsBeforeTheFirstDayAndAfterTheLast)
{
    ScopedTimeZone phone("America/Los_Angeles");
    std::optional<OfferedDays> wednesday =
        OfferedDays::fromData(window(serviceStamp(2016, 4, 6), serviceStamp(2016, 4, 8)));
    ASSERT_TRUE(wednesday);
    std::vector<std::string> expected(OfferedDays::kGridCells, "");
    expected[2] = "6";
    expected[3] = "7";
    expected[4] = "8";
    EXPECT_EQ(cells(*wednesday), expected);

    std::optional<OfferedDays> sunday = OfferedDays::fromData(window(serviceStamp(2016, 4, 10), serviceStamp(2016, 4, 11)));
    ASSERT_TRUE(sunday);
    std::vector<std::string> shown = cells(*sunday);
    EXPECT_EQ(shown[6], "10");
    EXPECT_EQ(shown[7], "11");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ""), OfferedDays::kGridCells - 2);
}

// Without a window there is nothing to lay out: the load has failed.
TEST(OfferedDaysLoad, AWindowWithoutBothEndsIsAFailedLoad)
{
    const std::string day = std::to_string(serviceStamp(2016, 4, 9));
    struct Case {
        const char* name;
        fnd::Value data;
    };
    const Case cases[] = {
        {"no minDate", {{"maxDate", day}}},
        {"no maxDate", {{"minDate", day}}},
        {"minDate null", {{"minDate", nullptr}, {"maxDate", day}}},
        {"maxDate a word", {{"minDate", day}, {"maxDate", "soon"}}},
        {"minDate digits and more", {{"minDate", day + "abc"}, {"maxDate", day}}},
        {"minDate empty", {{"minDate", ""}, {"maxDate", day}}},
        {"maxDate a list", {{"minDate", day}, {"maxDate", fnd::Value::array()}}},
        {"data a text", "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(OfferedDays::fromData(c.data));
    }
    EXPECT_TRUE(OfferedDays::fromData({{"minDate", serviceStamp(2016, 4, 9)}, {"maxDate", serviceStamp(2016, 4, 9)}}));
}

// An entry belongs to the day with its whole date; the later of two entries
// on one date decides, and a day of another month with the same number is
// another day. Only the entries that decide a day shown are kept.
TEST(OfferedDaysEntries, EntriesMatchTheirDaysByTheWholeDate)
{
    ScopedTimeZone phone("America/New_York");
    fnd::Value entries = fnd::Value::array();
    entries.push_back(entry(serviceStamp(2016, 4, 28), "1,2,3", "a"));
    entries.push_back(entry(serviceStamp(2016, 5, 28), "", "b"));
    entries.push_back(entry(serviceStamp(2016, 4, 29), "2", "c"));
    entries.push_back(entry(serviceStamp(2016, 4, 29, 15), "", "d"));
    entries.push_back("not an entry");
    std::optional<OfferedDays> offered =
        OfferedDays::fromData(window(serviceStamp(2016, 4, 25), serviceStamp(2016, 5, 30), entries));
    ASSERT_TRUE(offered);
    const std::vector<fnd::Date>& days = offered->days();
    ASSERT_EQ(offered->entries().size(), 2u);
    ASSERT_EQ(offered->entryForDay(days[3]), 0u); // 28 April
    EXPECT_EQ(offered->entries()[0].cityId, "a");
    EXPECT_TRUE(offered->isClosedDay(days[3]));
    ASSERT_EQ(offered->entryForDay(fnd::Date(days[4].timeIntervalSince1970() + 12 * 3600)), 1u); // 29 April, at noon: the later entry
    EXPECT_EQ(offered->entries()[1].cityId, "d");
    EXPECT_EQ(offered->openPartsOn(days[4]), DayParts());
    EXPECT_EQ(offered->entryForDay(days[0]), std::nullopt);
    EXPECT_EQ(offered->openPartsOn(days[0]), DayParts());
    // 28 May lies beyond the four weeks from Monday 25 April: not shown, not read.
    EXPECT_EQ(days.size(), 28u);
    EXPECT_EQ(offered->entryForDay(serviceTime::startOfDay(fnd::Date(serviceStamp(2016, 5, 28) / 1000.0))),
              std::nullopt);
}

// Ten thousand entries, many on one day: each shown day is decided by its last
// entry, and no more entries are kept than there are days.
TEST(OfferedDaysEntries, ManyEntriesKeepOnlyTheLastOfEachShownDay)
{
    fnd::Value entries = fnd::Value::array();
    for (long index = 0; index < 10000; ++index) {
        const long day = 6 + index % 20; // 6 to 25 April; the grid shows 6 to 20
        entries.push_back(entry(serviceStamp(2016, 4, static_cast<int>(day), index % 24), "1",
                                std::to_string(index).c_str()));
    }
    std::optional<OfferedDays> offered =
        OfferedDays::fromData(window(serviceStamp(2016, 4, 6), serviceStamp(2016, 4, 20), entries));
    ASSERT_TRUE(offered);
    ASSERT_EQ(offered->days().size(), 15u);
    EXPECT_EQ(offered->entries().size(), 15u);
    // 9 April is day 3; its last entry is number 9980 + 3.
    std::optional<size_t> ninth = offered->entryForDay(offered->days()[3]);
    ASSERT_TRUE(ninth);
    EXPECT_EQ(offered->entries()[*ninth].cityId, "9983");
}

// "timeFlag" closes the parts it lists, in any order, with empty pieces; a day
// is closed when all three are.
TEST(DayPartsTimeFlag, PiecesCloseTheirParts)
{
    struct Case {
        const char* timeFlag;
        DayParts open;
        bool closedDay;
    };
    const Case cases[] = {
        {"", {true, true, true}, false},
        {"1", {false, true, true}, false},
        {"2", {true, false, true}, false},
        {"3", {true, true, false}, false},
        {",2,3", {true, false, false}, false},
        {"1,2,3", {false, false, false}, true},
        {"3,2,1", {false, false, false}, true},
        {"1,2,3,", {false, false, false}, true},
        {",1,,2,3", {false, false, false}, true},
        {"1,1,2", {false, false, true}, false},
        {"4,x", {true, true, true}, false},
        {"1, 2", {false, true, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.timeFlag + "\"");
        DayParts open = DayParts::openUnder(c.timeFlag);
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(open.isClosedAllDay(), c.closedDay);
    }
}
