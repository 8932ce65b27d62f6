#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Hexadecimal digits, read and written: escaped bytes in request texts and
// addresses, cipher texts, digests and colours.
namespace fnd {

enum class LetterCase { Upper, Lower };

// The value of one hexadecimal digit in either case ('7' is 7, 'b' and 'B'
// are 11); nullopt for any other character.
constexpr std::optional<uint8_t> hexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return static_cast<uint8_t>(digit - '0');
    if (digit >= 'a' && digit <= 'f')
        return static_cast<uint8_t>(digit - 'a' + 10);
    if (digit >= 'A' && digit <= 'F')
        return static_cast<uint8_t>(digit - 'A' + 10);
    return std::nullopt;
}

// Appends `byte` as two digits, the high half first ("0A", or "0a" in lower case).
inline void appendHexByte(std::string& text, uint8_t byte, LetterCase letters = LetterCase::Upper)
{
    const char* digits = letters == LetterCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0x0F]);
}

} // namespace fnd
