#pragma once
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

// Values as replies, user defaults and request parameters carry them: ordered
// JSON, so that a dictionary iterates in insertion order. Read them only through
// the coercions below; they never throw and give the neutral answer for a
// missing key, a null or a value of the wrong kind.
namespace fnd {

using Value = nlohmann::ordered_json;

// The deepest nesting of lists and objects parseJSON() takes: far beyond any
// real reply, and shallow enough that copying or printing a value (which
// recurse once per level) cannot overflow the stack.
inline constexpr size_t kDeepestJSON = 512;

// Parses JSON text, allowing a bare number or text at top level. Text that is
// not JSON, or nested deeper than kDeepestJSON, gives nullopt (the caller
// decides what "no reply" means).
[[nodiscard]] std::optional<Value> parseJSON(std::string_view text);

// The value under `key` of an object; null for a missing key or a non-object.
const Value& at(const Value& value, std::string_view key);
// Nested lookup: at(reply, "data", "projects").
template <typename... Keys>
const Value& at(const Value& value, std::string_view key, Keys... rest)
{
    return at(at(value, key), rest...);
}
// The element at `index` of an array; null when out of range or not an array.
const Value& at(const Value& value, size_t index);

// A number truncated toward zero; a text's leading integer ("12abc" -> 12,
// " 7" -> 7, "abc" -> 0); true -> 1; anything else 0.
long intValue(const Value& value);
// A number or a numeric text as a floating value; true -> 1; anything else 0.
double doubleValue(const Value& value);
// Non-zero numbers, true, and texts whose leading integer is non-zero or that
// start with "y", "Y", "t" or "T" read true; everything else false.
bool boolValue(const Value& value);
// The "%@" form: a text as it is, integers as digits, other numbers in their
// shortest form, true/false as 1/0, null as "<null>", arrays and objects as JSON.
std::string textForm(const Value& value);
// The "%@" form of a possibly absent value: "(null)" when absent.
std::string textForm(const Value* value);
// What a label shows: like textForm, but null (and so a missing key) is "".
std::string displayText(const Value& value);
// textForm for a log line, whatever the value's size: after about
// `characters` characters of texts and keys it stops (a text cut ends in
// "…", and so does a list or object left unfinished), reading no further.
// The value of a secret entry (SecretEntries.h), at any depth, reads "***".
// Every request or reply that reaches the log goes through here.
std::string logForm(const Value& value, long characters = 500);
// For logForm: the whole value, uncut (its secrets still hidden).
inline constexpr long kWholeValue = std::numeric_limits<long>::max();

bool isText(const Value& value);
bool isObject(const Value& value);
bool isArray(const Value& value);

// Lengths as the phone platform counts text: UTF-16 code units.
long utf16Length(std::string_view text);
// The longest prefix of at most `units` UTF-16 units that ends on a whole
// character (never inside a UTF-8 sequence or a surrogate pair).
std::string prefixOfLength(std::string_view text, long units);

// printf-style formatting into a std::string.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

} // namespace fnd
