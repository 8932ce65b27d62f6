#pragma once
#include <memory>
#include <string>
#include "support/ScreenTest.h"

namespace ui {
class NavigationController;
class TabBarController;
class ViewController;
} // namespace ui

// Screen tests of the profile: the screen under test is shown as a "我的" tab
// shows it, at the root of a navigation controller inside a tab bar, or pushed
// over a root screen there, so that tests can read both bars as a person sees them.
class ProfileTest : public ScreenTest {
public:
    // `root` at the root of the fourth tab, which is selected.
    void showInTab(std::shared_ptr<ui::ViewController> root);
    // A plain root screen in the tab, with `screen` pushed over it (bars as a
    // personal centre leaves them when it opens a screen).
    void pushOverCentre(std::shared_ptr<ui::ViewController> screen);

    ui::NavigationController& navigation() { return *m_navigation; }
    ui::TabBarController& tabs() { return *m_tabs; }
    ui::ViewController* top() const;
    // What a person sees of the bars.
    bool tabBarShows() const;
    bool navigationBarShows() const;
    // A toast or any other view shows the text now.
    bool shows(const std::string& text) { return driver().viewWithText(text) != nullptr; }

private:
    std::shared_ptr<ui::TabBarController> m_tabs;
    std::shared_ptr<ui::NavigationController> m_navigation;
};
