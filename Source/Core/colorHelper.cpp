/*
 * Turns a hexadecimal text into an opaque colour: a leading "#" is dropped, then leadingHexNumber
 * reads the digits.
 */
#include "Core/colorHelper.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "Foundation/Hex.h"

namespace {

// Reads as far as the digits go; a number past 32 bits stays at the largest one.
uint32_t leadingHexNumber(std::string_view text)
{
    // The "0x" is skipped only when a digit follows it, so "0x" alone reads as 0.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && fnd::hexDigitValue(text[2]))
        text.remove_prefix(2);
    uint64_t number = 0;
    for (char c : text) {
        std::optional<uint8_t> digit = fnd::hexDigitValue(c);
        if (!digit)
            break;
        number = number * 16 + *digit;
        if (number > UINT32_MAX)
            number = UINT32_MAX;
    }
    return static_cast<uint32_t>(number);
}

} // namespace

gfx::Color colorHelper::colorWithHexRGB(const std::string& text)
{
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '#')
        rest.remove_prefix(1);
    uint32_t number = leadingHexNumber(rest);
    // The lowest three bytes become the channels: "E94F3F" gives red 0xE9, green 0x4F and blue
    // 0x3F.
    return gfx::Color::rgb((number >> 16) & 0xFF, (number >> 8) & 0xFF, number & 0xFF);
}
