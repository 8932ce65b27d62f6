#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Core/EmptyListView.h"
#include "Core/HouseLook.h"
#include "Core/ListCells.h"
#include "Core/PagedList.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"
#include "UI/ViewController.h"

// The scaffold of a list screen: a table of one paged list, described by the
// screen and owned by it. The screen names the list's rows (cell class,
// request, rules, empty view) and what a row does; the scaffold makes the
// table, is its data source and delegate, keeps the rows in a PagedList and
// shows the EmptyListView while they are none (the failure line instead when
// a refresh brought nothing readable).
//
//   m_rows = ListTable<newProjectMd>::create(*this, *view(), {
//       .rules = {.itemsPath = {"data", "projects"}},
//       .send = fnd::weakMethod(this, &followProjectVC::sendList),
//       .empty = {.picture = "我收藏的项目", .text = "您还没有收藏的项目"},
//       .cells = ListCells<newProjectMd>::of<followProjectCell>(
//           [](followProjectCell& cell, const auto& md, long) { cell.setMd(md); }),
//       .selected = fnd::weakMethod(this, &followProjectVC::open),
//   });
//   m_rows->list().loadFirstPage();
//
// The scaffold keeps the description as long as the screen keeps the
// scaffold, so a callback that reaches the screen (`send`, `selected`,
// `swipedAway`, what a cell's `show` wires) captures it weakly:
// fnd::weakMethod(this, &Screen::method), or fnd::weakRef(this) locked when it
// runs. Captured strongly, the screen would keep itself alive through its own
// member. A request sent from `send` holds the screen until it settles
// (ScreenRequest). How a row is made and measured, and where the row-height
// rule lives: ListCells (Core/ListCells.h).

// How the table looks and where it sits in its screen.
struct ListTableLook {
    // By default the screen's width below the navigation bar.
    std::optional<gfx::Rect> frame {};
    // A grouped table starts its one section under a 1-point header.
    ui::TableViewStyle style = ui::TableViewStyle::Plain;
    bool separators = false;
    gfx::Color background = HouseColors::listBackground;
    std::string name = "tableView";
};

// Makes the table of `look` inside `parent`, with `source` as its data source and delegate.
std::shared_ptr<ui::TableView> makeListTable(const ListTableLook& look, ui::View& parent,
                                             std::weak_ptr<ui::TableViewDataSource> source,
                                             std::weak_ptr<ui::TableViewDelegate> delegate);
// What every list's table shows when a refresh brought nothing readable and
// left it without rows (PagedListCore::setFailureView): that the network
// failed and that a pull tries again.
std::shared_ptr<EmptyListView> makeListFailureView(const gfx::Rect& bounds);

template <typename Model>
class ListTable final : public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public std::enable_shared_from_this<ListTable<Model>> {
public:
    using Row = std::shared_ptr<Model>;

    struct Description {
        ListTableLook look {};
        PagedListCore::Rules rules {};
        PagedListCore::Send send {};
        EmptyListView::Content empty {};
        ListCells<Model> cells {};
        // A tap on a row.
        std::function<void(const Row&)> selected {};
        // Rows this says yes to can be swiped away; `swipedAway` then asks the
        // server and removes the row by id when it agrees.
        std::function<bool(const Model&)> swipes {};
        std::function<void(const Row&)> swipedAway {};
        std::string swipeTitle = "删除";
        typename PagedList<Model>::Make make = PagedList<Model>::defaultMake();
    };

    // Makes the table inside `parent` (a view of `screen`, which sends the list's requests).
    static std::shared_ptr<ListTable> create(ui::ViewController& screen, ui::View& parent, Description description)
    {
        auto rows = std::shared_ptr<ListTable>(new ListTable(std::move(description)));
        rows->m_table = makeListTable(rows->m_description.look, parent, rows->weak_from_this(), rows->weak_from_this());
        rows->m_list = PagedList<Model>::create(screen, rows->m_table, rows->m_description.rules,
                                                rows->m_description.send, rows->m_description.make);
        rows->m_list->setEmptyView(EmptyListView::create(rows->m_table->bounds(), rows->m_description.empty));
        rows->m_list->setFailureView(makeListFailureView(rows->m_table->bounds()));
        if (rows->m_description.cells.shownTexts)
            rows->m_list->setShownTexts(rows->m_description.cells.shownTexts);
        return rows;
    }

    ui::TableView& table() const { return *m_table; }
    const std::shared_ptr<ui::TableView>& tablePointer() const { return m_table; }
    PagedList<Model>& list() const { return *m_list; }
    const std::shared_ptr<PagedList<Model>>& listPointer() const { return m_list; }
    long count() const { return m_list->count(); }
    Row model(long row) const { return m_list->model(row); }
    bool removeId(const std::string& id) { return m_list->removeId(id); }

    // ui::TableViewDataSource
    long numberOfRowsInSection(ui::TableView&, long) override { return count(); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        return m_description.cells.make(table, path.row, model(path.row));
    }
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override
    {
        Row row = model(path.row);
        return row && m_description.swipes && m_description.swipes(*row);
    }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& path) override
    {
        if (style == ui::TableViewCellEditingStyle::Delete && canEditRowAtIndexPath(table, path)
            && m_description.swipedAway)
            m_description.swipedAway(model(path.row));
    }
    // ui::TableViewDelegate
    double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
    {
        return m_description.cells.measure(table, path.row, model(path.row));
    }
    double heightForHeaderInSection(ui::TableView& table, long section) override
    {
        if (table.style() == ui::TableViewStyle::Grouped)
            return 1;
        return ui::TableViewDelegate::heightForHeaderInSection(table, section);
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override
    {
        if (Row row = model(path.row); row && m_description.selected)
            m_description.selected(row);
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override
    {
        return m_description.swipeTitle;
    }

private:
    explicit ListTable(Description description) : m_description(std::move(description)) {}

    Description m_description;
    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<PagedList<Model>> m_list;
};
