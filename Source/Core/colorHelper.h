#pragma once
#include <string>
#include "Graphics/Color.h"

// Colours from hexadecimal texts ("#E94F3F", "E94F3F", "0xE94F3F").
class colorHelper {
public:
    // The text's leading hexadecimal number, after an optional "#" and an
    // optional "0x", as 0xRRGGBB, opaque; bits above the lowest 24 are ignored.
    // A text without hexadecimal digits gives black.
    static gfx::Color colorWithHexRGB(const std::string& text);
};
