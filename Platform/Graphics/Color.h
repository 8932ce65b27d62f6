#pragma once
#include <cmath>
#include <cstdint>

// A colour as exact 8-bit RGBA, so that colours made from the same components
// compare equal (screens compare a title's colour to tell selected from not).
namespace gfx {

struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    // From 0-255 components and an alpha from 0 to 1.
    static constexpr Color rgb(int red, int green, int blue, double alpha = 1.0)
    {
        return {clampByte(red), clampByte(green), clampByte(blue), alphaByte(alpha)};
    }
    static constexpr Color white(double alpha = 1.0) { return rgb(255, 255, 255, alpha); }
    static constexpr Color black(double alpha = 1.0) { return rgb(0, 0, 0, alpha); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return rgb(128, 128, 128); }
    static constexpr Color lightGray() { return rgb(170, 170, 170); }
    static constexpr Color darkGray() { return rgb(85, 85, 85); }
    static constexpr Color red() { return rgb(255, 0, 0); }
    static constexpr Color green() { return rgb(0, 255, 0); }
    static constexpr Color blue() { return rgb(0, 0, 255); }
    static constexpr Color orange() { return rgb(255, 128, 0); }
    static constexpr Color brown() { return rgb(153, 102, 51); }
    // The background colour of a grouped table.
    static constexpr Color groupTableViewBackground() { return rgb(239, 239, 244); }
    // The grey of a text field's placeholder.
    static constexpr Color placeholderText() { return rgb(199, 199, 205); }

    Color withAlpha(double alpha) const { return {r, g, b, alphaByte(alpha)}; }
    double alpha() const { return a / 255.0; }
    bool isClear() const { return a == 0; }
    friend bool operator==(const Color&, const Color&) = default;

private:
    static constexpr uint8_t clampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
    // Clamped before scaling, so any alpha (NaN reads as 0) gives a byte.
    static constexpr uint8_t alphaByte(double alpha)
    {
        return static_cast<uint8_t>(!(alpha > 0) ? 0 : (alpha >= 1 ? 255 : static_cast<int>(alpha * 255.0 + 0.5)));
    }
};

} // namespace gfx
