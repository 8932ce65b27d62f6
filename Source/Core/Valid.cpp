#include "Core/Valid.h"

#include <cstdint>
#include <optional>

namespace {

// The next code point of a three-byte UTF-8 sequence, the only length that
// reaches U+4E00..U+9FA5; anything else is reported as not Chinese.
std::optional<uint32_t> threeByteCodePoint(std::string_view text, size_t at)
{
    if (at + 3 > text.size())
        return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[at + i]); };
    if ((byte(0) & 0xF0) != 0xE0 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80)
        return std::nullopt;
    return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
}

} // namespace

bool Valid::isChinese(std::string_view text)
{
    if (text.empty())
        return false;
    for (size_t at = 0; at < text.size(); at += 3) {
        auto codePoint = threeByteCodePoint(text, at);
        if (!codePoint || *codePoint < 0x4E00 || *codePoint > 0x9FA5)
            return false;
    }
    return true;
}
