// The table's changes of rows: deletes, inserts, and the user's selection and
// swipe-to-delete, apart from the laying out of rows in TableView.cpp.
#include "UI/TableView.h"

#include <algorithm>
#include <map>
#include <set>
#include "Foundation/Log.h"
#include "Foundation/Memory.h"

namespace ui {

namespace {

// Whether the rows follow one another, one row apart, in a single section.
bool isRunOfRows(const std::vector<IndexPath>& indexPaths)
{
    // Example: rows 5, 6, 7 of one section form a run. Rows 5, 7 do not, and neither do duplicates
    // or rows from two sections.
    for (size_t index = 1; index < indexPaths.size(); ++index) {
        if (indexPaths[index].section != indexPaths[0].section
            || indexPaths[index].row != indexPaths[0].row + static_cast<long>(index))
            return false;
    }
    // An empty list is not a run.
    return !indexPaths.empty();
}

} // namespace

// Deletes rows in place when the data source already agrees. Cells of surviving rows stay and move
// up, cells of deleted rows are recycled, the selection shifts, and then all heights are asked for
// again. Any mismatch leads to reloadData instead.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    // Any delete button showing is hidden first, because row indexes are about to change.
    cancelDeletion();
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    // The set drops duplicates, so duplicated input also fails the size check and reloads.
    std::set<IndexPath> deleted;
    for (const IndexPath& indexPath : indexPaths) {
        if (m_geometry.contains(indexPath))
            deleted.insert(indexPath);
    }
    if (deleted.size() != indexPaths.size())
        fnd::log("TableView: deleteRows was given rows that are not in the table; reloading");
    bool consistent = !m_needsReload && dataSource
        && dataSource->numberOfSectionsInTableView(*this) == m_geometry.numberOfSections()
        && deleted.size() == indexPaths.size();
    // Example: a section of 10 rows that loses 2 must now report 8.
    for (long section = 0; consistent && section < m_geometry.numberOfSections(); ++section) {
        long removed = std::count_if(deleted.begin(), deleted.end(),
                                     [section](const IndexPath& path) { return path.section == section; });
        long expected = m_geometry.numberOfRows(section) - removed;
        long now = dataSource->numberOfRowsInSection(*this, section);
        if (now != expected) {
            fnd::logf("TableView: after deleting rows, section %ld has %ld rows where %ld were expected; reloading",
                      section, now, expected);
            consistent = false;
        }
    }
    if (!consistent) {
        reloadData();
        return;
    }
    // Rows below a deleted one move up; their cells stay.
    auto shifted = [&deleted](const IndexPath& indexPath) {
        // Counts the deleted rows that sort before this one within its section. Row 5, with rows 1
        // and 3 deleted, becomes row 3.
        long before = std::count_if(deleted.begin(), deleted.lower_bound(indexPath),
                                    [&indexPath](const IndexPath& path) { return path.section == indexPath.section; });
        return IndexPath::forRow(indexPath.row - before, indexPath.section);
    };
    std::vector<ShownCell> kept;
    for (ShownCell& shown : m_shownCells) {
        // A deleted row's cell leaves the table and goes back to the reuse queue.
        if (deleted.count(shown.indexPath)) {
            shown.cell->removeFromSuperview();
            enqueue(std::move(shown.cell));
        } else {
            kept.push_back({shifted(shown.indexPath), std::move(shown.cell)});
        }
    }
    m_shownCells = std::move(kept);
    // If the selected row was deleted the selection is cleared; otherwise it follows its row.
    if (m_selectedRow)
        m_selectedRow = deleted.count(*m_selectedRow) ? std::nullopt : std::optional(shifted(*m_selectedRow));
    // Heights are asked for again: a removed row's height must not stay with the row that takes its place.
    rebuildGeometry();
    setNeedsLayout();
}

// Only inserts that land at the end of their sections take the quick path. A pending reload, an
// update in progress, or any other kind of insert reloads everything.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    cancelDeletion();
    if (m_needsReload || m_updating || !appendRows(indexPaths)) {
        reloadData();
        return;
    }
    setNeedsLayout();
}

// Returns true after adding the new rows' heights to the geometry. Returns false, with the
// geometry unchanged, when the counts disagree with the old counts plus the inserts, or when any
// row is not past its section's old end.
bool TableView::appendRows(const std::vector<IndexPath>& indexPaths)
{
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    if (!dataSource)
        return false;
    const long sections = m_geometry.numberOfSections();
    if (dataSource->numberOfSectionsInTableView(*this) != sections) {
        fnd::log("TableView: insertRows found another number of sections; reloading");
        return false;
    }
    std::map<long, std::vector<long>> rowsBySection;
    bool appendsOnly = true;
    // A run is already ascending and has no duplicates.
    if (isRunOfRows(indexPaths)) {
        // Rows in order in one section, as a chat's arrivals come: nothing to sort.
        std::vector<long>& rows = rowsBySection[indexPaths.front().section];
        rows.reserve(indexPaths.size());
        for (const IndexPath& indexPath : indexPaths)
            rows.push_back(indexPath.row);
    } else {
        const std::set<IndexPath> inserted(indexPaths.begin(), indexPaths.end());
        for (const IndexPath& indexPath : inserted)
            rowsBySection[indexPath.section].push_back(indexPath.row);
        // Duplicates shrink the set, and then the rows cannot simply be appended.
        appendsOnly = inserted.size() == indexPaths.size();
    }
    // Rows are ascending in each section, so front() is the smallest.
    for (const auto& [section, rows] : rowsBySection) {
        if (section < 0 || section >= sections || rows.front() < 0) {
            fnd::logf("TableView: insertRows was given row %ld of section %ld, which cannot be; reloading",
                      rows.front(), section);
            return false;
        }
    }
    // Sections with no inserts are checked as well, so a count change anywhere forces a reload.
    for (long section = 0; section < sections; ++section) {
        const long before = m_geometry.numberOfRows(section);
        auto added = rowsBySection.find(section);
        // Example: 8 rows plus 3 inserted means the data source must now report 11.
        const long expected = before + (added == rowsBySection.end() ? 0 : static_cast<long>(added->second.size()));
        const long now = dataSource->numberOfRowsInSection(*this, section);
        if (now != expected) {
            fnd::logf("TableView: after inserting rows, section %ld has %ld rows where %ld were expected; reloading",
                      section, now, expected);
            return false;
        }
        if (added == rowsBySection.end())
            continue;
        // back() is the largest new row; with 11 rows it must be at most 10.
        if (added->second.back() >= now) {
            fnd::logf("TableView: insertRows was given row %ld of section %ld, which has %ld rows; reloading",
                      added->second.back(), section, now);
            return false;
        }
        // Sorted and distinct, so they are the section's last rows when the first lies past the old end.
        if (added->second.front() < before)
            appendsOnly = false;
    }
    // Inserts in the middle of a section, or duplicates, are left to a full reload.
    if (!appendsOnly)
        return false;
    for (const auto& [section, rows] : rowsBySection) {
        size_t estimatedFrom = SIZE_MAX;
        std::vector<double> heights = heightsOfAppendedRows(section, rows, estimatedFrom);
        m_geometry.appendRows(section, heights, estimatedFrom);
    }
    // Only the content height grows; the other sections are not rebuilt.
    setContentSize({bounds().width(), m_geometry.contentHeight()});
    return true;
}

// Handles a tap on a row. Shown content is brought up to date first, any other selected row is
// deselected, this row is marked, and then the delegate is told.
void TableView::selectRowByUser(const IndexPath& indexPath)
{
    updateVisibleContent();
    if (!m_geometry.contains(indexPath))
        return;
    // Keeps the table alive while delegate code runs.
    std::shared_ptr<View> protect = shared_from_this();
    if (m_selectedRow && *m_selectedRow != indexPath)
        deselectRowAtIndexPath(*m_selectedRow, false);
    m_selectedRow = indexPath;
    // A row that has no cell on screen changes only the stored selection.
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
    if (std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock())
        delegate->didSelectRowAtIndexPath(*this, indexPath);
}

// Starts swipe-to-delete. It refuses when the data source forbids editing or the delegate's style
// is not Delete. A row without a cell is first scrolled to the middle. Returns whether the button
// is shown.
bool TableView::swipeToDeleteRow(const IndexPath& indexPath)
{
    updateVisibleContent();
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    if (!dataSource || !m_geometry.contains(indexPath) || !dataSource->canEditRowAtIndexPath(*this, indexPath))
        return false;
    std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock();
    if (delegate && delegate->editingStyleForRowAtIndexPath(*this, indexPath) != TableViewCellEditingStyle::Delete)
        return false;
    // Only one row waits for deletion at a time; an earlier one has its button hidden.
    cancelDeletion();
    if (!cellForRowAtIndexPath(indexPath)) {
        scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::Middle, false);
        updateVisibleContent();
    }
    TableViewCell* cell = cellForRowAtIndexPath(indexPath);
    if (!cell)
        return false;
    std::string title = delegate ? delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath) : "删除";
    cell->showDeleteConfirmation({}, title, fnd::weakMethod(this, &TableView::confirmDeletion));
    // Recorded so that touchesEnded and cancelDeletion know a button is showing.
    m_rowAwaitingDeletion = indexPath;
    return true;
}

// Called from the delete button. Returns false when no row is waiting or the data source is gone.
bool TableView::confirmDeletion()
{
    if (!m_rowAwaitingDeletion)
        return false;
    IndexPath indexPath = *m_rowAwaitingDeletion;
    // Cleared before the data source runs, so a deleteRowsAtIndexPaths call from it finds no
    // deletion pending.
    cancelDeletion();
    std::shared_ptr<View> protect = shared_from_this();
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    if (!dataSource)
        return false;
    dataSource->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, indexPath);
    return true;
}

// Hides the button only on a cell that is on screen showing the waiting row.
void TableView::cancelDeletion()
{
    if (!m_rowAwaitingDeletion)
        return;
    IndexPath indexPath = *m_rowAwaitingDeletion;
    m_rowAwaitingDeletion.reset();
    for (const ShownCell& shown : m_shownCells) {
        if (shown.indexPath == indexPath)
            shown.cell->hideDeleteConfirmation({});
    }
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    // Comparing an empty optional with a path gives false, so an unselected table keeps no
    // selection.
    if (m_selectedRow == indexPath)
        m_selectedRow.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::touchesEnded(const Touch& touch)
{
    // A tap while a delete button shows only puts the row back.
    if (m_rowAwaitingDeletion) {
        cancelDeletion();
        return;
    }
    // A point that lies on no row selects nothing.
    if (std::optional<IndexPath> indexPath = indexPathForRowAtPoint(touch.locationIn(*this)))
        selectRowByUser(*indexPath);
}

} // namespace ui
