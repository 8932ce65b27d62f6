#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>
#include "UI/IndexPath.h"

// Where a table's header view, section headers, rows, section footers and
// footer view lie from top to bottom, in content coordinates. The heights are
// kept as running sums, so finding the rows in a stretch of the content is a
// binary search, whatever the row count. A row's height may be an estimate
// until it is measured; measuring moves what lies below it.
namespace ui {

class TableGeometry {
public:
    struct Section {
        double headerHeight = 0;
        std::vector<double> rowHeights;
        double footerHeight = 0;
        // Rows from this one on hold an estimated height.
        size_t estimatedFrom = SIZE_MAX;
    };
    struct Span {
        double top = 0;
        double height = 0;
        double bottom() const { return top + height; }
    };

    // Negative or non-finite heights count as 0.
    void rebuild(double tableHeaderHeight, const std::vector<Section>& sections, double tableFooterHeight);
    // Adds rows of these heights at the end of `section` and moves what lies
    // below down; the rows already placed keep their heights. The cost is in
    // the rows added and the sections below, not in the rows above. Rows from
    // `estimatedFrom` (an index into rowHeights) on hold estimates.
    void appendRows(long section, const std::vector<double>& rowHeights, size_t estimatedFrom = SIZE_MAX);
    // Gives rows their measured heights, in place of estimates, and moves what
    // lies below them. The cost is in the rows below the first one given.
    void setMeasuredHeights(const std::vector<std::pair<IndexPath, double>>& rows);

    long numberOfSections() const { return static_cast<long>(m_sections.size()); }
    long numberOfRows(long section) const;
    bool contains(const IndexPath& indexPath) const;
    // Whether the row holds an estimated height (false for no such row).
    bool isEstimated(const IndexPath& indexPath) const;
    double contentHeight() const { return m_contentHeight; }
    double tableFooterTop() const { return m_tableFooterTop; }

    // Spans of things that exist; an empty span otherwise.
    Span row(const IndexPath& indexPath) const;
    Span sectionHeader(long section) const;
    Span sectionFooter(long section) const;

    // The rows, and the sections, that overlap [top, bottom), in order.
    std::vector<IndexPath> rowsBetween(double top, double bottom) const;
    std::vector<long> sectionsBetween(double top, double bottom) const;
    std::optional<IndexPath> rowAt(double y) const;

private:
    // Moves everything from `section`'s footer down by `distance`.
    void shiftBelow(size_t section, double distance);

    struct Placed {
        double top = 0;          // the section header's top
        double headerHeight = 0;
        std::vector<double> rowTops; // one more than the rows: the last is the rows' end
        std::vector<bool> estimated; // one per row
        double footerHeight = 0;
        double bottom() const { return rowTops.back() + footerHeight; }
    };

    std::vector<Placed> m_sections;
    double m_contentHeight = 0;
    double m_tableFooterTop = 0;
};

} // namespace ui
