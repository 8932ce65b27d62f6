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
        partial = 1;
        return 0;
    }
    size_t next = at + 1;
    for (size_t seen = 0; seen < continuations; ++seen, ++next) {
        if (next >= text.size())
            break;
        const auto byte = static_cast<unsigned char>(text[next]);
        if (byte < lower || byte > upper)
            break;
        lower = 0x80;
        upper = 0xBF;
    }
    if (next - at == continuations + 1)
        return continuations + 1;
    partial = next - at;
    return 0;
}

} // namespace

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
