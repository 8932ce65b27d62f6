#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Graphics/Geometry.h"

// The edit menu: a dark strip of item buttons that points at a rectangle of a
// view (above it when there is room, else below), laid over the key window.
// Tapping an item hides the menu and then runs the item's action; a touch
// anywhere else hides it and goes on to what it lands on (a drag there
// scrolls); the desktop's Esc hides it too (ui::Dismissible). One menu for
// the application. Main thread only.
namespace ui {

class View;

struct MenuItem {
    std::string title;
    std::function<void()> action;
};

class MenuController {
public:
    static MenuController& shared();

    const std::vector<MenuItem>& menuItems() const { return m_items; }
    // Takes effect the next time the menu shows.
    void setMenuItems(std::vector<MenuItem> items);
    // `rect` in `view`'s coordinates; the view must be in the key window.
    void setTargetRect(const gfx::Rect& rect, const View& view);
    bool isMenuVisible() const { return static_cast<bool>(m_strip); }
    // Showing with no items or no target shows nothing. Animated: fades.
    void setMenuVisible(bool visible, bool animated);

    // The strip while shown (its buttons carry the items' titles), else nullptr.
    View* menuView() const;

private:
    MenuController() = default;
    void show(bool animated);
    void hide(bool animated);
    void press(size_t index);

    std::vector<MenuItem> m_items;
    gfx::Rect m_target; // in window coordinates
    bool m_hasTarget = false;
    std::shared_ptr<View> m_strip;
};

} // namespace ui
