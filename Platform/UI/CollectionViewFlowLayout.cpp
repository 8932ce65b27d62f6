/*
 * Computes frames for a vertical flow layout in one pass over sections and items. It keeps a pen
 * position (x, y) and the height of the current line. Sections stack downward: a full-width
 * header, the top inset, lines of items that wrap before the right inset, then the bottom inset.
 * In Justified mode each line that wraps is handed to spreadLine as soon as the next line starts.
 * The last line of a section reaches no wrap, so it is never spread.
 */
#include "UI/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Rounding in sums of fractional widths must not push the last item of a full line to the next.
constexpr double kTolerance = 1e-6;

double sane(double length)
{
    // NaN, infinities, zero and negatives all become 0, so one bad size cannot poison the running
    // sums below.
    return std::isfinite(length) && length > 0 ? length : 0;
}

} // namespace

CollectionViewFlowLayout::Result CollectionViewFlowLayout::layout(double width,
                                                                  const std::vector<SectionSizes>& sections) const
{
    Result result;
    const double left = sane(sectionInset.left);
    // The room between the side insets, kept at 0 or more. Width 320 with insets 16 and 16 gives
    // 288. If the insets are wider than the collection, every item is cut to 0 wide.
    const double lineWidth = std::max(0.0, sane(width) - left - sane(sectionInset.right));
    const double interitem = sane(minimumInteritemSpacing);
    const double lineSpacing = sane(minimumLineSpacing);
    double y = 0;
    for (const SectionSizes& section : sections) {
        SectionFrames frames;
        frames.top = y;
        double headerHeight = sane(section.headerHeight);
        // The header ignores the side insets and spans the whole width at the section's top.
        frames.header = {0, y, sane(width), headerHeight};
        y += headerHeight + sane(sectionInset.top);
        double x = left;
        double lineHeight = 0;
        size_t lineStart = 0;
        frames.items.reserve(section.itemSizes.size());
        for (const gfx::Size& size : section.itemSizes) {
            double itemWidth = std::min(sane(size.width), lineWidth);
            double itemHeight = sane(size.height);
            // A line wraps only if it already holds an item (x > left), so the first item of a
            // line always stays even when it fills the line. With left 16, lineWidth 288 and
            // spacing 10, a 139-wide item at x 165 ends at exactly 304 and stays; the next one
            // would start at 314 and wrap.
            if (x > left && x + itemWidth > left + lineWidth + kTolerance) {
                if (lineAlignment == FlowLineAlignment::Justified)
                    spreadLine(frames.items, lineStart, left + lineWidth);
                // Marks where the new line's items begin in frames.items, for the next spreadLine
                // call.
                lineStart = frames.items.size();
                y += lineHeight + lineSpacing;
                x = left;
                lineHeight = 0;
            }
            frames.items.push_back({x, y, itemWidth, itemHeight});
            // x runs one spacing past the last item; that is only ever compared in the wrap test.
            x += itemWidth + interitem;
            lineHeight = std::max(lineHeight, itemHeight);
            frames.tallestItem = std::max(frames.tallestItem, itemHeight);
        }
        // Closes the last line. A section with no items adds only its header and its insets.
        y += lineHeight + sane(sectionInset.bottom);
        frames.bottom = y;
        result.sections.push_back(std::move(frames));
    }
    result.contentHeight = y;
    return result;
}

// Shares the gap between the last item and lineEnd equally among the line's gaps: the item at
// position k moves right by k shares. Three items with the last ending at 280 and lineEnd 304 give
// 24 spare and a share of 12, so the items move 0, 12 and 24. A single item, or a line with no
// spare room, stays as it is.
void CollectionViewFlowLayout::spreadLine(std::vector<gfx::Rect>& items, size_t first, double lineEnd)
{
    const size_t count = items.size() - first;
    if (count < 2)
        return;
    const double spare = lineEnd - items.back().maxX();
    if (spare <= 0)
        return;
    const double extra = spare / static_cast<double>(count - 1);
    for (size_t index = 1; index < count; ++index) {
        gfx::Rect& item = items[first + index];
        item = item.offsetBy(extra * static_cast<double>(index), 0);
    }
}

} // namespace ui
