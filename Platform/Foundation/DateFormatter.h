#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

// Dates as texts by a pattern, in a calendar's time zone. Pattern letters:
//   y / yyyy  year (at least that many digits); yy  the last two digits
//   M / MM    month          d / dd   day of the month
//   H / HH    hour 0-23      m / mm   minute      s / ss   second
// A doubled letter pads with zeros to two digits. Any other character,
// including other letters, is literal text; so is text in single quotes ('' is
// a quote). "yyyy-MM-dd HH:mm:ss", "yyyyMMddHHmmss", "yyyy-M-d", "M月d日".
namespace fnd {

class DateFormatter {
public:
    explicit DateFormatter(std::string_view pattern, Calendar calendar = Calendar::current());

    // Seconds are truncated toward the past, never rounded.
    std::string stringFromDate(Date date) const;

    // Strict: the whole text must match the pattern, literals exactly, and
    // the fields must name a real local time (month 1-12, a day of that month,
    // hour 0-23, minute and second 0-59, not skipped by a daylight-saving change).
    // A field next to another field takes exactly its pattern's width
    // ("yyyyMMdd"); elsewhere a field takes 1 or 2 digits, a year 1 to 9
    // ("yy": exactly 2, read as 2000-2099). Missing fields default to 1970-01-01 00:00:00.
    [[nodiscard]] std::optional<Date> dateFromString(std::string_view text) const;

private:
    struct Token {
        char letter = 0; // 0: literal text
        int width = 0;
        std::string literal;
    };

    std::vector<Token> m_tokens;
    Calendar m_calendar;
};

} // namespace fnd
