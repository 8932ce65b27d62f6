#pragma once

// A font: the system font or the bold system font at a size in points.
// Text is set in Noto Sans CJK SC. Emoji shown as emoji (the emoji-style
// characters, and any character followed by U+FE0F) are drawn in colour from
// Noto Color Emoji, which pango picks for them as its fallback; both fonts
// are installed by scripts/bootstrap.
namespace gfx {

struct Font {
    double size = 17;
    bool bold = false;

    static constexpr Font system(double size) { return {size, false}; }
    static constexpr Font boldSystem(double size) { return {size, true}; }
    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace gfx
