#pragma once
#include <functional>
#include <memory>
#include <string>
#include "Graphics/Color.h"

namespace ui {
class BarButtonItem;
class ViewController;
} // namespace ui

// A bar item that shows only a picture ("navi返回" in place of the system back
// button, "放大镜" for search), as a button with a name for the driver and tours.
std::shared_ptr<ui::BarButtonItem> pictureBarItem(const std::string& picture, const std::string& name,
                                                  std::function<void()> action);

// The back item of the project pages: "navi返回", named "naviBack".
std::shared_ptr<ui::BarButtonItem> navigationBackItem(std::function<void()> action);

// The opaque coloured bar with white items and title that a project page
// shows on its navigation controller (nothing outside one).
void paintNavigationBar(ui::ViewController& screen, gfx::Color barColor);
