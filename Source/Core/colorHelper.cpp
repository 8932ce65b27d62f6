#include "Core/colorHelper.h"

#include <cstdint>
#include <string_view>

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads as far as the digits go; a number past 32 bits stays at the largest one.
uint32_t leadingHexNumber(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && hexDigit(text[2]) >= 0)
        text.remove_prefix(2);
    uint64_t number = 0;
    for (char c : text) {
        int digit = hexDigit(c);
        if (digit < 0)
            break;
        number = number * 16 + static_cast<uint64_t>(digit);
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
    return gfx::Color::rgb((number >> 16) & 0xFF, (number >> 8) & 0xFF, number & 0xFF);
}
