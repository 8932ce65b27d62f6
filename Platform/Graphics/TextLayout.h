#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

// How the lines of each paragraph sit. A line is its font's natural line
// height times `lineHeightMultiple` (0: times one), kept within
// `minimumLineHeight` and `maximumLineHeight` (0: no bound), with the height it
// gains above its text; the first line of a paragraph starts
// `firstLineHeadIndent` points in; a justified paragraph stretches every line
// but its last to the full width.
struct ParagraphStyle {
    double firstLineHeadIndent = 0;
    bool justified = false;
    double lineHeightMultiple = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// Everything but the text that decides how text is laid out. Views that keep
// a layout compare whole styles, so a change of the colour spans remakes
// their layout too.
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
    ParagraphStyle paragraph;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextMetrics {
    Size size;        // the bounding size of the laid-out text (ceiled to whole points)
    long lineCount = 0;
    bool truncated = false;
};

struct LaidOutText;

// Text laid out once in a box: measured by metrics() and drawn as often as
// wanted with Canvas::drawText(layout, ...). Copies share the laid-out lines.
//
// Lines wrap at word boundaries (CJK between any two characters, and a word
// wider than the box between its characters) within `maxWidth` (0 or less: no
// limit). Lines past numberOfLines or `maxHeight` are dropped (word wrap) or
// the last shown line ends in an ellipsis (tail truncation); the first line
// always counts, even when taller than maxHeight. Empty text measures 0 x 0
// with no lines. Invalid UTF-8 is shown as U+FFFD.
//
// The cost follows what the box shows, not the length of the text: the text
// is shaped a few lines at a time and shaping stops at the first line the box
// cannot show; characters past kMaxLaidOutCharacters are never looked at
// (with tail truncation the last line then ends in an ellipsis).
class TextLayout {
public:
    static constexpr size_t kMaxLaidOutCharacters = 5000;

    TextLayout() = default;
    TextLayout(const std::string& text, const TextStyle& style, double maxWidth, double maxHeight = 1e6);

    const TextMetrics& metrics() const;
    bool isEmpty() const { return !m_laidOut; }
    // How many bytes of text were handed to the shaper (pieces may overlap).
    size_t shapedBytes() const;
    // Where a text cursor before byte `index` of the text stands: a
    // rectangle of no width as tall as its line, relative to the layout's
    // top-left corner. An index past the shown text stands after its last
    // shown character; an empty layout gives an empty rectangle.
    Rect caretRect(size_t index) const;

    // How many layouts of non-empty text the process has asked for (a long
    // text's recent layout may serve again, see RecentLayouts.h), for tests
    // and benchmarks of the views that keep theirs between frames.
    static uint64_t madeCount();

    // The start of `text` a layout reads: at most kMaxLaidOutCharacters
    // characters, never cut inside one.
    static std::string_view laidOutPart(const std::string& text);
    // All a view needs to keep of `text` to lay it out as it is: the whole
    // text, or past laidOutPart, that part and the next character, which
    // tells the layout that the text goes on.
    static std::string_view keptPart(const std::string& text);

private:
    friend class Canvas;
    std::shared_ptr<const LaidOutText> m_laidOut;
};

// A view's layout kept between frames: remade only when the text, the style
// or the box changes, so a frame that changes nothing lays nothing out. Only
// the part of the text a layout reads is kept and compared, so a text of
// megabytes is neither copied nor compared whole for each frame.
class TextLayoutCache {
public:
    const TextLayout& layout(const std::string& text, const TextStyle& style, Size box);

private:
    std::string m_text; // TextLayout::laidOutPart of the text
    size_t m_textSize = 0;
    TextStyle m_style;
    Size m_box;
    TextLayout m_layout;
    bool m_valid = false;
};

// The metrics of TextLayout(text, style, maxWidth, maxHeight).
TextMetrics measure(const std::string& text, const TextStyle& style, double maxWidth, double maxHeight = 1e6);

} // namespace gfx
