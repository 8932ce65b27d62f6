/*
 * Holds the tab screens as child controllers and shows the selected one's view beneath a shared
 * TabBar in a full-screen container. Switching tabs swaps the views, starts the leaving and
 * arriving appearance transitions and defers their endings until the next switch or replacement
 * completes them. tabBarNeedsUpdate rebuilds the bar from the children's items and forces layout,
 * which sizes the selected view to the whole container and places the bar at the bottom, or just
 * below it while a navigation stack's top screen hides it.
 */
#include "UI/TabBarController.h"

#include "Foundation/Memory.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TabBar.h"
#include "UI/View.h"

namespace ui {

std::shared_ptr<TabBarController> TabBarController::create()
{
    return std::shared_ptr<TabBarController>(new TabBarController());
}

TabBarController::TabBarController() : m_tabBar(TabBar::create()) {}

void TabBarController::loadView()
{
    auto container = View::create(Screen::main().bounds());
    container->setBackgroundColor(gfx::Color::white());
    setView(container);
    container->addSubview(m_tabBar);
    // Inserted at index 0 so the screen sits behind the bar.
    if (ViewController* selected = selectedViewController())
        container->insertSubview(selected->view(), 0);
    // The bar is filled only now, because tabBarNeedsUpdate does nothing until the view is loaded.
    tabBarNeedsUpdate();
}

ViewController* TabBarController::selectedViewController() const
{
    // Null for an empty list or an index out of range.
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<long>(m_controllers.size()))
        return nullptr;
    return m_controllers[static_cast<size_t>(m_selectedIndex)].get();
}

std::vector<ViewController*> TabBarController::childrenForAppearance() const
{
    if (ViewController* selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    std::shared_ptr<ViewController> self = shared_from_this();
    // A tab switch still in progress completes first, so its ending calls land before the old
    // children are removed.
    m_tabTransition.finishNow();
    ViewController* previous = selectedViewController();
    bool showing = isAppearing();
    if (previous) {
        // Only a controller that is appearing puts the leaving screen through an immediate
        // disappear; its view is removed only if loaded, so the removal does not load it.
        if (showing) {
            previous->beginAppearanceTransition(false, false);
            previous->endAppearanceTransition();
        }
        if (previous->isViewLoaded())
            previous->view()->removeFromSuperview();
    }
    for (const auto& old : m_controllers)
        old->removeFromParentViewController();
    m_controllers = std::move(controllers);
    for (const auto& controller : m_controllers)
        addChildViewController(controller);
    // An index past the new list falls back to 0; with an empty list the selection is then null.
    if (m_selectedIndex >= static_cast<long>(m_controllers.size()))
        m_selectedIndex = 0;
    ViewController* selected = selectedViewController();
    // The new screen's view is placed only once the container exists; otherwise loadView places
    // it.
    if (selected && isViewLoaded())
        view()->insertSubview(selected->view(), 0);
    if (selected && showing) {
        selected->beginAppearanceTransition(true, false);
        selected->endAppearanceTransition();
    }
    tabBarNeedsUpdate();
}

void TabBarController::setSelectedIndex(long index)
{
    // Out-of-range and repeated selections return before any work, so no transition starts for
    // them.
    if (index < 0 || index >= static_cast<long>(m_controllers.size()) || index == m_selectedIndex)
        return;
    std::shared_ptr<ViewController> self = shared_from_this();
    m_tabTransition.finishNow();
    // Held strongly so both screens outlive the deferred endings below, even if the tabs are
    // replaced meanwhile.
    std::shared_ptr<ViewController> leaving = m_controllers[static_cast<size_t>(m_selectedIndex)];
    std::shared_ptr<ViewController> arriving = m_controllers[static_cast<size_t>(index)];
    m_selectedIndex = index;
    if (isViewLoaded()) {
        // Only with a loaded container is the arriving view loaded and swapped in, behind the bar.
        arriving->loadViewIfNeeded();
        if (leaving->isViewLoaded())
            leaving->view()->removeFromSuperview();
        view()->insertSubview(arriving->view(), 0);
    }
    bool showing = isAppearing();
    if (showing) {
        leaving->beginAppearanceTransition(false, false);
        arriving->beginAppearanceTransition(true, false);
        // Both transitions begin at once; their endings wait in m_tabTransition until the next
        // switch or setViewControllers calls finishNow.
        m_tabTransition.begin(false, [leaving, arriving] {
            leaving->endAppearanceTransition();
            arriving->endAppearanceTransition();
        });
    }
    tabBarNeedsUpdate();
}

bool TabBarController::tabBarPushedAway() const
{
    // Only a navigation controller as the selected tab can push the bar away, when its top screen
    // asks to hide the bottom bar.
    auto* navigation = dynamic_cast<NavigationController*>(selectedViewController());
    return navigation && navigation->hidesBottomBarForTopScreen();
}

bool TabBarController::isTabBarVisible() const
{
    return !m_tabBar->isHidden() && !tabBarPushedAway();
}

void TabBarController::tabBarNeedsUpdate()
{
    if (!isViewLoaded())
        return;
    std::vector<TabBarItem*> items;
    for (const auto& controller : m_controllers)
        items.push_back(&controller->tabBarItem());
    // The items are addresses inside the children, rebuilt on each call; a tap on tab i comes back
    // into setSelectedIndex(i).
    m_tabBar->showItems(std::move(items), m_selectedIndex, fnd::weakMethod(this, &TabBarController::setSelectedIndex));
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void TabBarController::viewDidLayoutSubviews()
{
    gfx::Rect area = view()->bounds();
    if (ViewController* selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setFrame(area);
    // A pushed screen that hides the bar moves it below the screen's edge.
    double top = tabBarPushedAway() ? area.maxY() : area.maxY() - TabBar::kHeight;
    // In a 667-point-tall container the bar's top is at 618, or at 667 when pushed away.
    m_tabBar->setFrame({0, top, area.width(), TabBar::kHeight});
    // Keeps the bar above every screen view the container holds.
    view()->bringSubviewToFront(*m_tabBar);
}

} // namespace ui
