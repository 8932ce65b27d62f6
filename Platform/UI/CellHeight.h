#pragma once
#include <functional>
#include <string>
#include "Foundation/Log.h"
#include "UI/TableView.h"

// The layout helper's row height from a model: a cell of class Cell, kept
// aside by the table for measuring, is given the row's model by `setModel`
// (the typed form of a key path such as "md"), laid out `contentViewWidth`
// wide, and measured to where its setupAutoHeight() says it ends. On first use
// the class is registered with the table under `className`, so the screen can
// take cells of that name from the reuse queue. Nothing is remembered per row:
// a height asked again (after a reload or a delete) is measured again.
//
//   double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override
//   {
//       return ui::cellHeight<shouyeProjectCell>(table, "shouyeProjectCell", Screen::main().bounds().width(),
//           [&](shouyeProjectCell& cell) { cell.setMd(projectDataArray[path.row]); });
//   }
namespace ui {

template <typename Cell>
double cellHeight(TableView& tableView, const std::string& className, double contentViewWidth,
                  const std::function<void(Cell&)>& setModel)
{
    if (!tableView.isRegistered(className))
        tableView.registerClass<Cell>(className);
    auto* cell = dynamic_cast<Cell*>(tableView.sizingCell(className));
    if (!cell) {
        fnd::logf("cellHeight: \"%s\" is registered with another cell class", className.c_str());
        return tableView.rowHeight();
    }
    if (setModel)
        setModel(*cell);
    return cell->heightFittingWidth(contentViewWidth);
}

} // namespace ui
