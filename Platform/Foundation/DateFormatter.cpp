/*
 * Parses the pattern into tokens once, at construction, and uses them both ways. stringFromDate
 * breaks the date into the calendar's components and prints each field token zero-padded to its
 * width. dateFromString walks the same tokens over a text, matching literals exactly and reading
 * digit runs for fields, then range-checks the fields and converts them through the calendar.
 * Adjacent literal characters and quoted text merge into one literal token, and a run of one field
 * letter becomes one field token.
 */
#include "Foundation/DateFormatter.h"

#include <cstring>

#include "Foundation/LocalTime.h"
#include "Foundation/Value.h"

namespace fnd {

namespace {

// The null check matters because strchr also finds the terminating zero, so a '\0' in the pattern
// would otherwise count as a field letter.
bool isFieldLetter(char letter) { return letter && std::strchr("yMdHms", letter); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

DateFormatter::DateFormatter(std::string_view pattern, Calendar calendar) : m_calendar(std::move(calendar))
{
    auto appendLiteral = [this](std::string_view text) {
        // Literal text joins the previous token when that token is literal too, so "yyyy-MM" gives
        // three tokens: y/4, "-" and M/2.
        if (m_tokens.empty() || m_tokens.back().letter != 0)
            m_tokens.push_back({});
        m_tokens.back().literal.append(text);
    };
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // Two quotes in a row outside quoted text stand for one literal quote.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                appendLiteral("'");
                i += 2;
                continue;
            }
            // Inside quotes, '' is also a quote. An unclosed quote takes the rest of the pattern,
            // and i then steps one past the end, which ends the loop.
            size_t close = i + 1;
            std::string quoted;
            while (close < pattern.size()) {
                if (pattern[close] == '\'' && close + 1 < pattern.size() && pattern[close + 1] == '\'') {
                    quoted += '\'';
                    close += 2;
                } else if (pattern[close] == '\'') {
                    break;
                } else {
                    quoted += pattern[close++];
                }
            }
            appendLiteral(quoted);
            i = close + 1;
        } else if (isFieldLetter(c)) {
            size_t end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            m_tokens.push_back({c, static_cast<int>(end - i), {}});
            i = end;
        } else {
            appendLiteral(pattern.substr(i, 1));
            ++i;
        }
    }
}

std::string DateFormatter::stringFromDate(Date date) const
{
    const DateComponents parts = m_calendar.components(date);
    std::string text;
    for (const Token& token : m_tokens) {
        switch (token.letter) {
        case 0: text += token.literal; break;
        case 'y':
            // yy keeps the last two digits non-negative even for years below zero: year -5 gives
            // (-5 % 100 + 100) % 100 = 95.
            if (token.width == 2)
                text += format("%02ld", (parts.year % 100 + 100) % 100);
            else
                text += format("%0*ld", token.width, parts.year);
            break;
        case 'M': text += format("%0*ld", token.width, parts.month); break;
        case 'd': text += format("%0*ld", token.width, parts.day); break;
        case 'H': text += format("%0*ld", token.width, parts.hour); break;
        case 'm': text += format("%0*ld", token.width, parts.minute); break;
        case 's': text += format("%0*ld", token.width, parts.second); break;
        }
    }
    return text;
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const
{
    DateComponents parts {1970, 1, 1, 0, 0, 0, 0};
    size_t position = 0;
    for (size_t index = 0; index < m_tokens.size(); ++index) {
        const Token& token = m_tokens[index];
        if (token.letter == 0) {
            if (text.substr(position, token.literal.size()) != token.literal)
                return std::nullopt;
            position += token.literal.size();
            continue;
        }
        // A field beside another field has no separator to stop at, so it takes exactly its width:
        // "yyyyMMdd" on "20240305" reads 2024, 03 and 05.
        const bool adjacent = (index + 1 < m_tokens.size() && m_tokens[index + 1].letter != 0)
            || (index > 0 && m_tokens[index - 1].letter != 0);
        const bool twoDigitYear = token.letter == 'y' && token.width == 2;
        size_t fewest = 1;
        size_t most = token.letter == 'y' ? 9 : 2;
        if (adjacent || twoDigitYear)
            fewest = most = static_cast<size_t>(token.width);
        size_t digits = 0;
        long value = 0;
        // Reading stops at the first non-digit, so the following literal decides where a
        // free-width field ends.
        while (digits < most && position + digits < text.size() && isDigit(text[position + digits])) {
            value = value * 10 + (text[position + digits] - '0');
            ++digits;
        }
        if (digits < fewest)
            return std::nullopt;
        position += digits;
        switch (token.letter) {
        case 'y': parts.year = twoDigitYear ? 2000 + value : value; break;
        case 'M': parts.month = value; break;
        case 'd': parts.day = value; break;
        case 'H': parts.hour = value; break;
        case 'm': parts.minute = value; break;
        case 's': parts.second = value; break;
        }
    }
    if (position != text.size())
        return std::nullopt;
    // Only digits are read, so fields cannot be negative and only the upper bounds of hour, minute
    // and second need checking.
    if (parts.month < 1 || parts.month > 12 || parts.day < 1 || parts.day > localtime::daysInMonth(parts.year, parts.month)
        || parts.hour > 23 || parts.minute > 59 || parts.second > 59)
        return std::nullopt;

    std::optional<Date> date = m_calendar.dateFromComponents(parts);
    if (!date)
        return std::nullopt;
    // A local time that a daylight-saving change skips comes back moved.
    DateComponents check = m_calendar.components(*date);
    // components() fills in the weekday while parts leaves it 0, so the weekday is cleared before
    // the comparison.
    check.weekday = 0;
    if (check != parts)
        return std::nullopt;
    return date;
}

} // namespace fnd
