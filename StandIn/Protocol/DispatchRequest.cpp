/*
 * Splits dispatcher request text into an action path and its key/value entries, percent-decoding
 * each piece only after splitting and rejecting any decoded piece that is not well-formed UTF-8.
 * find() searches the entries from the end, so a repeated key yields its last value.
 */
#include "Protocol/DispatchRequest.h"

#include "Foundation/PercentEscaping.h"

namespace {

// A "%" not followed by two hexadecimal digits is kept as it is: the
// application escapes every "%" it sends, so a bare one can only be literal.
std::string percentDecoded(std::string_view text)
{
    return *fnd::percentDecoded(text, fnd::BarePercent::Literal);
}

bool isValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. A stray continuation byte or a byte of 0xF8 or above gives 0 and fails.
        size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // Keeps only the lead byte's payload bits, e.g. 0x7F >> 2 = 0x1F for a two-byte lead.
        unsigned long codePoint = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static constexpr unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, below 0x80), UTF-16 surrogate values and
        // anything past U+10FFFF.
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

const std::string* DispatchRequest::find(std::string_view key) const
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->first == key)
            return &it->second;
    }
    return nullptr;
}

std::optional<DispatchRequest> parseRequestText(std::string_view text)
{
    DispatchRequest request;
    size_t question = text.find('?');
    // With no "?", substr(0, npos) takes the whole text as the path.
    request.action = percentDecoded(text.substr(0, question));
    if (request.action.empty() || request.action.front() != '/' || !isValidUtf8(request.action))
        return std::nullopt;
    if (question == std::string_view::npos)
        return request;

    std::string_view rest = text.substr(question + 1);
    while (!rest.empty()) {
        size_t ampersand = rest.find('&');
        std::string_view pair = rest.substr(0, ampersand);
        rest = ampersand == std::string_view::npos ? std::string_view() : rest.substr(ampersand + 1);
        // Empty pairs from "&&" or a trailing "&" are skipped rather than stored as empty keys.
        if (pair.empty())
            continue;
        size_t equals = pair.find('=');
        std::string key = percentDecoded(pair.substr(0, equals));
        // A pair with no "=" keeps its key with an empty value.
        std::string value = equals == std::string_view::npos ? std::string() : percentDecoded(pair.substr(equals + 1));
        if (!isValidUtf8(key) || !isValidUtf8(value))
            return std::nullopt;
        request.entries.emplace_back(std::move(key), std::move(value));
    }
    return request;
}
