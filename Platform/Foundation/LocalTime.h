#pragma once
#include <ctime>
#include <optional>
#include <string>

// The C library's local-time conversions for the device's zone or a named IANA
// zone; Calendar and DateFormatter are built on these. Not for direct use.
//
// libstdc++ 12 has no chrono time zones, so a named zone is applied by setting
// TZ and calling tzset() for the length of one conversion, then restoring TZ.
// Every conversion here holds one mutex, so they never see each other's zone.
// Code elsewhere in the process that calls localtime()/mktime() itself could
// observe a named zone during that instant; nothing in this application does.
namespace fnd::localtime {

// The device's zone is the one TZ names (or the system default when unset).
// A zone name is an empty text for the device's zone, or an IANA name.

// True when `name` is an IANA zone installed on this machine: a relative path
// under the zone folder ($TZDIR or /usr/share/zoneinfo) to a zone file.
bool isInstalledZone(const std::string& name);

// Broken-down local time of whole `seconds` since 1970 in the zone.
std::tm brokenDown(long long seconds, const std::string& zone);

// Whole seconds since 1970 of local `fields` in the zone; out-of-range fields
// are carried over (day 32 is the next month's first) and tm_isdst is taken
// as unknown. nullopt when the time cannot be represented.
std::optional<long long> secondsOf(std::tm fields, const std::string& zone);

// Plain Gregorian arithmetic, independent of any zone.
long daysInMonth(long year, long month);
// 1 = Sunday ... 7 = Saturday.
long weekdayOf(long year, long month, long day);

} // namespace fnd::localtime
