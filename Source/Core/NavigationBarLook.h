#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"

namespace ui {
class BarButtonItem;
class NavigationController;
} // namespace ui

// A bar item that shows only a picture ("navi返回" in place of the system back
// button, "放大镜", "kefu"), as a button of `size` with a name for the driver
// and tours; a tap runs `action`.
std::shared_ptr<ui::BarButtonItem> pictureBarItem(const std::string& picture, const std::string& name,
                                                  std::function<void()> action, gfx::Size size = {30, 30});

// The opaque bar in `barColor` with white items and title that the tabs and
// their pages show on `navigation` (nothing without one).
void paintNavigationBar(ui::NavigationController* navigation, gfx::Color barColor = gfx::kThemeRed);
