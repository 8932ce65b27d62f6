#pragma once

// A font: the system font or the bold system font at a size in points.
// Text is set in Noto Sans CJK SC (installed by scripts/bootstrap).
namespace gfx {

struct Font {
    double size = 17;
    bool bold = false;

    static constexpr Font system(double size) { return {size, false}; }
    static constexpr Font boldSystem(double size) { return {size, true}; }
    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace gfx
