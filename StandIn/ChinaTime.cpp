/*
 * Converts between epoch milliseconds and China Standard Time text using a fixed +8 hour offset,
 * never the host's zone. The parsers share a cursor: number, skip, dateAt and clockAt advance
 * `at`, and each public parser succeeds only when the whole text is consumed. Dates go through
 * std::chrono calendar types for validation and day counts, and formatting reverses this by
 * splitting off the China-local midnight.
 */
#include "ChinaTime.h"

#include <chrono>
#include <cstdio>

namespace chinaTime {

namespace {

// 8 hours is 28,800,000 ms.
constexpr int64_t kOffsetMs = 8LL * 3600 * 1000;

// Reads a run of 1 to 4 digits at `at`, advancing it.
std::optional<int> number(std::string_view text, size_t& at)
{
    size_t start = at;
    int value = 0;
    // At most 4 digits, so "20160" reads 2016 and leaves "0", which then fails the separator or
    // end check; signs are never accepted.
    while (at < text.size() && at - start < 4 && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    if (at == start)
        return std::nullopt;
    return value;
}

bool skip(std::string_view text, size_t& at, char expected)
{
    if (at >= text.size() || text[at] != expected)
        return false;
    ++at;
    return true;
}

std::optional<int64_t> dateAt(std::string_view text, size_t& at)
{
    auto year = number(text, at);
    if (!year || !skip(text, at, '-'))
        return std::nullopt;
    auto month = number(text, at);
    if (!month || !skip(text, at, '-'))
        return std::nullopt;
    auto day = number(text, at);
    if (!day)
        return std::nullopt;
    std::chrono::year_month_day date { std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                       std::chrono::day(static_cast<unsigned>(*day)) };
    // Refuses impossible dates such as 2016-2-30 or month 13.
    if (!date.ok())
        return std::nullopt;
    auto days = std::chrono::sys_days(date).time_since_epoch().count();
    // E.g. 1970-1-1 gives day 0 and -28,800,000, which is 16:00 UTC the day before.
    return static_cast<int64_t>(days) * kDayMs - kOffsetMs;
}

std::optional<int64_t> clockAt(std::string_view text, size_t& at)
{
    auto hours = number(text, at);
    if (!hours || !skip(text, at, ':'))
        return std::nullopt;
    auto minutes = number(text, at);
    // 24:00 and minute 60 are refused; the result is 0 to 1439.
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return *hours * 60 + *minutes;
}

} // namespace

int64_t nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t midnightOf(int64_t ms)
{
    int64_t local = ms + kOffsetMs;
    // Floor division for times before 1970, e.g. local -1 gives day -1, not 0.
    int64_t days = local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs;
    return days * kDayMs - kOffsetMs;
}

std::optional<int64_t> parseDate(std::string_view text)
{
    size_t at = 0;
    auto date = dateAt(text, at);
    if (!date || at != text.size())
        return std::nullopt;
    return date;
}

std::optional<int64_t> parseDateTime(std::string_view text)
{
    size_t at = 0;
    auto date = dateAt(text, at);
    if (!date || !skip(text, at, ' '))
        return std::nullopt;
    auto minutes = clockAt(text, at);
    if (!minutes || at != text.size())
        return std::nullopt;
    // E.g. "2016-4-9 09:30" is that day's China midnight plus 570 × 60,000 ms.
    return *date + *minutes * 60 * 1000;
}

std::optional<int64_t> parseClock(std::string_view text)
{
    size_t at = 0;
    auto minutes = clockAt(text, at);
    if (!minutes || at != text.size())
        return std::nullopt;
    return minutes;
}

std::string formatDateTime(int64_t ms)
{
    using namespace std::chrono;
    int64_t midnight = midnightOf(ms);
    // midnight plus the offset is an exact multiple of kDayMs, so this division is exact even
    // before 1970.
    sys_days day { days((midnight + kOffsetMs) / kDayMs) };
    year_month_day date(day);
    // Minutes since China midnight, 0 to 1439.
    int64_t minutes = (ms - midnight) / 60000;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
    return text;
}

} // namespace chinaTime
