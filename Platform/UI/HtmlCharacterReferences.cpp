/*
 * Decodes one HTML character reference at a time. readCharacterReference checks the byte after the
 * '&' and passes numeric references to readNumeric and named ones to readNamed. Each reader
 * appends the character's UTF-8 bytes through appendUtf8 and returns the bytes it took, or 0 so
 * the '&' stays as text. Numeric values pass through referredCharacter, which replaces invalid
 * code points and remaps 0x80..0x9F. Named ones come from a fixed table whose legacy flag decides
 * whether a missing ';' is accepted.
 */
#include "UI/HtmlCharacterReferences.h"

#include <array>

namespace ui::html {

namespace {

struct NamedReference {
    std::string_view name;
    char32_t code;
    // Read without its ';' too (in text), as browsers read these old names.
    bool legacy;
};

// Searched linearly by readNamed. A name longer than kLongestName would never be found unless that
// constant grows with it.
constexpr NamedReference kNamed[] = {
    {"amp", U'&', true}, {"lt", U'<', true}, {"gt", U'>', true}, {"quot", U'"', true}, {"apos", U'\'', false},
    {"nbsp", 0xA0, true}, {"copy", 0xA9, true}, {"reg", 0xAE, true}, {"trade", 0x2122, false},
    {"hellip", 0x2026, false}, {"mdash", 0x2014, false}, {"ndash", 0x2013, false}, {"middot", 0xB7, true},
    {"bull", 0x2022, false}, {"laquo", 0xAB, true}, {"raquo", 0xBB, true}, {"ldquo", 0x201C, false},
    {"rdquo", 0x201D, false}, {"lsquo", 0x2018, false}, {"rsquo", 0x2019, false}, {"times", 0xD7, true},
    {"divide", 0xF7, true}, {"yen", 0xA5, true}, {"euro", 0x20AC, false}, {"pound", 0xA3, true},
    {"cent", 0xA2, true}, {"deg", 0xB0, true}, {"plusmn", 0xB1, true}, {"sect", 0xA7, true}, {"para", 0xB6, true},
    {"shy", 0xAD, true}, {"micro", 0xB5, true}, {"frac12", 0xBD, true}, {"frac14", 0xBC, true},
    {"frac34", 0xBE, true}, {"sup2", 0xB2, true}, {"sup3", 0xB3, true}, {"ensp", 0x2002, false},
    {"emsp", 0x2003, false}, {"thinsp", 0x2009, false}, {"zwnj", 0x200C, false}, {"zwj", 0x200D, false},
    {"larr", 0x2190, false}, {"uarr", 0x2191, false}, {"rarr", 0x2192, false}, {"darr", 0x2193, false},
    {"le", 0x2264, false}, {"ge", 0x2265, false}, {"ne", 0x2260, false}, {"permil", 0x2030, false},
    {"hearts", 0x2665, false}, {"star", 0x2606, false},
};

// The length of the longest name in kNamed (six, as in "hellip"); readNamed's letter scan is
// bounded by it.
constexpr size_t kLongestName = 6;

// What a numeric reference to 0x80..0x9F stands for: the windows-1252
// character of that byte, as pages written in it meant (0 where it has none).
constexpr std::array<char32_t, 32> kWindows1252 = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAlphanumeric(char c) { return isDigit(c) || isAsciiLetter(c); }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character a numeric reference to `code` stands for.
char32_t referredCharacter(char32_t code)
{
    // Zero, values past U+10FFFF and surrogates become U+FFFD, so appendUtf8 only ever gets a
    // value it can encode.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    // Only slots with a non-zero entry are remapped; a zero slot keeps the code as written.
    if (code >= 0x80 && code <= 0x9F && kWindows1252[code - 0x80] != 0)
        return kWindows1252[code - 0x80];
    return code;
}

size_t readNumeric(std::string_view html, size_t at, std::string& out)
{
    // Skips the "&#".
    size_t index = at + 2;
    const bool hex = index < html.size() && (html[index] == 'x' || html[index] == 'X');
    if (hex)
        ++index;
    const size_t digitsStart = index;
    char32_t code = 0;
    // With "&#x41;" the loop reads 4 and then 1, giving 0x41; a non-digit ends the run.
    for (; index < html.size(); ++index) {
        const int digit = hex ? hexValue(html[index]) : (isDigit(html[index]) ? html[index] - '0' : -1);
        if (digit < 0)
            break;
        // Past the last code point the value stays too large, however many digits follow.
        code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    // No digits, as in "&#x;" or "&#z", means no reference, and the '&' stays literal.
    if (index == digitsStart)
        return 0;
    // The ';' is optional here: "&#65 " takes 4 bytes and "&#65;" takes 5, and both append 'A'.
    if (index < html.size() && html[index] == ';')
        ++index;
    appendUtf8(out, referredCharacter(code));
    return index - at;
}

size_t readNamed(std::string_view html, size_t at, bool inAttribute, std::string& out)
{
    size_t end = at + 1;
    // Gathers the letters and digits after the '&' and stops once the run is longer than
    // kLongestName. A run that long matches no name, and a long word is not scanned to its end.
    while (end < html.size() && end - at - 1 <= kLongestName && isAlphanumeric(html[end]))
        ++end;
    const std::string_view name = html.substr(at + 1, end - at - 1);
    const bool ended = end < html.size() && html[end] == ';';
    for (const NamedReference& reference : kNamed) {
        // Only the whole run matches. Without its ';' a name is accepted only if it is legacy and
        // only outside attributes. "&copy x" in text takes 5 bytes and appends U+00A9; in an
        // attribute it returns 0. "&apos x" returns 0 in both.
        if (reference.name != name || (!ended && (inAttribute || !reference.legacy)))
            continue;
        appendUtf8(out, reference.code);
        return end - at + (ended ? 1 : 0);
    }
    return 0;
}

} // namespace

size_t readCharacterReference(std::string_view html, size_t at, bool inAttribute, std::string& out)
{
    // An '&' that is the last byte cannot start a reference.
    if (at + 1 >= html.size())
        return 0;
    if (html[at + 1] == '#')
        return readNumeric(html, at, out);
    return readNamed(html, at, inAttribute, out);
}

// Picks 1 to 4 bytes by the code's range. The lead byte carries the length marker and the top
// bits, and each following byte carries six bits. U+00A9 becomes C2 A9, and U+4E2D becomes E4 B8
// AD.
void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace ui::html
