#include "Core/RequestText.h"

#include <array>
#include "Foundation/Hex.h"
#include "Net/Escaping.h"

namespace {

using ByteSet = std::array<bool, 256>;

// The bytes net::percentEscape keeps (letters, digits, the marks -_.!~*'()
// and the reserved ;/?:@&=+$,) except "&", "=" and "+": the rule for keys
// and values.
constexpr ByteSet keptInEntries()
{
    ByteSet kept {};
    for (int byte = 'a'; byte <= 'z'; ++byte)
        kept[byte] = true;
    for (int byte = 'A'; byte <= 'Z'; ++byte)
        kept[byte] = true;
    for (int byte = '0'; byte <= '9'; ++byte)
        kept[byte] = true;
    for (char mark : std::string_view("-_.!~*'();/?:@$,"))
        kept[static_cast<unsigned char>(mark)] = true;
    return kept;
}

constexpr ByteSet kKeptInEntries = keptInEntries();

void appendEscaped(std::string& out, std::string_view text)
{
    for (char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (kKeptInEntries[byte]) {
            out += character;
        } else {
            out += '%';
            fnd::appendHexByte(out, byte);
        }
    }
}

} // namespace

RequestText::RequestText(std::string_view API, size_t expectedLength)
{
    m_text.reserve(expectedLength);
    m_text += net::percentEscape(API);
    m_text += '?';
}

void RequestText::startEntry()
{
    if (!m_first)
        m_text += '&';
    m_first = false;
}

void RequestText::add(std::string_view key, std::string_view value)
{
    startEntry();
    appendEscaped(m_text, key);
    m_text += '=';
    appendEscaped(m_text, value);
}

void RequestText::add(std::string_view key, const fnd::Value& value)
{
    if (value.is_string())
        add(key, std::string_view(value.get_ref<const std::string&>()));
    else
        add(key, std::string_view(entryText(value)));
}

void RequestText::addEscaped(std::string_view escapedKey, std::string_view escapedValue)
{
    startEntry();
    m_text += escapedKey;
    m_text += '=';
    m_text += escapedValue;
}

std::string RequestText::entryText(const fnd::Value& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return "";
    return fnd::textForm(value);
}

std::string RequestText::escapedEntry(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    appendEscaped(escaped, text);
    return escaped;
}
