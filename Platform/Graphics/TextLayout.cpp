#include "Graphics/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include "Graphics/PangoText.h"

namespace gfx {

namespace {

constexpr const char* kFontFamily = "Noto Sans CJK SC";
constexpr const char* kEllipsis = "\u2026";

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

// How many leading lines are shown under the line limit and the height: at
// least the first, so text in a too-short box still shows (clipped by its view).
size_t shownLineCount(const std::vector<LineExtent>& lines, long numberOfLines, double maxHeight)
{
    size_t shown = 1;
    while (shown < lines.size()) {
        const PangoRectangle& next = lines[shown].logical;
        bool overLineLimit = numberOfLines > 0 && static_cast<long>(shown) >= numberOfLines;
        bool overHeight = std::isfinite(maxHeight) && points(next.y + next.height) > maxHeight + 1e-4;
        if (overLineLimit || overHeight)
            break;
        ++shown;
    }
    return shown;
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

// A colour span as byte offsets into the laid-out text.
struct ByteSpan {
    size_t begin = 0;
    size_t end = 0;
    Color color;
};

// The byte offset where UTF-16 unit `units` falls in `text`: the start of the
// character holding that unit (roundUp: the end of it), or the text's end.
size_t byteOffsetOfUnit(std::string_view text, long units, bool roundUp)
{
    long counted = 0;
    size_t offset = 0;
    while (offset < text.size() && counted < units) {
        const char* character = text.data() + offset;
        size_t next = std::min(text.size(), static_cast<size_t>(g_utf8_next_char(character) - text.data()));
        long width = g_utf8_get_char(character) >= 0x10000 ? 2 : 1;
        // The unit lies inside a surrogate pair: the pair stays whole.
        if (counted + width > units)
            return roundUp ? next : offset;
        counted += width;
        offset = next;
    }
    return offset;
}

std::vector<ByteSpan> byteSpans(std::string_view text, const std::vector<ColorSpan>& spans)
{
    std::vector<ByteSpan> result;
    for (const ColorSpan& span : spans) {
        if (span.length <= 0 || span.start < 0)
            continue;
        // Added in long arithmetic clamped first, so a huge span cannot overflow.
        long endUnit = span.start > LONG_MAX - span.length ? LONG_MAX : span.start + span.length;
        ByteSpan bytes{byteOffsetOfUnit(text, span.start, false), byteOffsetOfUnit(text, endUnit, true), span.color};
        if (bytes.begin < bytes.end)
            result.push_back(bytes);
    }
    return result;
}

guint16 pangoColorComponent(uint8_t component)
{
    return static_cast<guint16>(component * 257);
}

// Gives `layout`, whose text starts at byte `shift` of the text the spans
// count in and is `length` bytes long, the spans' colours.
void applyColorSpans(PangoLayout* layout, const std::vector<ByteSpan>& spans, size_t shift, size_t length)
{
    if (spans.empty())
        return;
    std::unique_ptr<PangoAttrList, HandleDeleter<pango_attr_list_unref>> attributes(pango_attr_list_new());
    for (const ByteSpan& span : spans) {
        if (span.end <= shift || span.begin >= shift + length)
            continue;
        auto begin = static_cast<guint>(span.begin > shift ? span.begin - shift : 0);
        auto end = static_cast<guint>(std::min(span.end - shift, length));
        PangoAttribute* color = pango_attr_foreground_new(pangoColorComponent(span.color.r),
                                                           pangoColorComponent(span.color.g),
                                                           pangoColorComponent(span.color.b));
        PangoAttribute* alpha = pango_attr_foreground_alpha_new(pangoColorComponent(span.color.a));
        for (PangoAttribute* attribute : {color, alpha}) {
            attribute->start_index = begin;
            attribute->end_index = end;
            pango_attr_list_insert(attributes.get(), attribute);
        }
    }
    pango_layout_set_attributes(layout, attributes.get());
}

// A line wrapped inside its paragraph continues with the rest of that
// paragraph; a line ending its paragraph is kept whole when it can be.
std::string_view textAfterCut(const std::string& text, const PangoLayoutLine& line)
{
    auto start = static_cast<size_t>(line.start_index);
    int delimiter = 0;
    int nextParagraph = 0;
    pango_find_paragraph_boundary(text.data() + start, static_cast<int>(text.size() - start), &delimiter,
                                  &nextParagraph);
    return std::string_view(text).substr(start, static_cast<size_t>(delimiter));
}

} // namespace

LaidOutText layOutText(const std::string& text, const TextStyle& style, double maxWidth, double maxHeight)
{
    LaidOutText result;
    if (text.empty())
        return result;
    std::string valid = validText(text);
    result.layout = newLayout(valid, style, maxWidth);
    const std::vector<ByteSpan> colorSpans = byteSpans(valid, style.colorSpans);
    applyColorSpans(result.layout.get(), colorSpans, 0, valid.size());
    std::vector<LineExtent> lines = lineExtents(result.layout.get());
    size_t shown = shownLineCount(lines, style.numberOfLines, maxHeight);
    bool cut = shown < lines.size();
    if (cut && style.lineBreak == LineBreak::TailTruncation) {
        int textWidth = 0;
        pango_layout_get_size(result.layout.get(), &textWidth, nullptr);
        bool widthLimited = std::isfinite(maxWidth) && maxWidth > 0;
        double available = widthLimited ? maxWidth : points(textWidth);
        LineExtent& last = lines[shown - 1];
        std::string shortened = ellipsizedText(textAfterCut(valid, *last.line), style, available);
        result.ellipsizedLine = newLayout(shortened, style, -1);
        applyColorSpans(result.ellipsizedLine.get(), colorSpans, static_cast<size_t>(last.line->start_index),
                        shortened.size());
        LineExtent replacement = lineExtents(result.ellipsizedLine.get()).front();
        replacement.logical.x = pangoUnits(alignedX(style.alignment, available, points(replacement.logical.width)));
        replacement.logical.y += last.logical.y;
        replacement.baseline += last.logical.y;
        last = replacement;
    }

    double left = 0;
    double right = 0;
    for (size_t index = 0; index < shown; ++index) {
        const LineExtent& line = lines[index];
        result.lines.push_back({line.line, points(line.logical.x), points(line.baseline)});
        double lineLeft = points(line.logical.x);
        double lineRight = points(line.logical.x + line.logical.width);
        left = index == 0 ? lineLeft : std::min(left, lineLeft);
        right = index == 0 ? lineRight : std::max(right, lineRight);
    }
    const PangoRectangle& bottomLine = lines[shown - 1].logical;
    result.metrics.size = {ceilPoints(right - left), ceilPoints(points(bottomLine.y + bottomLine.height))};
    result.metrics.lineCount = static_cast<long>(shown);
    result.metrics.truncated = cut;
    return result;
}

void showLaidOutText(cairo_t* cr, const LaidOutText& text, double x, double y)
{
    for (const PlacedLine& line : text.lines) {
        cairo_move_to(cr, x + line.x, y + line.baseline);
        pango_cairo_show_layout_line(cr, line.line);
    }
}

TextMetrics measure(const std::string& text, const TextStyle& style, double maxWidth, double maxHeight)
{
    return layOutText(text, style, maxWidth, maxHeight).metrics;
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
