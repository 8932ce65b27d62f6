/*
 * Hosts screens for profile tests inside a tab bar controller of four tabs. The last tab, which is
 * selected, is a navigation controller holding the screen under test. The queries read the top
 * screen and both bars, and give null or false while nothing has been shown.
 */
#include "profile/ProfileTest.h"

#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/ViewController.h"

void ProfileTest::showInTab(std::shared_ptr<ui::ViewController> root)
{
    m_navigation = ui::NavigationController::create(std::move(root));
    m_tabs = ui::TabBarController::create();
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    // Three placeholder tabs come first, so the tested one is the fourth, at index 3.
    for (int tab = 0; tab < 3; ++tab)
        tabs.push_back(ui::NavigationController::create(ui::ViewController::create()));
    tabs.push_back(m_navigation);
    m_tabs->setViewControllers(std::move(tabs));
    m_tabs->setSelectedIndex(3);
    host.show(m_tabs);
    driver().advance(1);
}

void ProfileTest::pushOverCentre(std::shared_ptr<ui::ViewController> screen)
{
    // The bars are changed before the push, and nothing is animated, so the pushed screen lays out
    // under them at once.
    showInTab(ui::ViewController::create());
    // As a personal centre leaves its stack: an opaque bar, hidden, and no tab bar.
    m_navigation->navigationBar().setTranslucent(false);
    m_navigation->setNavigationBarHidden(true, false);
    m_tabs->tabBar().setHidden(true);
    m_navigation->push(std::move(screen), false);
    driver().advance(1);
}

ui::ViewController* ProfileTest::top() const
{
    return m_navigation ? m_navigation->topViewController() : nullptr;
}

bool ProfileTest::tabBarShows() const
{
    return m_tabs && m_tabs->isTabBarVisible();
}

bool ProfileTest::navigationBarShows() const
{
    return m_navigation && !m_navigation->isNavigationBarHidden();
}
