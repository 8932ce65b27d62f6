#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Times as the server speaks them: milliseconds since 1970 UTC, read and written
// in China Standard Time (UTC+8 all year), whatever zone the host runs in.
namespace chinaTime {

inline constexpr int64_t kDayMs = 24LL * 3600 * 1000;

int64_t nowMs();
// Midnight in China of the day that holds `ms`.
int64_t midnightOf(int64_t ms);
// "2016-5-8" (leading zeros optional) at midnight in China.
std::optional<int64_t> parseDate(std::string_view text);
// "2016-4-9 09:30" in China.
std::optional<int64_t> parseDateTime(std::string_view text);
// Minutes after midnight of "09:30".
std::optional<int64_t> parseClock(std::string_view text);
// "2016-04-09 09:30".
std::string formatDateTime(int64_t ms);

} // namespace chinaTime
