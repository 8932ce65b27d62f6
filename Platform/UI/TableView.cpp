/*
 * Drives a scrolling list from a data source and a delegate, doing its work lazily at layout.
 * Setters that change the layout mark m_needsReload and ask for layout. layoutSubviews then runs
 * updateVisibleContent, which reloads if marked, measures estimated rows in view, sizes the
 * content, places the header, footer and background views, and makes or reuses cells and section
 * views for the stretch on screen. Row positions come from m_geometry; cells that scroll away are
 * reset and handed to m_cells. m_updating makes a nested update return at once.
 */
#include "UI/TableView.h"

#include <algorithm>
#include "Foundation/Log.h"

namespace ui {

namespace {

// The grouped style's starting section header height; the plain style starts at 0.
constexpr double kGroupedHeaderHeight = 18;

// Holds a flag up for as long as it lives.
class FlagGuard {
public:
    // The destructor lowers the flag on every exit, an exception included; it writes false, not
    // the value the flag held before.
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
    // new rather than std::make_shared because the constructor is protected; owning the table
    // through a shared_ptr is what lets updateVisibleContent call shared_from_this.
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
    // Like the other layout setters here, this only marks a reload that runs at the next layout,
    // so several changes in a row cost one reload.
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    // The scroll view's delegate slot gets the same object, locked now: if the delegate has
    // already expired, the scroll view gets none.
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
    // Only the cells on screen change now; a cell coming from the queue is configured when
    // tileRows places it.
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
    // The geometry is rebuilt at once, since it holds where the header view ends and so where
    // every row begins.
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

void TableView::setBackgroundView(std::shared_ptr<View> view)
{
    if (view == m_backgroundView)
        return;
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) {
        // Index 0 puts it behind everything; contentIndex then becomes 1, so cells and section
        // views go above it.
        insertSubview(m_backgroundView, 0);
        m_backgroundView->setFrame(bounds());
    }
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
    return m_cells.sizingView(identifier);
}

void TableView::reloadData()
{
    m_needsReload = true;
    setNeedsLayout();
    // Inside updateVisibleContent the flag stays set and the layout just asked for does the
    // reload, so cells are not dropped while they are being tiled.
    if (m_updating)
        return;
    cancelDeletion();
    m_selectedRow.reset();
    // Shown cells go back to the queue before the geometry changes, so the reloaded rows can reuse
    // them.
    dropAllShownContent();
    rebuildGeometry();
    m_needsReload = false;
}

gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    if (!m_geometry.contains(indexPath))
        return {};
    TableGeometry::Span span = m_geometry.row(indexPath);
    return {0, span.top, bounds().width(), span.height};
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    // A linear walk of the cells on screen; a row off screen gives nullptr.
    for (const ShownCell& shown : m_shownCells) {
        if (shown.indexPath == indexPath)
            return shown.cell.get();
    }
    return nullptr;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    for (const ShownCell& shown : m_shownCells) {
        if (shown.cell.get() == &cell)
            return shown.indexPath;
    }
    return std::nullopt;
}

std::vector<TableViewCell*> TableView::visibleCells() const
{
    std::vector<TableViewCell*> cells;
    for (const ShownCell& shown : m_shownCells)
        cells.push_back(shown.cell.get());
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> rows;
    for (const ShownCell& shown : m_shownCells)
        rows.push_back(shown.indexPath);
    return rows;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    // Applies a pending reload and lays out at the current offset first, so the geometry asked
    // below is current.
    updateVisibleContent();
    if (!m_geometry.contains(indexPath))
        return;
    const double height = bounds().height();
    auto offsetShowing = [&] {
        gfx::Rect row = rectForRowAtIndexPath(indexPath);
        double y = position == TableViewScrollPosition::Top ? row.minY()
            : position == TableViewScrollPosition::Middle   ? row.midY() - height / 2
                                                            : row.maxY() - height;
        // Clamped, so Bottom on the first rows or Top on the last ones scrolls only as far as the
        // content allows.
        return std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    };
    // The rows that will show are measured first, so the row lands where asked
    // even among rows that held estimates.
    double y = offsetShowing();
    // Each pass measures the estimated rows in the stretch where the row would show. That can move
    // the row, so the offset is worked out again. It stops when no row needed measuring or after
    // kMostMeasuringPasses passes.
    for (int pass = 0; pass < kMostMeasuringPasses && measureRowsBetween(y, y + height); ++pass) {
        setContentSize({bounds().width(), m_geometry.contentHeight()});
        y = offsetShowing();
    }
    if (rectForRowAtIndexPath(indexPath).isEmpty())
        return;
    setContentOffset({contentOffset().x, y}, animated);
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
    // Keeps the table alive to the end even if a data source or delegate callback drops its last
    // owner.
    std::shared_ptr<View> protect = shared_from_this();
    FlagGuard guard(m_updating);
    // The same steps as reloadData; a reload asked for earlier, or during the last update, runs
    // here.
    if (m_needsReload) {
        cancelDeletion();
        m_selectedRow.reset();
        dropAllShownContent();
        rebuildGeometry();
        m_needsReload = false;
    }
    double top = contentOffset().y;
    double bottom = top + bounds().height();
    // Measuring comes before sizing the content and tiling, since it can change the content height
    // and where the rows on screen lie.
    measureRowsBetween(top, bottom);
    // Set only when the width differs from the bounds or the height differs from the geometry's
    // content height.
    if (contentSize().width != bounds().width() || contentSize().height != m_geometry.contentHeight())
        setContentSize({bounds().width(), m_geometry.contentHeight()});
    placeTableViews();
    tileRows(top, bottom);
    tileSectionViews(top, bottom);
}

void TableView::placeTableViews()
{
    if (m_backgroundView)
        m_backgroundView->setFrame(bounds());
    double width = bounds().width();
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame({0, 0, width, m_tableHeaderView->frame().height()});
    if (m_tableFooterView)
        m_tableFooterView->setFrame({0, m_geometry.tableFooterTop(), width, m_tableFooterView->frame().height()});
}

void TableView::tileRows(double top, double bottom)
{
    // rowsBetween gives rows in top-to-bottom order, which the binary_search below and the single
    // walk of shown both rely on.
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
    // shown is an ordered subset of wanted, so one iterator that steps forward on each match pairs
    // every kept cell with its row.
    auto existing = shown.begin();
    for (const IndexPath& indexPath : wanted) {
        std::shared_ptr<TableViewCell> cell;
        if (existing != shown.end() && existing->indexPath == indexPath) {
            cell = std::move(existing->cell);
            ++existing;
        } else {
            cell = dataSource ? dataSource->cellForRowAtIndexPath(*this, indexPath) : nullptr;
            // When the data source is gone or returns nullptr, the row still gets a cell: an empty
            // one, logged, so the row's space is filled.
            if (!cell) {
                fnd::logf("TableView: no cell for row %ld of section %ld; showing an empty one", indexPath.row,
                          indexPath.section);
                cell = TableViewCell::create();
            }
            // A dequeued cell may still be a subview; it is inserted, above the background view,
            // only when it is not.
            if (cell->superview() != this)
                insertSubview(cell, contentIndex());
            configureSeparator(*cell);
            // New and reused cells take the row's selection, since enqueue cleared whatever they
            // had.
            cell->setSelected(m_selectedRow == indexPath);
        }
        TableGeometry::Span span = m_geometry.row(indexPath);
        // Kept cells are framed again too, since measuring or a width change can move them.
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
            // sectionsBetween gives whole sections, so each header or footer is checked against
            // the stretch on its own; zero-height ones are never asked for.
            if (span.height <= 0 || span.bottom() <= top || span.top >= bottom)
                continue;
            std::shared_ptr<View> view;
            if (auto found = shownViews.find(section); found != shownViews.end()) {
                view = std::move(found->second);
            } else if (delegate) {
                view = headers ? delegate->viewForHeaderInSection(*this, section)
                               : delegate->viewForFooterInSection(*this, section);
                if (view)
                    insertSubview(view, contentIndex());
            }
            if (view)
                view->setFrame({0, span.top, width, span.height});
            // Also remembered when absent, so the delegate is asked once per appearance.
            kept[section] = std::move(view);
        }
        // Views of sections that left the stretch are removed, not queued, so the delegate is
        // asked again when they come back.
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
    // Selection and a delete confirmation are cleared so a reused cell never shows another row's
    // state.
    cell->setSelected(false);
    cell->hideDeleteConfirmation({});
    std::string identifier = cell->reuseIdentifier();
    // The identifier is read before the move, since cell is empty afterwards.
    m_cells.enqueue(identifier, std::move(cell));
}

void TableView::dropAllShownContent()
{
    // Every cell goes back to the queue and every header and footer view is removed; the maps are
    // cleared so the delegate is asked again at the next tiling.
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
