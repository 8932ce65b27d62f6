#include "UI/TableView.h"

#include <algorithm>
#include <set>
#include "Foundation/Log.h"

namespace ui {

namespace {

constexpr double kGroupedHeaderHeight = 18;

// Holds a flag up for as long as it lives.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

std::shared_ptr<TableView> TableView::create(const gfx::Rect& frame, TableViewStyle style)
{
    return std::shared_ptr<TableView>(new TableView(frame, style));
}

TableView::TableView(const gfx::Rect& frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
    , m_sectionHeaderHeight(style == TableViewStyle::Grouped ? kGroupedHeaderHeight : 0)
{
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Grouped ? gfx::Color::groupTableViewBackground() : gfx::Color::white());
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    m_delegate = std::move(delegate);
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height)
{
    m_sectionHeaderHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height)
{
    m_sectionFooterHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    for (const ShownCell& shown : m_shownCells)
        configureSeparator(*shown.cell);
}

void TableView::setSeparatorInset(gfx::EdgeInsets inset)
{
    m_separatorInset = inset;
    for (const ShownCell& shown : m_shownCells)
        configureSeparator(*shown.cell);
}

void TableView::setSeparatorColor(gfx::Color color)
{
    m_separatorColor = color;
    for (const ShownCell& shown : m_shownCells)
        configureSeparator(*shown.cell);
}

void TableView::configureSeparator(TableViewCell& cell)
{
    cell.setSeparator({}, m_separatorStyle == TableViewCellSeparatorStyle::SingleLine, m_separatorInset,
                      m_separatorColor);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (view == m_tableHeaderView)
        return;
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    rebuildGeometry();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (view == m_tableFooterView)
        return;
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    rebuildGeometry();
    setNeedsLayout();
}

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory)
{
    m_cells.registerFactory(identifier, std::move(factory));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    return m_cells.dequeue(identifier);
}

TableViewCell* TableView::sizingCell(const std::string& identifier)
{
    return m_cells.sizingCell(identifier);
}

void TableView::reloadData()
{
    m_needsReload = true;
    setNeedsLayout();
    if (m_updating)
        return;
    cancelDeletion();
    m_selectedRow.reset();
    dropAllShownContent();
    rebuildGeometry();
    m_needsReload = false;
}

void TableView::rebuildGeometry()
{
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock();
    std::vector<TableGeometry::Section> sections;
    long sectionCount = dataSource ? std::max(0L, dataSource->numberOfSectionsInTableView(*this)) : 0;
    sections.resize(static_cast<size_t>(sectionCount));
    for (long section = 0; section < sectionCount; ++section) {
        TableGeometry::Section& sizes = sections[static_cast<size_t>(section)];
        long rows = std::max(0L, dataSource->numberOfRowsInSection(*this, section));
        sizes.headerHeight = delegate ? delegate->heightForHeaderInSection(*this, section) : m_sectionHeaderHeight;
        sizes.footerHeight = delegate ? delegate->heightForFooterInSection(*this, section) : m_sectionFooterHeight;
        sizes.rowHeights.resize(static_cast<size_t>(rows), m_rowHeight);
        if (delegate) {
            for (long row = 0; row < rows; ++row)
                sizes.rowHeights[static_cast<size_t>(row)] = delegate->heightForRowAtIndexPath(*this, IndexPath::forRow(row, section));
        }
    }
    double headerHeight = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    double footerHeight = m_tableFooterView ? m_tableFooterView->frame().height() : 0;
    m_geometry.rebuild(headerHeight, sections, footerHeight);
    setContentSize({bounds().width(), m_geometry.contentHeight()});
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation)
{
    cancelDeletion();
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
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
        long before = std::count_if(deleted.begin(), deleted.lower_bound(indexPath),
                                    [&indexPath](const IndexPath& path) { return path.section == indexPath.section; });
        return IndexPath::forRow(indexPath.row - before, indexPath.section);
    };
    std::vector<ShownCell> kept;
    for (ShownCell& shown : m_shownCells) {
        if (deleted.count(shown.indexPath)) {
            shown.cell->removeFromSuperview();
            enqueue(std::move(shown.cell));
        } else {
            kept.push_back({shifted(shown.indexPath), std::move(shown.cell)});
        }
    }
    m_shownCells = std::move(kept);
    if (m_selectedRow)
        m_selectedRow = deleted.count(*m_selectedRow) ? std::nullopt : std::optional(shifted(*m_selectedRow));
    // Heights are asked for again: a removed row's height must not stay with the row that takes its place.
    rebuildGeometry();
    setNeedsLayout();
}

long TableView::numberOfSections()
{
    updateVisibleContent();
    return m_geometry.numberOfSections();
}

long TableView::numberOfRowsInSection(long section)
{
    updateVisibleContent();
    return m_geometry.numberOfRows(section);
}

gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath)
{
    updateVisibleContent();
    TableGeometry::Span span = m_geometry.row(indexPath);
    if (!m_geometry.contains(indexPath))
        return {};
    return {0, span.top, bounds().width(), span.height};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point)
{
    updateVisibleContent();
    return m_geometry.rowAt(point.y);
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath)
{
    updateVisibleContent();
    for (const ShownCell& shown : m_shownCells) {
        if (shown.indexPath == indexPath)
            return shown.cell.get();
    }
    return nullptr;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell)
{
    updateVisibleContent();
    for (const ShownCell& shown : m_shownCells) {
        if (shown.cell.get() == &cell)
            return shown.indexPath;
    }
    return std::nullopt;
}

std::vector<TableViewCell*> TableView::visibleCells()
{
    updateVisibleContent();
    std::vector<TableViewCell*> cells;
    for (const ShownCell& shown : m_shownCells)
        cells.push_back(shown.cell.get());
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    updateVisibleContent();
    std::vector<IndexPath> rows;
    for (const ShownCell& shown : m_shownCells)
        rows.push_back(shown.indexPath);
    return rows;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    gfx::Rect row = rectForRowAtIndexPath(indexPath);
    if (row.isEmpty())
        return;
    double height = bounds().height();
    double y = position == TableViewScrollPosition::Top ? row.minY()
        : position == TableViewScrollPosition::Middle   ? row.midY() - height / 2
                                                        : row.maxY() - height;
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (m_selectedRow == indexPath)
        m_selectedRow.reset();
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::selectRowByUser(const IndexPath& indexPath)
{
    updateVisibleContent();
    if (!m_geometry.contains(indexPath))
        return;
    std::shared_ptr<View> protect = shared_from_this();
    if (m_selectedRow && *m_selectedRow != indexPath)
        deselectRowAtIndexPath(*m_selectedRow, false);
    m_selectedRow = indexPath;
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
    if (std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock())
        delegate->didSelectRowAtIndexPath(*this, indexPath);
}

bool TableView::swipeToDeleteRow(const IndexPath& indexPath)
{
    updateVisibleContent();
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    if (!dataSource || !m_geometry.contains(indexPath) || !dataSource->canEditRowAtIndexPath(*this, indexPath))
        return false;
    std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock();
    if (delegate && delegate->editingStyleForRowAtIndexPath(*this, indexPath) != TableViewCellEditingStyle::Delete)
        return false;
    cancelDeletion();
    if (!cellForRowAtIndexPath(indexPath))
        scrollToRowAtIndexPath(indexPath, TableViewScrollPosition::Middle, false);
    TableViewCell* cell = cellForRowAtIndexPath(indexPath);
    if (!cell)
        return false;
    std::string title = delegate ? delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, indexPath) : "删除";
    std::weak_ptr<View> weakSelf = weak_from_this();
    cell->showDeleteConfirmation({}, title, [weakSelf] {
        if (std::shared_ptr<View> self = weakSelf.lock())
            static_cast<TableView&>(*self).confirmDeletion();
    });
    m_rowAwaitingDeletion = indexPath;
    return true;
}

bool TableView::confirmDeletion()
{
    if (!m_rowAwaitingDeletion)
        return false;
    IndexPath indexPath = *m_rowAwaitingDeletion;
    cancelDeletion();
    std::shared_ptr<View> protect = shared_from_this();
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    if (!dataSource)
        return false;
    dataSource->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, indexPath);
    return true;
}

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

void TableView::touchesEnded(const Touch& touch)
{
    // A tap while a delete button shows only puts the row back.
    if (m_rowAwaitingDeletion) {
        cancelDeletion();
        return;
    }
    if (std::optional<IndexPath> indexPath = indexPathForRowAtPoint(touch.locationIn(*this)))
        selectRowByUser(*indexPath);
}

void TableView::layoutSubviews()
{
    // Content first: the refresh views place themselves by the content size.
    updateVisibleContent();
    ScrollView::layoutSubviews();
}

void TableView::updateVisibleContent()
{
    if (m_updating)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    FlagGuard guard(m_updating);
    if (m_needsReload) {
        cancelDeletion();
        m_selectedRow.reset();
        dropAllShownContent();
        rebuildGeometry();
        m_needsReload = false;
    }
    if (contentSize().width != bounds().width())
        setContentSize({bounds().width(), m_geometry.contentHeight()});
    placeTableViews();
    double top = contentOffset().y;
    double bottom = top + bounds().height();
    tileRows(top, bottom);
    tileSectionViews(top, bottom);
}

void TableView::placeTableViews()
{
    double width = bounds().width();
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame({0, 0, width, m_tableHeaderView->frame().height()});
    if (m_tableFooterView)
        m_tableFooterView->setFrame({0, m_geometry.tableFooterTop(), width, m_tableFooterView->frame().height()});
}

void TableView::tileRows(double top, double bottom)
{
    std::vector<IndexPath> wanted = m_geometry.rowsBetween(top, bottom);
    std::vector<ShownCell> shown;
    shown.reserve(wanted.size());
    // Cells whose rows left the screen go back to the queue first, so the rows
    // coming in can reuse them.
    for (ShownCell& current : m_shownCells) {
        if (std::binary_search(wanted.begin(), wanted.end(), current.indexPath)) {
            shown.push_back(std::move(current));
        } else {
            current.cell->removeFromSuperview();
            enqueue(std::move(current.cell));
        }
    }
    // The data source may look at the shown cells while it makes the new ones.
    m_shownCells = shown;
    std::shared_ptr<TableViewDataSource> dataSource = m_dataSource.lock();
    double width = bounds().width();
    std::vector<ShownCell> placed;
    placed.reserve(wanted.size());
    auto existing = shown.begin();
    for (const IndexPath& indexPath : wanted) {
        std::shared_ptr<TableViewCell> cell;
        if (existing != shown.end() && existing->indexPath == indexPath) {
            cell = std::move(existing->cell);
            ++existing;
        } else {
            cell = dataSource ? dataSource->cellForRowAtIndexPath(*this, indexPath) : nullptr;
            if (!cell) {
                fnd::logf("TableView: no cell for row %ld of section %ld; showing an empty one", indexPath.row,
                          indexPath.section);
                cell = TableViewCell::create();
            }
            if (cell->superview() != this)
                insertSubview(cell, 0);
            configureSeparator(*cell);
            cell->setSelected(m_selectedRow == indexPath);
        }
        TableGeometry::Span span = m_geometry.row(indexPath);
        cell->setFrame({0, span.top, width, span.height});
        placed.push_back({indexPath, std::move(cell)});
    }
    m_shownCells = std::move(placed);
}

void TableView::tileSectionViews(double top, double bottom)
{
    std::vector<long> sections = m_geometry.sectionsBetween(top, bottom);
    std::shared_ptr<TableViewDelegate> delegate = m_delegate.lock();
    double width = bounds().width();
    auto tile = [&](std::map<long, std::shared_ptr<View>>& shownViews, bool headers) {
        std::map<long, std::shared_ptr<View>> kept;
        for (long section : sections) {
            TableGeometry::Span span = headers ? m_geometry.sectionHeader(section) : m_geometry.sectionFooter(section);
            if (span.height <= 0 || span.bottom() <= top || span.top >= bottom)
                continue;
            std::shared_ptr<View> view;
            if (auto found = shownViews.find(section); found != shownViews.end()) {
                view = std::move(found->second);
            } else if (delegate) {
                view = headers ? delegate->viewForHeaderInSection(*this, section)
                               : delegate->viewForFooterInSection(*this, section);
                if (view)
                    insertSubview(view, 0);
            }
            if (view)
                view->setFrame({0, span.top, width, span.height});
            // Also remembered when absent, so the delegate is asked once per appearance.
            kept[section] = std::move(view);
        }
        for (auto& [section, view] : shownViews) {
            if (view && !kept.count(section))
                view->removeFromSuperview();
        }
        shownViews = std::move(kept);
    };
    tile(m_shownHeaders, true);
    tile(m_shownFooters, false);
}

void TableView::enqueue(std::shared_ptr<TableViewCell> cell)
{
    cell->setSelected(false);
    cell->hideDeleteConfirmation({});
    m_cells.enqueue(std::move(cell));
}

void TableView::dropAllShownContent()
{
    for (ShownCell& shown : m_shownCells) {
        shown.cell->removeFromSuperview();
        enqueue(std::move(shown.cell));
    }
    m_shownCells.clear();
    for (auto* shownViews : {&m_shownHeaders, &m_shownFooters}) {
        for (auto& [section, view] : *shownViews) {
            if (view)
                view->removeFromSuperview();
        }
        shownViews->clear();
    }
}

} // namespace ui
