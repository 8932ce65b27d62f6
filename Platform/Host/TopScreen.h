#pragma once

namespace ui {
class NavigationController;
class ViewController;
class Window;
} // namespace ui

// Which screen a person is looking at, for the driver and the window's keys.
namespace host {

// The root screen, or the top of what it presents.
ui::ViewController* topScreen(ui::Window& window);
// The navigation controller that `screen` is, or that its selected tab is; nullptr otherwise.
ui::NavigationController* visibleNavigationController(ui::ViewController* screen);

} // namespace host
