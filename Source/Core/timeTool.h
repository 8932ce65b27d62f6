#pragma once
#include <string>
#include "Foundation/Date.h"
#include "Foundation/Value.h"

// Date helpers of the screens: server time stamps (milliseconds since 1970,
// as a number or a text of digits) to dates and texts, weekday names, month
// facts and spans in whole days. Stateless; every operation works in the
// device's time zone unless it says otherwise.
class timeTool {
public:
    // The weekday of the first day of the date's month, 1 Sunday ... 7 Saturday.
    static long firstWeekdayInThisMonth(fnd::Date date);
    // The number of days of the date's month, 28 to 31.
    static long totaldaysInThisMonth(fnd::Date date);

    // The instant of a time stamp: its milliseconds / 1000 exactly. A missing
    // or non-numeric stamp reads as 0. Every screen turns server stamps into
    // dates through this one function, so the times they show agree.
    static fnd::Date changeToDate(const fnd::Value& timeStamp);
    // changeToDate's instant as "yyyy-MM-dd HH:mm:ss".
    static std::string timechange(const fnd::Value& timeStamp);

    static long GetDay(fnd::Date date);   // 1-31
    static long GetMonth(fnd::Date date); // 1-12
    static long GetYear(fnd::Date date);
    // "yyyy-MM-dd HH:mm:ss". The calendar year is meant, not the week-based
    // year, which differs on the days around New Year.
    static std::string formatterDate(fnd::Date date);

    // Whole calendar days from start to end; 0 when the end is not later.
    static long calculateTimedifferenceWithStarDate(fnd::Date start, fnd::Date end);
    // The weekday's one-character name: "日", "一" ... "六".
    static std::string timeToWeekDay(fnd::Date date);
    // The same name of a weekday number, 1 Sunday ... 7 Saturday; "" for another number.
    static std::string weekdayName(long weekday);
    // Seconds since 1970 of a local "yyyy-MM-dd HH:mm" as decimal digits; "0"
    // for a text that does not fit the pattern.
    static std::string timetotimecuo(const std::string& text);
};
