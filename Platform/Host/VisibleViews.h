#pragma once
#include <optional>
#include <string>
#include <vector>
#include "Graphics/Geometry.h"

namespace ui {
class View;
class Window;
} // namespace ui

// What a person can see of a window, found through the kit's public view tree
// only. A view is visible when neither it nor an ancestor is hidden or
// transparent, part of it lies inside the window and every clipping ancestor,
// and that part is not wholly covered by an opaque view drawn above it (other
// than its own subviews), such as the keyboard. The driver finds and taps
// through these queries; the results are valid until the tree changes.
namespace host {

struct VisibleView {
    ui::View* view = nullptr;
    // The part a person can see, in window coordinates.
    gfx::Rect rect;
};

// In drawing order: the topmost view last.
std::vector<VisibleView> visibleViews(ui::Window& window);

struct ReadableView {
    ui::View* view = nullptr;
    // What it shows, line breaks made spaces; empty for a named view without text.
    std::string text;
    gfx::Rect rect;
};
// The visible views that show a text or have a name, in reading order: rows
// from top to bottom, left to right within a row. Of a view and the subview
// that draws its text (a button and its title label), the view.
std::vector<ReadableView> readableViews(ui::Window& window);
// The visible part of `view` in window coordinates, or nullopt when it is not visible.
std::optional<gfx::Rect> visibleRect(ui::Window& window, const ui::View& view);

// The topmost visible view that shows `text` (a text field shows its
// placeholder while empty). Of a view and the subview that draws its text
// (a button and its title label), the view.
ui::View* visibleViewWithText(ui::Window& window, const std::string& text);
// The topmost visible view with that name, else any view of the window with it
// (so the state of a hidden view can be read), else nullptr.
ui::View* viewNamed(ui::Window& window, const std::string& name);

// One line per visible text, in reading order.
std::string screenText(ui::Window& window);
// One line per readable view, in reading order, for a person writing a tour:
//   phoneNumber  ui::TextField  "请输入手机号"  (35,256 305x50)
//   -  ui::Label  "岚鲸"  (0,156 375x30)
// its name ("-" for none), its class, its text if any, and its visible part
// in window points.
std::string viewListing(ui::Window& window);

} // namespace host
