/*
 * Provides two separate repairs for text before it is parsed. repairUtf8 validates byte by byte,
 * and it copies only once it meets the first bad part: it keeps the good prefix, then replaces
 * each bad part. repairSurrogateEscapes scans JSON backslash escapes and rewrites lone surrogate
 * escapes in place; each replacement has the same length as the escape it replaces.
 */
#include "Foundation/Utf8Repair.h"

#include <string_view>

namespace fnd {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How long the well-formed character starting at `at` is, or 0 when the
// bytes there are not one; `partial` then tells how many of them belong to
// the ill-formed part (at least 1), which is replaced as one.
size_t characterLength(std::string_view text, size_t at, size_t& partial)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    size_t continuations = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        if (lead == 0xE0)
            lower = 0xA0; // no overlong forms
        if (lead == 0xED)
            upper = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        if (lead == 0xF0)
            lower = 0x90; // no overlong forms
        if (lead == 0xF4)
            upper = 0x8F; // nothing past U+10FFFF
    } else {
        // Bytes 80–C1 and F5–FF never begin a well-formed character.
        partial = 1;
        return 0;
    }
    size_t next = at + 1;
    for (size_t seen = 0; seen < continuations; ++seen, ++next) {
        if (next >= text.size())
            break;
        const auto byte = static_cast<unsigned char>(text[next]);
        // For example, with "E0 80", E0 needs A0–BF next, so the loop stops with partial 1. Only
        // E0 is replaced, and 80 then gets its own replacement.
        if (byte < lower || byte > upper)
            break;
        lower = 0x80;
        upper = 0xBF;
    }
    if (next - at == continuations + 1)
        return continuations + 1;
    // A truncated "E2 82" at the end gives partial 2, replaced by one character.
    partial = next - at;
    return 0;
}

constexpr std::string_view kReplacementEscape = "\\ufffd";
constexpr size_t kEscapeLength = 6; // \uXXXX

// The code unit of the escape "\uXXXX" at `at`, or -1 when there is none.
long escapedUnit(std::string_view text, size_t at)
{
    if (at + kEscapeLength > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    long unit = 0;
    for (size_t index = at + 2; index < at + kEscapeLength; ++index) {
        const char digit = text[index];
        const int value = digit >= '0' && digit <= '9'   ? digit - '0'
                          : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                          : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                         : -1;
        if (value < 0)
            return -1;
        unit = unit * 16 + value;
    }
    return unit;
}

bool isHighSurrogate(long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

bool repairSurrogateEscapes(std::string& json)
{
    bool replaced = false;
    for (size_t at = json.find('\\'); at != std::string::npos && at < json.size(); at = json.find('\\', at)) {
        const long unit = escapedUnit(json, at);
        if (unit < 0) {
            at += 2; // another escape, such as an escaped backslash
            continue;
        }
        if (isHighSurrogate(unit) && isLowSurrogate(escapedUnit(json, at + kEscapeLength))) {
            // A valid pair is passed over whole, 12 characters.
            at += 2 * kEscapeLength;
            continue;
        }
        if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // The replacement is also six characters long, so positions after it stay correct.
            json.replace(at, kEscapeLength, kReplacementEscape);
            replaced = true;
        }
        at += kEscapeLength;
    }
    return replaced;
}

bool repairUtf8(std::string& text)
{
    size_t at = 0;
    size_t partial = 0;
    while (at < text.size()) {
        const size_t length = characterLength(text, at, partial);
        if (length == 0)
            break;
        at += length;
    }
    // Well-formed text returns here without a copy.
    if (at == text.size())
        return false;
    std::string repaired(text, 0, at);
    repaired.reserve(text.size() + kReplacement.size());
    while (at < text.size()) {
        const size_t length = characterLength(text, at, partial);
        if (length == 0) {
            repaired += kReplacement;
            at += partial;
        } else {
            repaired.append(text, at, length);
            at += length;
        }
    }
    text = std::move(repaired);
    return true;
}

} // namespace fnd
