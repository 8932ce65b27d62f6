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

// Sets up a layout context as every thread's is: what a layout measures is
// what it draws at any scale.
void configureLayoutContext(PangoContext* context);
// Makes `fontMap` the calling thread's default font map (the SVG renderer's
// too) and gives the thread a new layout context on it. The map must be used
// by no other thread from then on.
void useFontMapOnThisThread(PangoFontMap* fontMap);

// `text` in the style's font, wrapped at word boundaries (between characters
// inside a word wider than the box) within `maxWidth`; 0 or less: no limit.
// Its first line takes the paragraph style's indent only when `startsParagraph`
// (a piece cut from the middle of a paragraph does not). On the thread's
// layout context unless given another.
GObjectPtr<PangoLayout> newLayout(std::string_view text, const TextStyle& style, double maxWidth,
                                  bool startsParagraph = true, PangoContext* context = nullptr);

struct LineExtent {
    PangoLayoutLine* line;  // owned by the layout
    PangoRectangle logical; // in pango units, relative to the layout
    int baseline;
};

// Every line of `layout`, top to bottom.
std::vector<LineExtent> lineExtents(PangoLayout* layout);

// Whether the text from byte `offset` of `text` begins a paragraph.
bool startsParagraph(std::string_view text, size_t offset);

// `line` moved to start at `top` (pango units) with the paragraph style's line
// height: the height it gains or loses is taken above its text.
LineExtent placedLine(const LineExtent& line, int top, const ParagraphStyle& paragraph);

// A colour span as byte offsets into the laid-out text.
struct ByteSpan {
    size_t begin = 0;
    size_t end = 0;
    Color color;
};

// The style's colour spans (counted in UTF-16 units) as byte ranges of `text`.
std::vector<ByteSpan> byteSpans(std::string_view text, const std::vector<ColorSpan>& spans);

// Gives `layout`, whose text starts at byte `shift` of the text the spans
// count in and is `length` bytes long, the spans' colours.
void applyColorSpans(PangoLayout* layout, const std::vector<ByteSpan>& spans, size_t shift, size_t length);

} // namespace gfx
