// The table's row heights: which rows are measured when, and the estimate the
// others hold, apart from the laying out of rows in TableView.cpp.
#include "UI/TableView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// What an unmeasured row counts as: the mean of the rows measured, or the
// table's row height; never nothing, so every estimated row takes room and
// comes into view in its turn.
double estimateFrom(double measuredTotal, long measuredCount, double rowHeight)
{
    // Example: three measured rows totalling 150 give 50. A total that is zero, negative, infinite
    // or NaN falls through to the row height.
    if (measuredCount > 0 && measuredTotal > 0 && std::isfinite(measuredTotal))
        return measuredTotal / static_cast<double>(measuredCount);
    // A row height that is not positive and finite gives 44.
    return rowHeight > 0 && std::isfinite(rowHeight) ? rowHeight : 44;
}

} // namespace

// Asks the data source for counts, and the delegate for header and footer heights and for the
// heights of the first kRowsMeasuredAtOnce rows of each section. Later rows get the estimate, and
// estimatedFrom records where the estimates start. With no data source the table has no sections.
void TableView::rebuildGeometry()
{
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock();
    std::vector<TableGeometry::Section> sections;
    // Negative counts from the data source count as zero.
    long sectionCount = dataSource ? std::max(0L, dataSource->numberOfSectionsInTableView(*this)) : 0;
    sections.resize(static_cast<size_t>(sectionCount));
    double measuredTotal = 0;
    long measuredCount = 0;
    for (long section = 0; section < sectionCount; ++section) {
        TableGeometry::Section& sizes = sections[static_cast<size_t>(section)];
        long rows = std::max(0L, dataSource->numberOfRowsInSection(*this, section));
        sizes.headerHeight = delegate ? delegate->heightForHeaderInSection(*this, section) : m_sectionHeaderHeight;
        sizes.footerHeight = delegate ? delegate->heightForFooterInSection(*this, section) : m_sectionFooterHeight;
        sizes.rowHeights.resize(static_cast<size_t>(rows));
        const long measured = std::min(rows, kRowsMeasuredAtOnce);
        for (long row = 0; row < measured; ++row) {
            double height = heightOfRow(delegate.get(), IndexPath::forRow(row, section));
            sizes.rowHeights[static_cast<size_t>(row)] = height;
            if (std::isfinite(height) && height > 0)
                measuredTotal += height;
            ++measuredCount;
        }
        if (measured < rows) {
            // The mean covers the rows measured so far, in this section and in the ones before it.
            m_estimatedRowHeight = estimateFrom(measuredTotal, measuredCount, m_rowHeight);
            std::fill(sizes.rowHeights.begin() + measured, sizes.rowHeights.end(), m_estimatedRowHeight);
            sizes.estimatedFrom = static_cast<size_t>(measured);
        }
    }
    // Table header and footer heights are read from their current frames.
    double headerHeight = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    double footerHeight = m_tableFooterView ? m_tableFooterView->frame().height() : 0;
    m_geometry.rebuild(headerHeight, sections, footerHeight);
    setContentSize({bounds().width(), m_geometry.contentHeight()});
}

double TableView::heightOfRow(TableViewDelegate* delegate, const IndexPath& indexPath)
{
    // Without a delegate every row has the table's rowHeight.
    return delegate ? delegate->heightForRowAtIndexPath(*this, indexPath) : m_rowHeight;
}

// Rows below kRowsMeasuredAtOnce, by their index in the section, are measured; the others get the
// estimate. estimatedFrom is the index in the result where the estimates begin, or SIZE_MAX when
// there are none.
std::vector<double> TableView::heightsOfAppendedRows(long section, const std::vector<long>& rows,
                                                     size_t& estimatedFrom)
{
    std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock();
    std::vector<double> heights;
    heights.reserve(rows.size());
    estimatedFrom = SIZE_MAX;
    for (long row : rows) {
        if (row < kRowsMeasuredAtOnce) {
            heights.push_back(heightOfRow(delegate.get(), IndexPath::forRow(row, section)));
            continue;
        }
        if (estimatedFrom == SIZE_MAX) {
            estimatedFrom = heights.size();
            // The test also catches an estimate that no rebuild has set yet, or one that is NaN.
            if (!(m_estimatedRowHeight > 0))
                m_estimatedRowHeight = estimateFrom(0, 0, m_rowHeight);
        }
        heights.push_back(m_estimatedRowHeight);
    }
    return heights;
}

// Measures the estimated rows between top and bottom, at most kMostRowsMeasuredPerLayout per call
// over at most kMostMeasuringPasses passes. Returns whether any row got a real height.
bool TableView::measureRowsBetween(double top, double bottom)
{
    std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock();
    size_t measuredInAll = 0;
    // A measured row may be shorter than its estimate and bring more rows in.
    for (int pass = 0; pass < kMostMeasuringPasses; ++pass) {
        std::vector<std::pair<IndexPath, double>> measured;
        for (const IndexPath& indexPath : m_geometry.rowsBetween(top, bottom)) {
            // The cap was reached in the middle of a pass; the rows already gathered are still
            // stored.
            if (measuredInAll + measured.size() == kMostRowsMeasuredPerLayout)
                break;
            // Rows that are already measured are skipped, so a later pass asks only for rows that
            // the previous pass brought into range.
            if (m_geometry.isEstimated(indexPath))
                measured.emplace_back(indexPath, heightOfRow(delegate.get(), indexPath));
        }
        if (measured.empty())
            break;
        measuredInAll += measured.size();
        // New heights move the rows below, so the next pass asks rowsBetween again.
        m_geometry.setMeasuredHeights(measured);
    }
    // Rows still estimated in view wait for the next layout.
    if (measuredInAll == kMostRowsMeasuredPerLayout)
        setNeedsLayout();
    return measuredInAll > 0;
}

} // namespace ui
