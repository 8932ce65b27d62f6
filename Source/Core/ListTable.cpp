/*
 * Makes a list screen's table with its look, data source, delegate and footer, and makes the view
 * shown when a refresh brings nothing readable.
 */
#include "Core/ListTable.h"

#include "Core/ScreenSize.h"

namespace {

constexpr const char* kFailureText = "网络连接失败，下拉刷新重试";

} // namespace

std::shared_ptr<ui::TableView> makeListTable(const ListTableLook& look, ui::View& parent,
                                             std::weak_ptr<ui::TableViewDataSource> source,
                                             std::weak_ptr<ui::TableViewDelegate> delegate)
{
    auto table = ui::TableView::create(look.frame.value_or(boundsBelowBar()),
                                       look.style);
    table->setName(look.name);
    table->setBackgroundColor(look.background);
    table->setSeparatorStyle(look.separators ? ui::TableViewCellSeparatorStyle::SingleLine
                                             : ui::TableViewCellSeparatorStyle::None);
    // Without a footer view a table with separators draws them below its last row.
    if (look.separators)
        table->setTableFooterView(ui::View::create());
    // Both are weak: the ListTable holds the table strongly, so strong references back would form
    // a cycle.
    table->setDataSource(std::move(source));
    table->setDelegate(std::move(delegate));
    parent.addSubview(table);
    return table;
}

std::shared_ptr<EmptyListView> makeListFailureView(const gfx::Rect& bounds)
{
    // Only text and name are set, so there is no picture and the text keeps the default 14-point
    // faint grey.
    return EmptyListView::create(bounds, {.text = kFailureText, .name = "listFailure"});
}
