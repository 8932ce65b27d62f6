#pragma once
#include <optional>
#include "Graphics/Geometry.h"
#include "UI/IndexPath.h"

// The way in for the driver (host::Driver) and the test support to the
// user's steps that have no call of their own in the kit: a tap anywhere, a
// row chosen, a row swiped away, a glide cut short, a picker wheel turned, and
// the application put back between launches. Application code never includes this header.
namespace ui {

class Application;
class Button;
class PickerView;
class ScrollView;
class TableView;
class TableViewCell;
class Window;

class DriverAccess {
public:
    // A finger down and up at `point`, in window coordinates, through hit-testing.
    static void tap(Window& window, gfx::Point point);

    // The row chosen as a tap on it does: selected, and the delegate told.
    // A row the table does not have is ignored.
    static void selectRowByUser(TableView& table, const IndexPath& indexPath);
    // Shows the row's delete button (scrolling it into view) if the data
    // source lets it be edited; false otherwise.
    static bool swipeToDeleteRow(TableView& table, const IndexPath& indexPath);
    // The delete button pressed: the data source is told to commit the delete.
    // False when no row awaits deletion.
    static bool confirmDeletion(TableView& table);
    static void cancelDeletion(TableView& table);
    static std::optional<IndexPath> rowAwaitingDeletion(const TableView& table);
    // The cell's delete button while swipe-to-delete shows it, else nullptr.
    static Button* deleteConfirmationButton(const TableViewCell& cell);

    // A glide after a drag brought to rest at once, its delegate told as at its end.
    static void finishDecelerating(ScrollView& scrollView);

    // The wheel turned to `row`: selected, and the delegate told. A row that
    // does not exist is ignored.
    static void selectRowByUser(PickerView& picker, long row, long component);

    // The application back to a fresh state, without delegate or window.
    static void resetApplication(Application& application);
};

} // namespace ui
