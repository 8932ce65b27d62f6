#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "UI/IndexPath.h"
#include "UI/ScrollView.h"
#include "UI/TableCellQueue.h"
#include "UI/TableGeometry.h"
#include "UI/TableViewCell.h"
#include "UI/TableViewDataSource.h"

// A vertical list of sections of rows, with optional section headers and
// footers and a header and a footer view for the whole table. Only the rows on
// screen have cells: they come from the data source as they scroll into view,
// and cells that scroll away wait in a reuse queue under their identifier. Row
// heights are asked for at each reload (and after a delete) and kept as
// running sums, so scrolling costs the same for 10 rows or 10,000.
namespace ui {

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellSeparatorStyle { None, SingleLine };
enum class TableViewRowAnimation { None, Fade, Automatic };
enum class TableViewScrollPosition { Top, Middle, Bottom };

class TableView : public ScrollView {
public:
    using CellFactory = TableCellQueue::CellFactory;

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

    // Cells of a registered identifier always come out of dequeue.
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    template <typename Cell>
    void registerClass(const std::string& identifier)
    {
        registerCellFactory(identifier, [](const std::string& reuseIdentifier) -> std::shared_ptr<TableViewCell> {
            return Cell::create(TableViewCellStyle::Default, reuseIdentifier);
        });
    }
    bool isRegistered(const std::string& identifier) const { return m_cells.isRegistered(identifier); }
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

    long numberOfSections();
    long numberOfRowsInSection(long section);
    // The rectangle of a row in content coordinates; empty for no such row.
    gfx::Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point point);
    // The cell on screen for the row, or nullptr when the row is off screen.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    // The cells on screen, top to bottom.
    std::vector<TableViewCell*> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selectedRow; }
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    // Selects the row as a tap does and tells the delegate.
    void selectRowByUser(const IndexPath& indexPath);

    // Swipe-to-delete: shows the row's delete button if the data source lets
    // the row be edited; confirming tells the data source to commit the delete.
    bool swipeToDeleteRow(const IndexPath& indexPath);
    bool confirmDeletion();
    void cancelDeletion();
    std::optional<IndexPath> rowAwaitingDeletion() const { return m_rowAwaitingDeletion; }

    void touchesEnded(const Touch& touch) override;

protected:
    TableView(const gfx::Rect& frame, TableViewStyle style);
    void layoutSubviews() override;

private:
    struct ShownCell {
        IndexPath indexPath;
        std::shared_ptr<TableViewCell> cell;
    };

    // Reloads if asked to, then makes the cells, headers and footers in view.
    void updateVisibleContent();
    void rebuildGeometry();
    void placeTableViews();
    void tileRows(double top, double bottom);
    void tileSectionViews(double top, double bottom);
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
    TableCellQueue m_cells;
    TableGeometry m_geometry;
    bool m_needsReload = true;
    std::vector<ShownCell> m_shownCells;
    std::map<long, std::shared_ptr<View>> m_shownHeaders;
    std::map<long, std::shared_ptr<View>> m_shownFooters;
    std::optional<IndexPath> m_selectedRow;
    std::optional<IndexPath> m_rowAwaitingDeletion;
    bool m_updating = false;
};

} // namespace ui
