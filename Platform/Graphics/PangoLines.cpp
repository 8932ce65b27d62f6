#include "Graphics/PangoLines.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace gfx {

namespace {

constexpr const char* kFontFamily = "Noto Sans CJK SC";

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

int pangoUnits(double points)
{
    double units = std::clamp(points * PANGO_SCALE, 0.0, static_cast<double>(INT_MAX));
    return static_cast<int>(units);
}

double points(int units)
{
    return static_cast<double>(units) / PANGO_SCALE;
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
