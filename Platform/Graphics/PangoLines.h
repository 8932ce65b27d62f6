#pragma once
#include <string_view>
#include <vector>
#include "Graphics/PangoText.h"

// The pango primitives under the text layout: one layout context for the
// thread, a layout of a piece of text in the style, and its lines' extents.
// Only the Graphics sources include this header.
namespace gfx {

// Pango units for a length in points, kept inside int (negative: 0).
int pangoUnits(double points);
double points(int units);

// `text` in the style's font, wrapped at word boundaries (between characters
// inside a word wider than the box) within `maxWidth`; 0 or less: no limit.
GObjectPtr<PangoLayout> newLayout(std::string_view text, const TextStyle& style, double maxWidth);

struct LineExtent {
    PangoLayoutLine* line;  // owned by the layout
    PangoRectangle logical; // in pango units, relative to the layout
    int baseline;
};

// Every line of `layout`, top to bottom.
std::vector<LineExtent> lineExtents(PangoLayout* layout);

} // namespace gfx
