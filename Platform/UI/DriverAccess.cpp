/*
 * Forwards each driver step to the member of the kit class that carries it out, so the driver and
 * the tests can reach these steps without them being part of the kit's ordinary calls.
 * rowAwaitingDeletion and deleteConfirmationButton read the object's fields directly instead of
 * calling a method.
 */
#include "UI/DriverAccess.h"

#include "UI/Application.h"
#include "UI/PickerView.h"
#include "UI/ScrollView.h"
#include "UI/TableView.h"
#include "UI/Window.h"

namespace ui {

void DriverAccess::tap(Window& window, gfx::Point point)
{
    window.tap(point);
}

void DriverAccess::selectRowByUser(TableView& table, const IndexPath& indexPath)
{
    table.selectRowByUser(indexPath);
}

bool DriverAccess::swipeToDeleteRow(TableView& table, const IndexPath& indexPath)
{
    return table.swipeToDeleteRow(indexPath);
}

bool DriverAccess::confirmDeletion(TableView& table)
{
    return table.confirmDeletion();
}

void DriverAccess::cancelDeletion(TableView& table)
{
    table.cancelDeletion();
}

std::optional<IndexPath> DriverAccess::rowAwaitingDeletion(const TableView& table)
{
    // Empty when no row awaits deletion.
    return table.m_rowAwaitingDeletion;
}

Button* DriverAccess::deleteConfirmationButton(const TableViewCell& cell)
{
    // The cell keeps ownership; the returned pointer is only good while the cell holds the button.
    return cell.m_deleteButton.get();
}

void DriverAccess::finishDecelerating(ScrollView& scrollView)
{
    scrollView.finishDecelerating();
}

void DriverAccess::selectRowByUser(PickerView& picker, long row, long component)
{
    picker.selectRowByUser(row, component);
}

void DriverAccess::resetApplication(Application& application)
{
    application.reset();
}

} // namespace ui
