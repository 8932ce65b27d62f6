#pragma once
#include <string>
#include <vector>
#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"

// The one text layout of the project: what measure() reports is exactly what
// Canvas::drawText() draws for the same text, font, width and options.
namespace gfx {

enum class TextAlignment { Left, Center, Right };
enum class LineBreak { WordWrap, TailTruncation };

// A stretch of the text drawn in a colour of its own instead of the drawing
// colour. `start` and `length` count characters as the phone counts them
// (UTF-16 units, so "500万" is 4 long); a boundary inside a character takes the
// whole character, and a stretch past the end of the text stops there.
struct ColorSpan {
    long start = 0;
    long length = 0;
    Color color;
    friend bool operator==(const ColorSpan&, const ColorSpan&) = default;
};

struct TextStyle {
    TextStyle() = default;
    TextStyle(Font font, TextAlignment alignment = TextAlignment::Left, LineBreak lineBreak = LineBreak::WordWrap,
              long numberOfLines = 0)
        : font(font), alignment(alignment), lineBreak(lineBreak), numberOfLines(numberOfLines)
    {
    }

    Font font;
    TextAlignment alignment = TextAlignment::Left;
    LineBreak lineBreak = LineBreak::WordWrap;
    // 0 means as many lines as fit.
    long numberOfLines = 0;
    // Drawn over the drawing colour, later spans over earlier ones; they change
    // no measure.
    std::vector<ColorSpan> colorSpans;
};

struct TextMetrics {
    Size size;        // the bounding size of the laid-out text (ceiled to whole points)
    long lineCount = 0;
    bool truncated = false;
};

// Lays `text` out at most `maxWidth` wide (0 or less: no limit) and
// `maxHeight` high (line-fragment origin: lines wrap at word boundaries, CJK
// between any two characters). Lines past numberOfLines or maxHeight are
// dropped (word wrap) or the last shown line ends in an ellipsis (tail
// truncation); the first line always counts, even when taller than maxHeight.
// Empty text measures 0 x 0 with no lines. Invalid UTF-8 is shown as U+FFFD.
TextMetrics measure(const std::string& text, const TextStyle& style, double maxWidth, double maxHeight = 1e6);

} // namespace gfx
