/*
 * Default header, footer and row heights: each gives back the height set on the table, so a
 * delegate that overrides none of them sizes rows as if there were no delegate.
 */
#include "UI/TableViewDataSource.h"

#include "UI/TableView.h"

namespace ui {

double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    return tableView.rowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView& tableView, long)
{
    return tableView.sectionHeaderHeight();
}

double TableViewDelegate::heightForFooterInSection(TableView& tableView, long)
{
    return tableView.sectionFooterHeight();
}

} // namespace ui
