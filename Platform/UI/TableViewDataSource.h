#pragma once
#include <memory>
#include <string>
#include "UI/IndexPath.h"
#include "UI/ScrollViewDelegate.h"

// What a table asks of the screen that shows it. Optional questions have
// bodies that give the neutral answer; the table holds both weakly.
namespace ui {

class TableView;
class TableViewCell;
class View;

enum class TableViewCellEditingStyle { None, Delete };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual long numberOfSectionsInTableView(TableView&) { return 1; }
    virtual long numberOfRowsInSection(TableView& tableView, long section) = 0;
    // A cell from dequeueReusableCellWithIdentifier, or a new one.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    // Rows offer swipe-to-delete only when this says so.
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    // The user confirmed a delete: remove the row from the model, then call deleteRowsAtIndexPaths.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    // Heights not given fall back to the table's rowHeight, sectionHeaderHeight
    // and sectionFooterHeight.
    virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath);
    virtual double heightForHeaderInSection(TableView& tableView, long section);
    virtual double heightForFooterInSection(TableView& tableView, long section);
    // Made anew when the section comes into view; the table owns it while shown.
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, long) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, long) { return nullptr; }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return "删除";
    }
};

} // namespace ui
