#pragma once
#include <string>
#include <vector>
#include <pango/pangocairo.h>
#include "Graphics/Handles.h"
#include "Graphics/TextLayout.h"

// The single text layout behind gfx::measure() and Canvas::drawText(): both
// build their lines here, so a measured size is the drawn size.
namespace gfx {

using PangoLayoutIterPtr = std::unique_ptr<PangoLayoutIter, HandleDeleter<pango_layout_iter_free>>;
using PangoAttrListPtr = std::unique_ptr<PangoAttrList, HandleDeleter<pango_attr_list_unref>>;
using PangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, HandleDeleter<pango_font_description_free>>;

// One shown line, positioned relative to the layout's top-left corner (points).
struct PlacedLine {
    PangoLayoutLine* line = nullptr; // owned by one of LaidOutText's layouts
    double x = 0;
    double baseline = 0;
    double top = 0;
    double bottom = 0;
    size_t start = 0; // the byte offset of its first character in the laid-out text
};

struct LaidOutText {
    // The pieces of text that were shaped, each starting at a shown line;
    // they own the shown lines.
    std::vector<GObjectPtr<PangoLayout>> pieces;
    // With tail truncation, the last shown line rebuilt with its ellipsis.
    GObjectPtr<PangoLayout> ellipsizedLine;
    std::vector<PlacedLine> lines;
    TextMetrics metrics;
    size_t shapedBytes = 0;
};

std::shared_ptr<const LaidOutText> layOutText(const std::string& text, const TextStyle& style, double maxWidth,
                                              double maxHeight);

// Draws the lines with the layout's top-left corner at (x, y) in the
// context's user space (points), in the context's current source. Lines
// outside the clip are skipped (a long text in a scroll view).
void showLaidOutText(cairo_t* cr, const LaidOutText& text, double x, double y);

} // namespace gfx
