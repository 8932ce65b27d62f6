#include "Graphics/TextLayout.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include "Graphics/PangoLines.h"
#include "Graphics/PangoText.h"
#include "Graphics/PieceLayout.h"
#include "Graphics/RecentLayouts.h"

namespace gfx {

namespace {

constexpr const char* kEllipsis = "\u2026";
// Room past two lines' worth of bytes for the ellipsis search.
constexpr size_t kEllipsisSearchSlack = 16;

// Rounded up to whole points, ignoring float noise just above an integer.
double ceilPoints(double value)
{
    return std::max(0.0, std::ceil(value - 1e-4));
}

// Pango warns about and mangles invalid UTF-8; bad bytes become U+FFFD first.
std::string validText(const std::string& text)
{
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return text;
    GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid.get();
}

// The width of `text` set on one line.
double singleLineWidth(std::string_view text, const TextStyle& style)
{
    GObjectPtr<PangoLayout> layout = newLayout(text, style, -1);
    int width = 0;
    pango_layout_get_size(layout.get(), &width, nullptr);
    return points(width);
}

// The last shown line of a cut text: the longest start of `rest` (cut
// between two characters, never inside one) that fits `width` followed by an
// ellipsis. Pango's own ellipsizing is not used: it counts lines per
// paragraph, so several short paragraphs were cut without a mark, and it
// widens the ellipsis to the full width, which breaks measuring and alignment.
std::string ellipsizedText(std::string_view rest, const TextStyle& style, double width)
{
    GObjectPtr<PangoLayout> probe = newLayout(rest, style, -1);
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(probe.get(), &count);
    std::vector<size_t> cuts;
    const char* position = rest.data();
    for (int index = 0; index < count; ++index) {
        if (attributes[index].is_cursor_position)
            cuts.push_back(static_cast<size_t>(position - rest.data()));
        if (index + 1 < count)
            position = g_utf8_next_char(position);
    }
    auto candidate = [&](size_t cut) {
        std::string_view kept = rest.substr(0, std::min(cut, rest.size()));
        while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t'))
            kept.remove_suffix(1);
        return std::string(kept) + kEllipsis;
    };
    // Binary search for the last cut that fits; the bare ellipsis always stays.
    size_t low = 0;
    size_t high = cuts.size();
    while (high - low > 1) {
        size_t middle = (low + high) / 2;
        if (singleLineWidth(candidate(cuts[middle]), style) <= width + 1e-4)
            low = middle;
        else
            high = middle;
    }
    return candidate(cuts.empty() ? 0 : cuts[low]);
}

// Where a line of `lineWidth` starts in `available` width, as pango aligns.
double alignedX(TextAlignment alignment, double available, double lineWidth)
{
    switch (alignment) {
    case TextAlignment::Center:
        return (available - lineWidth) / 2;
    case TextAlignment::Right:
        return available - lineWidth;
    case TextAlignment::Left:
        break;
    }
    return 0;
}

// A line wrapped inside its paragraph continues with the rest of that
// paragraph; a line ending its paragraph is kept whole when it can be.
std::string_view textAfterCut(const std::string& text, size_t start)
{
    int delimiter = 0;
    int nextParagraph = 0;
    pango_find_paragraph_boundary(text.data() + start, static_cast<int>(text.size() - start), &delimiter,
                                  &nextParagraph);
    return std::string_view(text).substr(start, static_cast<size_t>(delimiter));
}

// At most `bytes` of valid UTF-8 `text`, never cut inside a character.
std::string_view boundedPrefix(std::string_view text, size_t bytes)
{
    if (bytes >= text.size())
        return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

// At most kMaxLaidOutCharacters characters of `text`, never cut inside one.
std::string_view boundedText(const std::string& text)
{
    size_t characters = 0;
    size_t end = 0;
    while (end < text.size() && characters < TextLayout::kMaxLaidOutCharacters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        ++characters;
    }
    return std::string_view(text).substr(0, end);
}

std::atomic<uint64_t> g_layoutsMade{0};

} // namespace

std::shared_ptr<const LaidOutText> layOutText(const std::string& text, const TextStyle& style, double maxWidth,
                                              double maxHeight)
{
    auto result = std::make_shared<LaidOutText>();
    if (text.empty())
        return result;
    ++g_layoutsMade;
    std::string_view bounded = boundedText(text);
    bool cutShort = bounded.size() < text.size();
    const RecentLayouts::Key key{bounded, cutShort, style, maxWidth, maxHeight};
    if (std::shared_ptr<const LaidOutText> recent = RecentLayouts::find(key))
        return recent;
    std::string valid = validText(std::string(bounded));
    const std::vector<ByteSpan> colorSpans = byteSpans(valid, style.colorSpans);
    PieceLayout pieces(valid, style, colorSpans, maxWidth, maxHeight);
    const bool filledBox = pieces.run(result->pieces, result->shapedBytes);
    bool cut = filledBox || cutShort;
    std::vector<PieceLayout::Line> lines = pieces.lines();

    bool widthLimited = std::isfinite(maxWidth) && maxWidth > 0;
    double widest = 0;
    for (const PieceLayout::Line& line : lines)
        widest = std::max(widest, points(line.extent.logical.width));
    double available = widthLimited ? maxWidth : widest;
    // Without a width each piece aligned its lines to itself; the box aligns them to the widest.
    if (!widthLimited)
        for (PieceLayout::Line& line : lines)
            line.extent.logical.x =
                pangoUnits(alignedX(style.alignment, available, points(line.extent.logical.width)));

    if (cut && style.lineBreak == LineBreak::TailTruncation) {
        PieceLayout::Line& last = lines.back();
        // A line never holds more than about a line's worth of bytes; the ellipsis search needs no more.
        std::string_view rest = textAfterCut(valid, last.start);
        std::string_view candidates = boundedPrefix(rest, 2 * pieces.bytesPerLine() + kEllipsisSearchSlack);
        std::string shortened = ellipsizedText(candidates, style, available);
        result->ellipsizedLine = newLayout(shortened, style, -1, startsParagraph(valid, last.start));
        applyColorSpans(result->ellipsizedLine.get(), colorSpans, last.start, shortened.size());
        result->shapedBytes += shortened.size();
        LineExtent replacement = placedLine(lineExtents(result->ellipsizedLine.get()).front(),
                                            last.extent.logical.y, style.paragraph);
        // Added to the line's own x, which holds a paragraph's indent.
        replacement.logical.x += pangoUnits(alignedX(style.alignment, available, points(replacement.logical.width)));
        last.extent = replacement;
    }

    double left = 0;
    double right = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        const LineExtent& line = lines[index].extent;
        result->lines.push_back({line.line, points(line.logical.x), points(line.baseline), points(line.logical.y),
                                 points(line.logical.y + line.logical.height), lines[index].start});
        double lineLeft = points(line.logical.x);
        double lineRight = points(line.logical.x + line.logical.width);
        left = index == 0 ? lineLeft : std::min(left, lineLeft);
        right = index == 0 ? lineRight : std::max(right, lineRight);
    }
    const PangoRectangle& bottomLine = lines.back().extent.logical;
    result->metrics.size = {ceilPoints(right - left), ceilPoints(points(bottomLine.y + bottomLine.height))};
    result->metrics.lineCount = static_cast<long>(lines.size());
    result->metrics.truncated = cut;
    RecentLayouts::keep(key, result, filledBox);
    return result;
}

void showLaidOutText(cairo_t* cr, const LaidOutText& text, double x, double y)
{
    double clipLeft = 0;
    double clipTop = 0;
    double clipRight = 0;
    double clipBottom = 0;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    for (const PlacedLine& line : text.lines) {
        // Glyphs may reach a little past their line's box (tall accents).
        double slack = line.bottom - line.top;
        if (y + line.bottom + slack < clipTop || y + line.top - slack > clipBottom)
            continue;
        cairo_move_to(cr, x + line.x, y + line.baseline);
        pango_cairo_show_layout_line(cr, line.line);
    }
}

TextLayout::TextLayout(const std::string& text, const TextStyle& style, double maxWidth, double maxHeight)
{
    if (!text.empty())
        m_laidOut = layOutText(text, style, maxWidth, maxHeight);
}

const TextMetrics& TextLayout::metrics() const
{
    static const TextMetrics empty;
    return m_laidOut ? m_laidOut->metrics : empty;
}

size_t TextLayout::shapedBytes() const
{
    return m_laidOut ? m_laidOut->shapedBytes : 0;
}

uint64_t TextLayout::madeCount()
{
    return g_layoutsMade.load();
}

std::string_view TextLayout::laidOutPart(const std::string& text)
{
    return boundedText(text);
}

std::string_view TextLayout::keptPart(const std::string& text)
{
    const std::string_view read = boundedText(text);
    if (read.size() == text.size())
        return text;
    size_t end = read.size() + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return std::string_view(text).substr(0, end);
}

const TextLayout& TextLayoutCache::layout(const std::string& text, const TextStyle& style, Size box)
{
    // A layout reads the text's start and whether it goes on past it.
    const std::string_view read = boundedText(text);
    const bool sameText = (read.size() < text.size()) == (m_text.size() < m_textSize) && read == m_text;
    if (!m_valid || box != m_box || !(style == m_style) || !sameText) {
        m_layout = TextLayout(text, style, box.width, box.height);
        m_text = std::string(read);
        m_textSize = text.size();
        m_style = style;
        m_box = box;
        m_valid = true;
    }
    return m_layout;
}

TextMetrics measure(const std::string& text, const TextStyle& style, double maxWidth, double maxHeight)
{
    return TextLayout(text, style, maxWidth, maxHeight).metrics();
}

} // namespace gfx
