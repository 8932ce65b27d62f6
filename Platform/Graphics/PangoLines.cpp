#include "Graphics/PangoLines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include "Graphics/FontPreparation.h"

namespace gfx {

namespace {

constexpr const char* kFontFamily = "Noto Sans CJK SC";

// The thread's layout context, made on first use (on the fonts set up for
// the thread ahead of need, when it asked for them: FontPreparation.h).
GObjectPtr<PangoContext>& threadContext()
{
    thread_local GObjectPtr<PangoContext> context;
    return context;
}

// One per thread, as pango contexts are not shared between threads. It draws
// on the thread's default font map, the one the SVG renderer lays its text
// out with too, so the fonts a thread loads for one serve the other.
PangoContext* layoutContext()
{
    GObjectPtr<PangoContext>& context = threadContext();
    if (!context)
        adoptPreparedFonts();
    if (!context) {
        context.reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
        configureLayoutContext(context.get());
    }
    return context.get();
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

} // namespace

void configureLayoutContext(PangoContext* context)
{
    // Independent of any display: 72 dpi so one font point is one user unit,
    // no hinting and unrounded glyph positions so a layout scales exactly
    // when drawn at scale 2.
    pango_cairo_context_set_resolution(context, 72);
    CairoFontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options.get());
    pango_context_set_round_glyph_positions(context, FALSE);
    // Han characters take their simplified-Chinese forms.
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
}

void useFontMapOnThisThread(PangoFontMap* fontMap)
{
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(fontMap));
    GObjectPtr<PangoContext>& context = threadContext();
    context.reset(pango_font_map_create_context(fontMap));
    configureLayoutContext(context.get());
}

int pangoUnits(double points)
{
    double units = std::clamp(points * PANGO_SCALE, 0.0, static_cast<double>(INT_MAX));
    return static_cast<int>(units);
}

double points(int units)
{
    return static_cast<double>(units) / PANGO_SCALE;
}

GObjectPtr<PangoLayout> newLayout(std::string_view text, const TextStyle& style, double maxWidth, bool startsParagraph,
                                  PangoContext* context)
{
    GObjectPtr<PangoLayout> layout(pango_layout_new(context ? context : layoutContext()));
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
    const ParagraphStyle& paragraph = style.paragraph;
    pango_layout_set_justify(layout.get(), paragraph.justified && widthLimited);
    if (startsParagraph && std::isfinite(paragraph.firstLineHeadIndent))
        pango_layout_set_indent(layout.get(), pangoUnits(paragraph.firstLineHeadIndent));
    return layout;
}

bool startsParagraph(std::string_view text, size_t offset)
{
    return offset == 0 || (offset <= text.size() && (text[offset - 1] == '\n' || text[offset - 1] == '\r'));
}

LineExtent placedLine(const LineExtent& line, int top, const ParagraphStyle& paragraph)
{
    auto usable = [](double value) { return std::isfinite(value) && value > 0; };
    double natural = points(line.logical.height);
    double height = usable(paragraph.lineHeightMultiple) ? natural * paragraph.lineHeightMultiple : natural;
    if (usable(paragraph.minimumLineHeight))
        height = std::max(height, paragraph.minimumLineHeight);
    if (usable(paragraph.maximumLineHeight))
        height = std::min(height, paragraph.maximumLineHeight);
    LineExtent placed = line;
    placed.logical.y = top;
    placed.logical.height = pangoUnits(height);
    placed.baseline = top + (placed.logical.height - line.logical.height) + (line.baseline - line.logical.y);
    return placed;
}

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

namespace {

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

guint16 pangoColorComponent(uint8_t component)
{
    return static_cast<guint16>(component * 257);
}

} // namespace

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
