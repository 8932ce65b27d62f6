#pragma once
#include <vector>
#include "Graphics/Geometry.h"

// The flow layout of a vertical collection view: each section starts on a new
// line below its header; its items follow left to right, at least the minimum
// spacing apart, and wrap to a new line when the next one does not fit. An
// item wider than the line is cut to the line's width.
namespace ui {

// Where the items of a line stand.
//   Leading    packed to the left with the minimum spacing.
//   Justified  as the phone's own flow layout sets chips: a line that wraps
//              spreads its spare room evenly between its items, so its first
//              and last items touch the section insets; the section's last
//              line, and a line of one item, stay packed to the left.
enum class FlowLineAlignment { Leading, Justified };

class CollectionViewFlowLayout {
public:
    FlowLineAlignment lineAlignment = FlowLineAlignment::Leading;
    gfx::Size itemSize{50, 50};
    double minimumInteritemSpacing = 10;
    double minimumLineSpacing = 10;
    gfx::EdgeInsets sectionInset;
    // Only the height counts; the header spans the whole width.
    gfx::Size headerReferenceSize;

    struct SectionSizes {
        double headerHeight = 0;
        std::vector<gfx::Size> itemSizes;
    };
    struct SectionFrames {
        gfx::Rect header;
        std::vector<gfx::Rect> items;
        double top = 0;
        double bottom = 0;
        // The tallest item, for finding the items in a stretch of the content.
        double tallestItem = 0;
    };
    struct Result {
        std::vector<SectionFrames> sections;
        double contentHeight = 0;
    };

    // Frames for a collection `width` points wide. Negative or non-finite
    // sizes count as 0.
    Result layout(double width, const std::vector<SectionSizes>& sections) const;

private:
    // Moves the items of the line that starts at `first` (the last ones of
    // `items`) apart until the last one ends at `lineEnd`.
    static void spreadLine(std::vector<gfx::Rect>& items, size_t first, double lineEnd);
};

} // namespace ui
