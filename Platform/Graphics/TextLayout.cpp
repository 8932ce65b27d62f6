#include "Graphics/TextLayout.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include "Graphics/PangoText.h"

namespace gfx {

namespace {

constexpr const char* kFontFamily = "Noto Sans CJK SC";
constexpr const char* kEllipsis = "\u2026";
// Room past two lines' worth of bytes for the ellipsis search.
constexpr size_t kEllipsisSearchSlack = 16;

// A layout context independent of any display: 72 dpi so one font point is
// one user unit, no hinting and unrounded glyph positions so a layout scales
// exactly when drawn at scale 2. One per thread, as pango contexts are not
// shared between threads.
PangoContext* layoutContext()
{
    struct Context {
        GObjectPtr<PangoFontMap> fontMap;
        GObjectPtr<PangoContext> context;
        Context()
            : fontMap(pango_cairo_font_map_new())
        {
            pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap.get()), 72);
            context.reset(pango_font_map_create_context(fontMap.get()));
            CairoFontOptionsPtr options(cairo_font_options_create());
            cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
            pango_cairo_context_set_font_options(context.get(), options.get());
            pango_context_set_round_glyph_positions(context.get(), FALSE);
            // Han characters take their simplified-Chinese forms.
            pango_context_set_language(context.get(), pango_language_from_string("zh-cn"));
        }
    };
    thread_local Context context;
    return context.context.get();
}

// Pango units for a length in points, kept inside int.
int pangoUnits(double points)
{
    double units = std::clamp(points * PANGO_SCALE, 0.0, static_cast<double>(INT_MAX));
    return static_cast<int>(units);
}

double points(int units)
{
    return static_cast<double>(units) / PANGO_SCALE;
}

// Rounded up to whole points, ignoring float noise just above an integer.
double ceilPoints(double value)
{
    return std::max(0.0, std::ceil(value - 1e-4));
}

PangoAlignment pangoAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    case TextAlignment::Left:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

// Pango warns about and mangles invalid UTF-8; bad bytes become U+FFFD first.
std::string validText(const std::string& text)
{
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return text;
    GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return valid.get();
}

GObjectPtr<PangoLayout> newLayout(std::string_view text, const TextStyle& style, double maxWidth)
{
    GObjectPtr<PangoLayout> layout(pango_layout_new(layoutContext()));
    PangoFontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family_static(description.get(), kFontFamily);
    pango_font_description_set_weight(description.get(), style.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    double size = std::isfinite(style.font.size) ? std::clamp(style.font.size, 0.0, 10000.0) : 0.0;
    pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    // A word broken between its characters shows no hyphen, as on the phone.
    PangoAttrListPtr attributes(pango_attr_list_new());
    pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout.get(), attributes.get());
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), pangoAlignment(style.alignment));
    bool widthLimited = std::isfinite(maxWidth) && maxWidth > 0;
    pango_layout_set_width(layout.get(), widthLimited ? pangoUnits(maxWidth) : -1);
    return layout;
}

struct LineExtent {
    PangoLayoutLine* line;
    PangoRectangle logical; // in pango units, relative to the layout
    int baseline;
};

std::vector<LineExtent> lineExtents(PangoLayout* layout)
{
    std::vector<LineExtent> extents;
    PangoLayoutIterPtr iter(pango_layout_get_iter(layout));
    do {
        LineExtent extent{pango_layout_iter_get_line_readonly(iter.get()), {}, pango_layout_iter_get_baseline(iter.get())};
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &extent.logical);
        extents.push_back(extent);
    } while (pango_layout_iter_next_line(iter.get()));
    return extents;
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

// Pieces of text handed to the shaper: a few lines' worth each, so that a
// long paragraph is never shaped whole (pango shapes what is left of a
// paragraph again for every line it breaks, so one layout of a long text
// costs the square of its length).
class PieceLayout {
public:
    PieceLayout(const std::string& text, const TextStyle& style, double maxWidth, double maxHeight)
        : m_text(text)
        , m_style(style)
        , m_maxWidth(maxWidth)
        , m_maxHeight(maxHeight)
        , m_widthLimited(std::isfinite(maxWidth) && maxWidth > 0)
        , m_em(std::max(1.0, std::isfinite(style.font.size) ? std::min(style.font.size, 10000.0) : 1.0))
        , m_lineLimit(style.numberOfLines > 0 ? static_cast<size_t>(style.numberOfLines) : SIZE_MAX)
        // Text of any script takes at most about four bytes per em of width.
        , m_bytesPerLine(m_widthLimited ? std::max<size_t>(kMinimumLineBytes, static_cast<size_t>(maxWidth / m_em * 4))
                                        : text.size())
    {
    }

    // Lays lines out until the box is full or the text ends; true when some
    // text did not fit (lines past the limits or the height).
    bool run(LaidOutText& result)
    {
        size_t start = 0;
        while (true) {
            size_t end = pieceEnd(start);
            GObjectPtr<PangoLayout> piece = newLayout(std::string_view(m_text).substr(start, end - start), m_style,
                                                      m_widthLimited ? m_maxWidth : -1);
            result.shapedBytes += end - start;
            std::vector<LineExtent> lines = lineExtents(piece.get());
            bool last = end == m_text.size();
            if (!last && lines.size() < 2) {
                // One line that may go on past the piece: try a longer piece.
                m_bytesPerLine *= 2;
                continue;
            }
            // A piece's last line may end where the piece was cut, not where the
            // text breaks, so it is laid out again as the start of the next piece.
            size_t usable = last ? lines.size() : lines.size() - 1;
            bool full = false;
            size_t taken = 0;
            for (; taken < usable; ++taken) {
                if (!fits(lines[taken])) {
                    full = true;
                    break;
                }
                place(lines[taken], start);
            }
            if (taken > 0)
                result.pieces.push_back(std::move(piece));
            if (full)
                return true;
            if (last)
                return false;
            size_t next = start + static_cast<size_t>(lines[usable].line->start_index);
            m_bytesPerLine = std::max(kMinimumLineBytes, (next - start) / usable + (next - start) / usable / 4 + 1);
            start = next;
        }
    }

    struct Line {
        LineExtent extent;
        size_t start = 0; // in the whole text
        double top = 0;   // the line's top in the box
    };
    const std::vector<Line>& lines() const { return m_lines; }
    size_t bytesPerLine() const { return m_bytesPerLine; }

private:
    static constexpr size_t kMinimumLineBytes = 8;
    // Lines asked of one piece: few, as each costs the rest of its piece again.
    static constexpr size_t kLinesPerPiece = 4;

    // The end of a piece from `start` holding about the lines still wanted,
    // on a character boundary.
    size_t pieceEnd(size_t start) const
    {
        size_t linesWanted = std::min(m_lineLimit - m_lines.size(), kLinesPerPiece);
        if (std::isfinite(m_maxHeight)) {
            // No line is less than an em high.
            double room = std::max(0.0, m_maxHeight - m_bottom) / m_em;
            linesWanted = std::min(linesWanted, static_cast<size_t>(std::min(room, 1e6)) + 1);
        }
        size_t wanted = (linesWanted + 1) * m_bytesPerLine;
        if (wanted >= m_text.size() - start)
            return m_text.size();
        size_t end = start + wanted;
        while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
            ++end;
        return end;
    }

    // Whether the box shows this line as well: the first line always.
    bool fits(const LineExtent& line) const
    {
        if (m_lines.empty())
            return true;
        if (m_lines.size() >= m_lineLimit)
            return false;
        return !std::isfinite(m_maxHeight) || m_bottom + points(line.logical.height) <= m_maxHeight + 1e-4;
    }

    void place(const LineExtent& line, size_t pieceStart)
    {
        Line placed{line, pieceStart + static_cast<size_t>(line.line->start_index), m_bottom};
        int pieceTop = line.logical.y;
        placed.extent.logical.y = pangoUnits(m_bottom);
        placed.extent.baseline = placed.extent.logical.y + (line.baseline - pieceTop);
        m_lines.push_back(placed);
        m_bottom += points(line.logical.height);
    }

    const std::string& m_text;
    const TextStyle& m_style;
    double m_maxWidth;
    double m_maxHeight;
    bool m_widthLimited;
    double m_em;
    size_t m_lineLimit;
    size_t m_bytesPerLine;
    std::vector<Line> m_lines;
    double m_bottom = 0;
};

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
    std::string valid = validText(std::string(bounded));
    PieceLayout pieces(valid, style, maxWidth, maxHeight);
    bool cut = pieces.run(*result) || cutShort;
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
        result->ellipsizedLine = newLayout(shortened, style, -1);
        result->shapedBytes += shortened.size();
        LineExtent replacement = lineExtents(result->ellipsizedLine.get()).front();
        replacement.logical.x = pangoUnits(alignedX(style.alignment, available, points(replacement.logical.width)));
        replacement.logical.y += last.extent.logical.y;
        replacement.baseline += last.extent.logical.y;
        last.extent = replacement;
    }

    double left = 0;
    double right = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        const LineExtent& line = lines[index].extent;
        result->lines.push_back({line.line, points(line.logical.x), points(line.baseline), points(line.logical.y),
                                 points(line.logical.y + line.logical.height)});
        double lineLeft = points(line.logical.x);
        double lineRight = points(line.logical.x + line.logical.width);
        left = index == 0 ? lineLeft : std::min(left, lineLeft);
        right = index == 0 ? lineRight : std::max(right, lineRight);
    }
    const PangoRectangle& bottomLine = lines.back().extent.logical;
    result->metrics.size = {ceilPoints(right - left), ceilPoints(points(bottomLine.y + bottomLine.height))};
    result->metrics.lineCount = static_cast<long>(lines.size());
    result->metrics.truncated = cut;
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

const TextLayout& TextLayoutCache::layout(const std::string& text, const TextStyle& style, Size box)
{
    if (!m_valid || box != m_box || !(style == m_style) || text != m_text) {
        m_layout = TextLayout(text, style, box.width, box.height);
        m_text = text;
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

// Leak checking in sanitizer builds: fontconfig, under pango, keeps its caches
// in globals that it never frees, which is no leak of ours. Defined here, beside
// the only use of pango's font map, so every program that sets text has it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
#endif
