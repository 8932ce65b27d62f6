/*
 * Writes the request text in one growing buffer. The constructor escapes the action path by the
 * whole-text rule and appends "?". Every entry after the first is preceded by "&". add() escapes
 * keys and values by the entry rule. addEscaped() copies text that escapedEntry already escaped by
 * that same rule.
 */
#include "Core/RequestText.h"

#include "Foundation/PercentEscaping.h"

RequestText::RequestText(std::string_view API, size_t expectedLength)
{
    m_text.reserve(expectedLength);
    m_text += fnd::percentEscaped(API, fnd::KeptBytes::WholeText);
    m_text += '?';
}

void RequestText::startEntry()
{
    // Example: path "a" followed by x=1 and y=2 gives "a?x=1&y=2".
    if (!m_first)
        m_text += '&';
    m_first = false;
}

void RequestText::add(std::string_view key, std::string_view value)
{
    startEntry();
    fnd::appendPercentEscaped(m_text, key, fnd::KeptBytes::RequestEntry);
    m_text += '=';
    fnd::appendPercentEscaped(m_text, value, fnd::KeptBytes::RequestEntry);
}

void RequestText::add(std::string_view key, const fnd::Value& value)
{
    // A string value is passed by reference. Other kinds go through entryText first.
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
    // A null value writes the key with an empty value, as "key=".
    if (value.is_null())
        return "";
    return fnd::textForm(value);
}

std::string RequestText::escapedEntry(std::string_view text)
{
    return fnd::percentEscaped(text, fnd::KeptBytes::RequestEntry);
}
