#pragma once
#include <functional>
#include <memory>

namespace ui {
class BarButtonItem;
} // namespace ui

// The back item of the project pages: "navi返回", named "naviBack".
std::shared_ptr<ui::BarButtonItem> navigationBackItem(std::function<void()> action);
