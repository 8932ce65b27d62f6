#pragma once
#include <string>

// Long texts for tests.

// `unit` written `times` times over.
inline std::string repeated(const std::string& unit, size_t times)
{
    std::string text;
    text.reserve(unit.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += unit;
    return text;
}

// `unit` written over until the text holds at least `bytes` bytes.
inline std::string filledTo(const std::string& unit, size_t bytes)
{
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes)
        text += unit;
    return text;
}
