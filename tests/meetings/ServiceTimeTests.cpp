/*
 * Tests the service time helpers. The meeting time text must name the service's day whatever the
 * phone's time zone. Months are written in Chinese numerals, week columns start on Monday, and the
 * time slot table offers only its starting times.
 */
#include <gtest/gtest.h>

#include "Meetings/ServiceTime.h"
#include "Meetings/TimeSlots.h"
#include "ServiceDays.h"
#include "support/ScopedTimeZone.h"

// The texts sent to the server name the service's day, not the phone's.
TEST(ServiceTimeTexts, MeetingTimeNamesTheServiceDayOnAnyPhone)
{
    struct Case {
        fnd::Date day;
        const char* slot;
        const char* expected;
    };
    const Case cases[] = {
        {fnd::Date(serviceStamp(2016, 4, 9) / 1000.0), "09:30", "2016-4-9 09:30"},
        {fnd::Date(serviceStamp(2016, 12, 31, 23, 59) / 1000.0), "23:00", "2016-12-31 23:00"},
        {fnd::Date(serviceStamp(2017, 1, 1) / 1000.0), "12:30", "2017-1-1 12:30"},
    };
    // The phone's zone is set behind and far ahead of the service. For example, service midnight
    // on 9 April 2016 is noon on 8 April in New York, yet the text must still read 2016-4-9, with
    // no zero padding.
    for (const char* zone : {"America/New_York", "UTC", "Pacific/Kiritimati"}) {
        ScopedTimeZone phone(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.expected) + " on a phone in " + zone);
            EXPECT_EQ(serviceTime::meetingTimeText(c.day, c.slot), c.expected);
        }
    }
}

TEST(ServiceTimeTexts, MonthsInChineseNumerals)
{
    const char* numerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};
    for (long month = 1; month <= 12; ++month)
        EXPECT_EQ(serviceTime::chineseMonth(month), numerals[month - 1]);
    // Months outside 1 to 12 give an empty text.
    EXPECT_EQ(serviceTime::chineseMonth(0), "");
    EXPECT_EQ(serviceTime::chineseMonth(13), "");
}

TEST(ServiceTimeDays, WeekColumnsStartOnMonday)
{
    // 1:00 on 4 April service time is 10:00 on 3 April in Los Angeles, a Sunday there, but the
    // column must still be 0.
    ScopedTimeZone phone("America/Los_Angeles");
    // 4 April 2016 was a Monday.
    for (int day = 4; day <= 10; ++day)
        EXPECT_EQ(serviceTime::mondayColumn(fnd::Date(serviceStamp(2016, 4, day, 1) / 1000.0)), day - 4) << day;
}

TEST(TimeSlotsTable, OnlyStartingTimesCanBeChosen)
{
    struct Case {
        long part;
        long item;
        const char* text;
        bool startingTime;
    };
    // Item 0 of each part is the part's heading and cannot be chosen. Items past a part's end, as
    // well as part 3 and part -1, give empty text.
    const Case cases[] = {
        {0, 0, "上午", false}, {0, 1, "09:30", true},  {0, 6, "12:00", true},  {0, 7, "", false},
        {1, 0, "下午", false}, {1, 7, "", false},      {1, 13, "18:00", true}, {2, 0, "晚上", false},
        {2, 7, "", false},     {2, 11, "23:00", true}, {3, 0, "", false},      {-1, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.part) + "/" + std::to_string(c.item));
        EXPECT_EQ(timeSlots::cellText(c.part, c.item), c.text);
        EXPECT_EQ(timeSlots::isStartingTime(c.part, c.item), c.startingTime);
    }
    // 12:00 still belongs to the first part, while 12:30 belongs to the second.
    EXPECT_EQ(timeSlots::partOfTime("12:00"), 0);
    EXPECT_EQ(timeSlots::partOfTime("12:30"), 1);
    EXPECT_EQ(timeSlots::partOfTime("18:30"), 2);
    EXPECT_EQ(timeSlots::partOfTime("上午"), -1);
    EXPECT_EQ(timeSlots::partOfTime(""), -1);
}
