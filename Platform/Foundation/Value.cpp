/*
 * Holds helpers around the JSON Value type. They cover a parser that refuses deep nesting, lookups
 * that return a shared null instead of throwing, and lenient conversions to integer, double and
 * bool that clamp instead of overflowing. They also give text and log forms and count UTF-16 units
 * over UTF-8. logForm walks a value with one character budget: it cuts texts, ends lists and
 * objects with an ellipsis once the budget runs out, and hides secret entries.
 */
#include "Foundation/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "Foundation/SecretEntries.h"

namespace fnd {

namespace {

const Value& nullValue()
{
    // One lasting null lets at() return a reference even when nothing is found.
    static const Value null;
    return null;
}

// strtol-like leading integer of a text, saturating instead of overflowing.
long leadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Accumulated as a negative number, whose range reaches LONG_MIN.
    long result = 0;
    constexpr long lowest = std::numeric_limits<long>::min();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // This stops before result * 10 - digit would pass LONG_MIN. An overflowing positive text
        // then gives LONG_MAX.
        if (result < (lowest + digit) / 10)
            return negative ? lowest : std::numeric_limits<long>::max();
        result = result * 10 - digit;
    }
    if (negative)
        return result;
    // A positive text that reaches LONG_MIN cannot be negated, so it clamps to LONG_MAX.
    return result == lowest ? std::numeric_limits<long>::max() : -result;
}

// The leading decimal number of a text ("2.5kg" -> 2.5). Unlike strtod it reads
// no hexadecimal and ignores the C locale; infinities and NaN read as 0.
double leadingNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // "-.5" reads as -0.5; "abc" or "-x" read as 0.
    if (i == text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
        return 0;
    double parsed = 0;
    // When nothing parses, from_chars leaves parsed at 0.
    std::from_chars(text.data() + i, text.data() + text.size(), parsed, std::chars_format::fixed | std::chars_format::scientific);
    if (!std::isfinite(parsed))
        return 0;
    return negative ? -parsed : parsed;
}

long truncate(double number)
{
    if (!std::isfinite(number))
        return 0;
    // double(LONG_MAX) rounds up to a power of two, so >= also catches values that the cast would
    // overflow.
    if (number >= static_cast<double>(std::numeric_limits<long>::max()))
        return std::numeric_limits<long>::max();
    if (number <= static_cast<double>(std::numeric_limits<long>::min()))
        return std::numeric_limits<long>::min();
    return static_cast<long>(number);
}

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    // Only the lead byte's bit pattern is checked; continuation bytes are not validated.
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Whether lists and objects in JSON text nest deeper than `limit`; brackets
// inside texts do not count.
bool nestsDeeperThan(std::string_view text, size_t limit)
{
    size_t depth = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char character = text[i];
        if (inText) {
            // The escaped character is skipped, so \" does not end the text.
            if (character == '\\')
                ++i;
            else if (character == '"')
                inText = false;
        } else if (character == '"') {
            inText = true;
        } else if (character == '[' || character == '{') {
            if (++depth > limit)
                return true;
        } else if ((character == ']' || character == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

} // namespace

std::optional<Value> parseJSON(std::string_view text)
{
    // Deep input is refused before the recursive parser sees it.
    if (nestsDeeperThan(text, kDeepestJSON))
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value instead of throwing.
    Value parsed = Value::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

const Value& at(const Value& value, std::string_view key)
{
    if (!value.is_object())
        return nullValue();
    auto found = value.find(key);
    return found == value.end() ? nullValue() : *found;
}

const Value& at(const Value& value, size_t index)
{
    if (!value.is_array() || index >= value.size())
        return nullValue();
    return value[index];
}

long intValue(const Value& value)
{
    if (value.is_number_integer())
        return value.is_number_unsigned() ? static_cast<long>(std::min<uint64_t>(value.get<uint64_t>(), std::numeric_limits<long>::max()))
                                          : static_cast<long>(value.get<int64_t>());
    if (value.is_number_float())
        return truncate(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string())
        return leadingInteger(value.get_ref<const std::string&>());
    return 0;
}

double doubleValue(const Value& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string())
        return leadingNumber(value.get_ref<const std::string&>());
    return 0;
}

bool boolValue(const Value& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        size_t i = text.find_first_not_of(" \t\n\r");
        if (i == std::string::npos)
            return false;
        char first = text[i];
        // " True" or "yes" give true; otherwise the leading integer decides, so "12abc" gives true
        // and "no" or "0x1" give false.
        if (first == 'y' || first == 'Y' || first == 't' || first == 'T')
            return true;
        return leadingInteger(text) != 0;
    }
    return false;
}

std::string textForm(const Value& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return "<null>";
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    if (value.is_number_float()) {
        double number = value.get<double>();
        // For example, 3.0 prints as "3", while 2.5 and 1e20 go through %.15g.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return std::to_string(static_cast<long long>(number));
        return format("%.15g", number);
    }
    // Values built in code may hold broken UTF-8; the writer would throw on it.
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::string textForm(const Value* value)
{
    return value ? textForm(*value) : "(null)";
}

namespace {

constexpr const char* kEllipsis = "\u2026";

// `text` cut to what is left of `budget`, which it spends.
std::string spent(const std::string& text, long& budget)
{
    // The budget may already be negative, so the cut length is kept at zero or more.
    std::string cut = prefixOfLength(text, std::max(0L, budget));
    budget -= utf16Length(cut);
    // The ellipsis marks only a text that was actually shortened.
    return cut.size() < text.size() ? cut + kEllipsis : cut;
}

// `value` with its texts cut and its lists and objects ended where `budget`
// runs out, and the value of every secret entry hidden.
Value excerpt(const Value& value, long& budget)
{
    if (value.is_string())
        return spent(value.get_ref<const std::string&>(), budget);
    if (!value.is_object() && !value.is_array()) {
        // Numbers, bools and null each cost one unit.
        --budget;
        return value;
    }
    Value cut = value.is_object() ? Value::object() : Value::array();
    for (auto entry = value.begin(); entry != value.end(); ++entry) {
        // Once the budget is spent, one ellipsis entry stands for everything left.
        if (budget <= 0) {
            if (cut.is_object())
                cut[kEllipsis] = kEllipsis;
            else
                cut.push_back(kEllipsis);
            break;
        }
        if (cut.is_object()) {
            // The whole key decides, before it is cut.
            const bool secret = isSecretEntry(entry.key());
            const std::string key = spent(entry.key(), budget);
            // The hidden marker costs its own length. For example, {"password":"abc"} with budget
            // 20 spends 8 on the key and 3 on the marker.
            cut[key] = secret ? Value(spent(std::string(kHiddenSecret), budget)) : excerpt(entry.value(), budget);
        } else {
            cut.push_back(excerpt(entry.value(), budget));
        }
    }
    return cut;
}

} // namespace

std::string logForm(const Value& value, long characters)
{
    long budget = characters;
    return textForm(excerpt(value, budget));
}

std::string displayText(const Value& value)
{
    return value.is_null() ? std::string() : textForm(value);
}

bool isText(const Value& value) { return value.is_string(); }
bool isObject(const Value& value) { return value.is_object(); }
bool isArray(const Value& value) { return value.is_array(); }

long utf16Length(std::string_view text)
{
    long units = 0;
    for (size_t i = 0; i < text.size();) {
        size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        // A four-byte sequence is a surrogate pair in UTF-16, so it counts as two units.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

std::string prefixOfLength(std::string_view text, long units)
{
    long used = 0;
    size_t i = 0;
    while (i < text.size()) {
        size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        long cost = length == 4 ? 2 : 1;
        // For example, prefixOfLength("a😀", 2) keeps "a", since the emoji costs 2 and 1 + 2 > 2. A
        // sequence cut off at the end is dropped.
        if (used + cost > units || i + length > text.size())
            break;
        used += cost;
        i += length;
    }
    return std::string(text.substr(0, i));
}

std::string format(const char* pattern, ...)
{
    va_list arguments;
    va_start(arguments, pattern);
    va_list copy;
    va_copy(copy, arguments);
    // A null buffer of size 0 only measures the result. The copy is needed because the first pass
    // consumes the va_list.
    int needed = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string result;
    // An empty result or an encoding error (negative) leaves the string empty.
    if (needed > 0) {
        // There is room for the terminator vsnprintf writes, which the resize then trims.
        result.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(result.data(), result.size(), pattern, arguments);
        result.resize(static_cast<size_t>(needed));
    }
    va_end(arguments);
    return result;
}

} // namespace fnd
