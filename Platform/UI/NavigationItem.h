#pragma once
#include <functional>
#include <memory>
#include <string>
#include "UI/BarButtonItem.h"

// What a screen shows on the navigation bar while it is on top: a title or a
// title view, left and right items, and whether the back button shows. Its
// backBarButtonItem is what the NEXT screen's back button looks like. Owned by
// its screen; changes reach the bar at once.
namespace ui {

class View;

class NavigationItem {
public:
    // `changed` runs after every change (the owning screen refreshes the bar).
    explicit NavigationItem(std::function<void()> changed) : m_changed(std::move(changed)) {}

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    const std::shared_ptr<View>& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View> view);
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

private:
    void changed();

    std::string m_title;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<BarButtonItem> m_left;
    std::shared_ptr<BarButtonItem> m_right;
    std::shared_ptr<BarButtonItem> m_back;
    bool m_hidesBackButton = false;
    std::function<void()> m_changed;
};

} // namespace ui
