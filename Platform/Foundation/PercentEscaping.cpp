/*
 * Builds five 256-entry tables at compile time, one for each KeptBytes rule. Escaping indexes the
 * rule's table with each byte and writes "%" plus two hex digits for any byte the table does not
 * keep. Decoding walks the text once and turns each valid %XX into its byte. A "%" without two hex
 * digits after it is either kept or makes the whole result nullopt, as the caller chooses.
 */
#include "Foundation/PercentEscaping.h"

#include <array>
#include <cstdint>

#include "Foundation/Hex.h"

namespace fnd {

namespace {

using ByteSet = std::array<bool, 256>;

constexpr ByteSet keptBy(KeptBytes rule)
{
    ByteSet kept {};
    // Letters and digits are kept under every rule; only the extra marks differ.
    for (int byte = 'a'; byte <= 'z'; ++byte)
        kept[byte] = true;
    for (int byte = 'A'; byte <= 'Z'; ++byte)
        kept[byte] = true;
    for (int byte = '0'; byte <= '9'; ++byte)
        kept[byte] = true;
    std::string_view others;
    switch (rule) {
    case KeptBytes::WholeText: others = "-_.!~*'();/?:@&=+$,"; break;
    case KeptBytes::Component: others = "-_.!~*'()"; break;
    case KeptBytes::RequestEntry: others = "-_.!~*'();/?:@$,"; break;
    case KeptBytes::Unreserved: others = "-._~"; break;
    case KeptBytes::FileName: others = "-_"; break;
    }
    for (char mark : others)
        kept[static_cast<unsigned char>(mark)] = true;
    return kept;
}

// Indexed by the enum's value, so the entries must stay in the enum's declaration order.
constexpr std::array<ByteSet, 5> kKept = {
    keptBy(KeptBytes::WholeText), keptBy(KeptBytes::Component), keptBy(KeptBytes::RequestEntry),
    keptBy(KeptBytes::Unreserved), keptBy(KeptBytes::FileName),
};

} // namespace

void appendPercentEscaped(std::string& out, std::string_view text, KeptBytes rule)
{
    const ByteSet& kept = kKept[static_cast<size_t>(rule)];
    for (char character : text) {
        // Cast to unsigned so bytes above 127, such as UTF-8 continuation bytes, index slots 128
        // to 255 instead of a negative one.
        const auto byte = static_cast<unsigned char>(character);
        if (kept[byte]) {
            out += character;
        } else {
            out += '%';
            appendHexByte(out, byte);
        }
    }
}

std::string percentEscaped(std::string_view text, KeptBytes rule)
{
    std::string escaped;
    // Reserves only the unescaped size, since each escaped byte takes three: "a b" becomes
    // "a%20b", five bytes from three.
    escaped.reserve(text.size());
    appendPercentEscaped(escaped, text, rule);
    return escaped;
}

std::optional<std::string> percentDecoded(std::string_view text, BarePercent bare)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must exist: for "%41" (size 3, i 0) 0+2<3 holds, while for "100%" or "%4"
        // the test fails and the bare-percent rule decides.
        std::optional<uint8_t> high = i + 2 < text.size() ? hexDigitValue(text[i + 1]) : std::nullopt;
        std::optional<uint8_t> low = i + 2 < text.size() ? hexDigitValue(text[i + 2]) : std::nullopt;
        if (high && low) {
            decoded += static_cast<char>(*high * 16 + *low);
            // Skips the two digits just used, so "%2541" decodes to "%41" and is not decoded
            // again.
            i += 2;
        } else if (bare == BarePercent::Literal) {
            decoded += '%';
        } else {
            return std::nullopt;
        }
    }
    return decoded;
}

} // namespace fnd
