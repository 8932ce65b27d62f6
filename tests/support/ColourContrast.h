#pragma once
#include <algorithm>
#include <cmath>
#include "Graphics/Color.h"

// How well a colour reads on another, as the accessibility guidelines measure
// it: 1 for the same colour, 21 for black on white; 4.5 is enough for text,
// 3 for large text and marks such as page dots. Alpha is ignored.
inline double relativeLuminance(gfx::Color colour)
{
    auto channel = [](uint8_t value) {
        const double share = value / 255.0;
        return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.r) + 0.7152 * channel(colour.g) + 0.0722 * channel(colour.b);
}

inline double contrastRatio(gfx::Color one, gfx::Color other)
{
    const double lighter = std::max(relativeLuminance(one), relativeLuminance(other));
    const double darker = std::min(relativeLuminance(one), relativeLuminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}
