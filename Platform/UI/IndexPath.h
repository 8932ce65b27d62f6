#pragma once
#include <compare>

// A row (tables) or an item (collection views) within a section.
namespace ui {

struct IndexPath {
    long section = 0;
    long row = 0;

    static constexpr IndexPath forRow(long row, long section) { return {section, row}; }
    static constexpr IndexPath forItem(long item, long section) { return {section, item}; }
    // Collection views call the row an item.
    constexpr long item() const { return row; }

    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace ui
