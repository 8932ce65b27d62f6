/*
 * Lays out a table top to bottom as running sums of heights. rebuild places every section from
 * scratch. appendRows and setMeasuredHeights change one section's row tops, then shiftBelow moves
 * every later section and the table footer by the change. The queries turn offsets back into rows
 * and sections by binary search. Each Placed section keeps rowTops with one entry per row plus the
 * rows' end, so a row's height is the difference of two neighbours and the section footer starts
 * at the last entry. Every height passes through sane before it is summed.
 */
#include "UI/TableGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ui {

namespace {

// NaN, infinities, negatives and zero all become 0, so one bad height can't spoil the sums that
// every later top depends on; 25 stays 25, -3 becomes 0.
double sane(double height)
{
    return std::isfinite(height) && height > 0 ? height : 0;
}

} // namespace

void TableGeometry::rebuild(double tableHeaderHeight, const std::vector<Section>& sections, double tableFooterHeight)
{
    m_sections.clear();
    m_sections.reserve(sections.size());
    // y is the running top: the header view's height first, then each section's header, rows and
    // footer are added in order.
    double y = sane(tableHeaderHeight);
    for (const Section& section : sections) {
        Placed placed;
        placed.top = y;
        placed.headerHeight = sane(section.headerHeight);
        y += placed.headerHeight;
        placed.rowTops.reserve(section.rowHeights.size() + 1);
        for (double height : section.rowHeights) {
            placed.rowTops.push_back(y);
            y += sane(height);
        }
        // The extra entry is where the rows end, so a section with no rows still has one entry and
        // numberOfRows gives 0 for it.
        placed.rowTops.push_back(y);
        placed.estimated.assign(section.rowHeights.size(), false);
        // With the default SIZE_MAX this loop never runs and no row is marked as estimated.
        for (size_t row = section.estimatedFrom; row < section.rowHeights.size(); ++row)
            placed.estimated[row] = true;
        placed.footerHeight = sane(section.footerHeight);
        y += placed.footerHeight;
        m_sections.push_back(std::move(placed));
    }
    m_tableFooterTop = y;
    m_contentHeight = y + sane(tableFooterHeight);
}

void TableGeometry::appendRows(long section, const std::vector<double>& rowHeights, size_t estimatedFrom)
{
    if (section < 0 || section >= numberOfSections() || rowHeights.empty())
        return;
    Placed& placed = m_sections[static_cast<size_t>(section)];
    std::vector<double>& tops = placed.rowTops;
    // The old end of the rows becomes the first new row's top; each value pushed below is the end
    // of the row just added.
    const double start = tops.back();
    double y = start;
    tops.reserve(tops.size() + rowHeights.size());
    for (size_t index = 0; index < rowHeights.size(); ++index) {
        y += sane(rowHeights[index]);
        tops.push_back(y);
        placed.estimated.push_back(index >= estimatedFrom);
    }
    // This section's footer starts at rowTops.back(), so it follows by itself; only the sections
    // below and the table footer need moving.
    shiftBelow(static_cast<size_t>(section), y - start);
}

void TableGeometry::setMeasuredHeights(const std::vector<std::pair<IndexPath, double>>& rows)
{
    // Grouped by section and sorted by row, so each section is walked once from its first measured
    // row; index paths outside the table are dropped.
    std::map<size_t, std::map<size_t, double>> measuredBySection;
    for (const auto& [indexPath, height] : rows) {
        if (contains(indexPath))
            measuredBySection[static_cast<size_t>(indexPath.section)][static_cast<size_t>(indexPath.row)] = sane(height);
    }
    for (const auto& [section, measured] : measuredBySection) {
        Placed& placed = m_sections[section];
        std::vector<double>& tops = placed.rowTops;
        const double oldEnd = tops.back();
        // Rows from the first measured one on are placed again; tops[row + 1]
        // still holds its old value when row is placed.
        double oldTop = tops[measured.begin()->first];
        // Rows of 40 from 0 (tops 0, 40, 80, 120) with row 1 measured at 60: row 1 now ends at 40
        // + 60 = 100, row 2 keeps its old height 120 - 80 = 40 and ends at 140, and the sections
        // below move by 140 - 120 = 20.
        for (size_t row = measured.begin()->first; row + 1 < tops.size(); ++row) {
            const double oldNext = tops[row + 1];
            auto found = measured.find(row);
            const double height = found != measured.end() ? found->second : oldNext - oldTop;
            if (found != measured.end())
                placed.estimated[row] = false;
            tops[row + 1] = tops[row] + height;
            oldTop = oldNext;
        }
        shiftBelow(section, tops.back() - oldEnd);
    }
}

void TableGeometry::shiftBelow(size_t section, double distance)
{
    // Only an exact zero skips the loop over the sections below.
    if (distance == 0)
        return;
    for (size_t below = section + 1; below < m_sections.size(); ++below) {
        m_sections[below].top += distance;
        for (double& top : m_sections[below].rowTops)
            top += distance;
    }
    m_tableFooterTop += distance;
    m_contentHeight += distance;
}

long TableGeometry::numberOfRows(long section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    // Minus the end entry; a section out of range gives 0.
    return static_cast<long>(m_sections[static_cast<size_t>(section)].rowTops.size()) - 1;
}

bool TableGeometry::contains(const IndexPath& indexPath) const
{
    return indexPath.row >= 0 && indexPath.row < numberOfRows(indexPath.section);
}

bool TableGeometry::isEstimated(const IndexPath& indexPath) const
{
    return contains(indexPath)
        && m_sections[static_cast<size_t>(indexPath.section)].estimated[static_cast<size_t>(indexPath.row)];
}

TableGeometry::Span TableGeometry::row(const IndexPath& indexPath) const
{
    if (!contains(indexPath))
        return {};
    const Placed& section = m_sections[static_cast<size_t>(indexPath.section)];
    size_t row = static_cast<size_t>(indexPath.row);
    return {section.rowTops[row], section.rowTops[row + 1] - section.rowTops[row]};
}

TableGeometry::Span TableGeometry::sectionHeader(long section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Placed& placed = m_sections[static_cast<size_t>(section)];
    return {placed.top, placed.headerHeight};
}

TableGeometry::Span TableGeometry::sectionFooter(long section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Placed& placed = m_sections[static_cast<size_t>(section)];
    return {placed.rowTops.back(), placed.footerHeight};
}

std::vector<long> TableGeometry::sectionsBetween(double top, double bottom) const
{
    std::vector<long> found;
    // The first section whose bottom lies below `top`.
    auto first = std::partition_point(m_sections.begin(), m_sections.end(),
                                      [top](const Placed& section) { return section.bottom() <= top; });
    // partition_point needs the sections' bottoms to rise with their index, which the
    // top-to-bottom layout keeps; the loop stops at the first section that starts at or below
    // bottom.
    for (auto it = first; it != m_sections.end() && it->top < bottom; ++it)
        found.push_back(static_cast<long>(it - m_sections.begin()));
    return found;
}

std::vector<IndexPath> TableGeometry::rowsBetween(double top, double bottom) const
{
    std::vector<IndexPath> found;
    for (long sectionIndex : sectionsBetween(top, bottom)) {
        const std::vector<double>& tops = m_sections[static_cast<size_t>(sectionIndex)].rowTops;
        // Rows are [tops[i], tops[i + 1]); the first one ending below `top`, skipping empty ones.
        auto end = std::upper_bound(tops.begin() + 1, tops.end(), top);
        // it points at a row's end and it - 1 at its top; a row whose top is at or past bottom
        // ends the loop, and zero-height rows are never reported.
        for (auto it = end; it != tops.end() && *(it - 1) < bottom; ++it) {
            if (*it > *(it - 1))
                found.push_back(IndexPath::forRow(static_cast<long>(it - tops.begin()) - 1, sectionIndex));
        }
    }
    return found;
}

std::optional<IndexPath> TableGeometry::rowAt(double y) const
{
    // A tiny range finds the row whose span holds y; y on a boundary gives the row below it, and y
    // in a header or footer gap gives nullopt.
    std::vector<IndexPath> rows = rowsBetween(y, y + 1e-9);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

} // namespace ui
