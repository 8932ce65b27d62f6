#pragma once
#include <string>
#include <string_view>
#include "Foundation/Value.h"

// The text the API client enciphers into "v": the action path, "?", then
// key=value pairs joined by "&", written in one pass into one buffer. The
// whole text is percent-escaped by the whole-text rule of RFC 2396; inside
// keys and values "&", "=" and "+" are escaped too, so typed text can neither
// add nor override a parameter nor turn into a space on the server.
class RequestText {
public:
    // `expectedLength` only sizes the buffer.
    explicit RequestText(std::string_view API, size_t expectedLength = 256);

    // Escapes the key and the value as it writes them.
    void add(std::string_view key, std::string_view value);
    // The value in its request form (see entryText).
    void add(std::string_view key, const fnd::Value& value);
    // A key and value kept in their escaped form (see escapedEntry).
    void addEscaped(std::string_view escapedKey, std::string_view escapedValue);

    const std::string& text() const { return m_text; }

    // A value as the request writes it: a text as it is, a number as its
    // digits, a bool as 1 or 0, null as the empty text.
    static std::string entryText(const fnd::Value& value);
    // A key or value in the escaped form add() writes.
    static std::string escapedEntry(std::string_view text);

private:
    void startEntry();

    std::string m_text;
    bool m_first = true;
};
