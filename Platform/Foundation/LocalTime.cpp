#include "Foundation/LocalTime.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace fnd::localtime {

namespace {

std::mutex g_mutex;

// Holds the conversion mutex and, for a named zone, TZ set to that zone.
class ZoneScope {
public:
    explicit ZoneScope(const std::string& zone) : m_lock(g_mutex), m_swapped(!zone.empty())
    {
        if (m_swapped) {
            if (const char* previous = std::getenv("TZ"))
                m_previous = previous;
            setenv("TZ", (":" + zone).c_str(), 1);
        }
        // Also picks up a TZ the process changed since the last conversion.
        tzset();
    }
    ~ZoneScope()
    {
        if (!m_swapped)
            return;
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::lock_guard<std::mutex> m_lock;
    bool m_swapped;
    std::optional<std::string> m_previous;
};

std::string zoneFolder()
{
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

// Days since 1970-01-01 of a proleptic Gregorian date, counted in 400-year eras.
long daysFromCivil(long year, long month, long day)
{
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

bool isInstalledZone(const std::string& name)
{
    // Only names of the database's form: no absolute paths, no way out of the folder.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
        return false;
    int fd = open((zoneFolder() + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char magic[4] = {};
    bool isZoneFile = read(fd, magic, sizeof magic) == static_cast<ssize_t>(sizeof magic) && std::memcmp(magic, "TZif", 4) == 0;
    close(fd);
    return isZoneFile;
}

std::tm brokenDown(long long seconds, const std::string& zone)
{
    ZoneScope scope(zone);
    std::tm fields {};
    const std::time_t time = static_cast<std::time_t>(seconds);
    localtime_r(&time, &fields);
    return fields;
}

std::optional<long long> secondsOf(std::tm fields, const std::string& zone)
{
    ZoneScope scope(zone);
    fields.tm_isdst = -1;
    // -1 is also a real instant (one second before 1970); only a successful
    // mktime fills in the weekday.
    fields.tm_wday = -1;
    const std::time_t time = std::mktime(&fields);
    if (time == static_cast<std::time_t>(-1) && fields.tm_wday == -1)
        return std::nullopt;
    return static_cast<long long>(time);
}

long daysInMonth(long year, long month)
{
    static constexpr long kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

long weekdayOf(long year, long month, long day)
{
    const long days = daysFromCivil(year, month, day);
    // 1970-01-01 was a Thursday (5 when Sunday is 1).
    return ((days % 7 + 7 + 4) % 7) + 1;
}

} // namespace fnd::localtime
