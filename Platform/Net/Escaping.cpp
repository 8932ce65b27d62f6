/*
 * Percent-escapes text byte by byte and decodes it back. escape keeps letters, digits and the
 * marks, plus the reserved characters when asked, and writes every other byte as % followed by two
 * hex digits, so a two-byte UTF-8 character becomes two escapes.
 */
#include "Net/Escaping.h"

#include <cstdint>
#include <optional>

#include "Foundation/Hex.h"

namespace net {

namespace {

constexpr std::string_view kMarks = "-_.!~*'()";
constexpr std::string_view kReserved = ";/?:@&=+$,";

// Checks ASCII ranges only, so bytes from 128 up, the parts of multibyte UTF-8, are always
// escaped.
bool isAlphanumeric(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
}

std::string escape(std::string_view text, bool keepReserved)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char character : text) {
        auto byte = static_cast<unsigned char>(character);
        bool kept = isAlphanumeric(byte) || kMarks.find(character) != std::string_view::npos
            || (keepReserved && kReserved.find(character) != std::string_view::npos);
        if (kept) {
            escaped += character;
        } else {
            escaped += '%';
            fnd::appendHexByte(escaped, byte);
        }
    }
    return escaped;
}

} // namespace

std::string percentEscape(std::string_view text)
{
    return escape(text, true);
}

std::string percentEscapeComponent(std::string_view text)
{
    return escape(text, false);
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Needs two characters after the %: in "a%4" the % is at i = 1 and the size is 3, and 1 +
        // 2 >= 3 rejects it.
        if (i + 2 >= text.size())
            return std::nullopt;
        std::optional<uint8_t> high = fnd::hexDigitValue(text[i + 1]);
        std::optional<uint8_t> low = fnd::hexDigitValue(text[i + 2]);
        if (!high || !low)
            return std::nullopt;
        decoded += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return decoded;
}

} // namespace net
