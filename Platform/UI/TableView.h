#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "UI/IndexPath.h"
#include "UI/ReuseQueue.h"
#include "UI/ScrollView.h"
#include "UI/TableGeometry.h"
#include "UI/TableViewCell.h"
#include "UI/TableViewDataSource.h"

// A vertical list of sections of rows, with section headers and footers, a
// header and a footer view for the whole table and a background view behind it
// all. Only the rows on screen have cells, made by the data source as they come
// into view; cells that leave wait in a reuse queue under their identifier.
//
// Row heights are kept as running sums, so scrolling costs the same for 10 rows
// or 10,000. A reload (or an append) asks for the heights of the first
// kRowsMeasuredAtOnce rows of each section (a few screens); a row past them
// counts as the mean of those until it comes into view (or is scrolled to) and
// is measured then, moving the rows below it. So a page of 10,000 rows costs
// its first frame about what a short page does, and a short table is measured
// whole at once.
//
//   std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
//   {
//       auto cell = table.dequeueReusableCell<ProjectCell>("ProjectCell"); // reused or new
//       cell->setModel(m_items[static_cast<size_t>(path.row)]);           // every field, every time
//       return cell;
//   }
//   // A further page: the model grows, then the table measures the new rows only.
//   m_tableView->insertRowsAtIndexPaths(rowsOfThePage, ui::TableViewRowAnimation::None);
//   m_tableView->backgroundView()->setHidden(!m_items.empty()); // the empty list's message
namespace ui {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { None, Fade, Automatic };
enum class TableViewScrollPosition { Top, Middle, Bottom };

class TableView : public ScrollView {
public:
    using CellFactory = ReuseQueue<TableViewCell>::Factory;
    // How many rows of a section a reload (or an append) measures at once.
    static constexpr long kRowsMeasuredAtOnce = 40;

    static std::shared_ptr<TableView> create(const gfx::Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    gfx::EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(gfx::EdgeInsets inset);
    gfx::Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(gfx::Color color);
    // Above the first section and below the last; their own frame gives the height.
    View* tableHeaderView() const { return m_tableHeaderView.get(); }
    void setTableHeaderView(std::shared_ptr<View> view);
    View* tableFooterView() const { return m_tableFooterView.get(); }
    void setTableFooterView(std::shared_ptr<View> view);
    // Fills the visible bounds behind the cells, section views and header and
    // footer views, and stays put while the content scrolls (an empty list's
    // message; show and hide it with setHidden). nullptr removes it.
    View* backgroundView() const { return m_backgroundView.get(); }
    void setBackgroundView(std::shared_ptr<View> view);

    // Cells of a registered identifier always come out of the untyped dequeue.
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    template <typename Cell>
    void registerClass(const std::string& identifier)
    {
        registerCellFactory(identifier, [](const std::string& reuseIdentifier) -> std::shared_ptr<TableViewCell> {
            return Cell::create(TableViewCellStyle::Default, reuseIdentifier);
        });
    }
    bool isRegistered(const std::string& identifier) const { return m_cells.isRegistered(identifier); }
    // A queued cell of that identifier if it is a `Cell`, else a new
    // Cell::create(TableViewCellStyle::Default, identifier). A queued cell of
    // another class is never handed out as a `Cell`: it is let go, logged.
    template <typename Cell>
    std::shared_ptr<Cell> dequeueReusableCell(const std::string& identifier)
    {
        if (std::shared_ptr<Cell> queued = m_cells.takeQueued<Cell>(identifier))
            return queued;
        return Cell::create(TableViewCellStyle::Default, identifier);
    }
    // A queued cell of that identifier, else a new one of a registered class,
    // else nullptr (the screen then makes its own).
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // One cell of the registered class kept aside for measuring (the layout
    // helper's cell heights); nullptr for an unregistered identifier.
    TableViewCell* sizingCell(const std::string& identifier);

    // Asks the data source and the delegate again for everything.
    void reloadData();
    // The data source must already have removed the rows; a count that does
    // not match is logged and handled as a reload.
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    // The data source must already hold the new rows. Rows appended at the end
    // of their section are the only ones measured, and the cells shown stay;
    // other insertions are handled as a reload, and so is a count that does
    // not match (logged).
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);

    // Queries of what the last reload or update laid out; they never call the
    // data source, so a change it has not been told of yet is not seen.
    long numberOfSections() const { return m_geometry.numberOfSections(); }
    long numberOfRowsInSection(long section) const { return m_geometry.numberOfRows(section); }
    // The rectangle of a row in content coordinates; empty for no such row.
    gfx::Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point) const { return m_geometry.rowAt(point.y); }
    // The cells made at the last layout, top to bottom: the cell of a row, or
    // nullptr when the row was off screen.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selectedRow; }
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    void touchesEnded(const Touch& touch) override;

protected:
    TableView(const gfx::Rect& frame, TableViewStyle style);
    void layoutSubviews() override;

private:
    friend class DriverAccess;
    struct ShownCell {
        IndexPath indexPath;
        std::shared_ptr<TableViewCell> cell;
    };

    // A tap's selection, and swipe-to-delete (see DriverAccess).
    void selectRowByUser(const IndexPath& indexPath);
    bool swipeToDeleteRow(const IndexPath& indexPath);
    bool confirmDeletion();
    void cancelDeletion();

    // Reloads if asked to, then makes the cells, headers and footers in view.
    void updateVisibleContent();

    // Row heights (TableViewMeasuring.cpp).
    // Rows shorter than their estimates bring more rows in; a layout measures
    // at most this many, the next layout goes on.
    static constexpr size_t kMostRowsMeasuredPerLayout = 256;
    static constexpr int kMostMeasuringPasses = 8;
    void rebuildGeometry();
    double heightOfRow(TableViewDelegate* delegate, const IndexPath& indexPath);
    // Heights for rows appended to `section`: measured, or estimated from the
    // index into the result that `estimatedFrom` gives (SIZE_MAX: none).
    std::vector<double> heightsOfAppendedRows(long section, const std::vector<long>& rows, size_t& estimatedFrom);
    // Measures the rows between `top` and `bottom` that hold estimates; true
    // when it measured any.
    bool measureRowsBetween(double top, double bottom);
    // Appends the rows when they all lie past the end of their sections; false to reload instead.
    bool appendRows(const std::vector<IndexPath>& indexPaths);
    void placeTableViews();
    void tileRows(double top, double bottom);
    void tileSectionViews(double top, double bottom);
    // Where cells and section views go in the subviews: above the background view.
    size_t contentIndex() const { return m_backgroundView ? 1 : 0; }
    void enqueue(std::shared_ptr<TableViewCell> cell);
    void dropAllShownContent();
    void configureSeparator(TableViewCell& cell);

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    double m_rowHeight = 44;
    double m_sectionHeaderHeight;
    double m_sectionFooterHeight = 0;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    gfx::EdgeInsets m_separatorInset{0, 15, 0, 0};
    gfx::Color m_separatorColor = gfx::Color::rgb(200, 199, 204);
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;
    std::shared_ptr<View> m_backgroundView;
    ReuseQueue<TableViewCell> m_cells{16};
    TableGeometry m_geometry;
    double m_estimatedRowHeight = 0;
    bool m_needsReload = true;
    std::vector<ShownCell> m_shownCells;
    std::map<long, std::shared_ptr<View>> m_shownHeaders;
    std::map<long, std::shared_ptr<View>> m_shownFooters;
    std::optional<IndexPath> m_selectedRow;
    std::optional<IndexPath> m_rowAwaitingDeletion;
    bool m_updating = false;
};

} // namespace ui
