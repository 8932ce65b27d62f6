#pragma once
#include <string>
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"
#include "Foundation/Value.h"

// The service's own time: the offered days, the arranging grids and the
// meeting time sent with a save are read and written in one fixed zone,
// UTC+08:00 all year, whatever zone the phone is set to, so a day offered as
// 9 April is 9 April on every phone. (The meeting cells show an instant in the
// phone's own zone instead.)
namespace serviceTime {

// The service zone's name: the IANA zone of UTC+08:00 without daylight saving
// (the sign of the Etc zones is inverted).
inline constexpr const char* kZoneName = "Etc/GMT-8";

// Whether a server time stamp is there at all: a number, or a text that is
// wholly a number.
bool isTimeStamp(const fnd::Value& value);

// The calendar of the service zone; the phone's own, with one log line, on a
// machine that lacks the zone.
const fnd::Calendar& calendar();

// Midnight at the start of the date's day in the service zone.
fnd::Date startOfDay(fnd::Date date);
bool isSameDay(fnd::Date first, fnd::Date second);
// The day's column in a week that starts on Monday: 0 for Monday ... 6 for Sunday.
long mondayColumn(fnd::Date date);
// The day's number in its month, 1-31.
long dayOfMonth(fnd::Date date);
// The day's weekday as one character, "日", "一" ... "六".
std::string weekdayName(fnd::Date date);
// "5-8": the day's month and day without leading zeros.
std::string monthAndDay(fnd::Date date);
// "2016-5-8": the day's year, month and day without leading zeros.
std::string dateText(fnd::Date date);

// "2016-4-9 09:30": dateText, a blank, then the time slot as the grid shows it.
std::string meetingTimeText(fnd::Date day, const std::string& slot);

// A month 1-12 as a Chinese numeral ("一" ... "十二"); "" for any other number.
std::string chineseMonth(long month);
// "四月" when both dates lie in one month's numeral, else "四月~五月" (first date's month first).
std::string monthLabel(fnd::Date first, fnd::Date last);

} // namespace serviceTime
