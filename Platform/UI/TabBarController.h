#pragma once
#include <memory>
#include <vector>
#include "UI/PendingTransition.h"
#include "UI/ViewController.h"

// Screens side by side behind a tab bar; one shows at a time. It owns its
// screens. A screen's view loads when its tab is first shown.
namespace ui {

class TabBar;

class TabBarController : public ViewController {
public:
    static std::shared_ptr<TabBarController> create();

    // Selects the first tab unless the selected index still fits.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_controllers; }
    long selectedIndex() const { return m_selectedIndex; }
    // An index outside the tabs is ignored.
    void setSelectedIndex(long index);
    ViewController* selectedViewController() const;

    TabBar& tabBar() { return *m_tabBar; }
    // Not hidden by a screen, and not out of sight for a pushed screen.
    bool isTabBarVisible() const;
    // An item, the selection or a navigation stack changed.
    void tabBarNeedsUpdate();

protected:
    TabBarController();
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<ViewController*> childrenForAppearance() const override;

private:
    bool tabBarPushedAway() const;

    std::vector<std::shared_ptr<ViewController>> m_controllers;
    long m_selectedIndex = 0;
    std::shared_ptr<TabBar> m_tabBar;
    PendingTransition m_tabTransition;
};

} // namespace ui
