#include "Core/BackNavigation.h"

#include <memory>

#include "Core/NavigationBarLook.h"
#include "Foundation/Memory.h"
#include "UI/BarButtonItem.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/ViewController.h"

namespace {

// As tall as the bar, so the whole height of the bar's corner takes the tap.
constexpr gfx::Size kBackItemSize {30, 44};

// The navigation controller with `screen` on top, or nullptr.
ui::NavigationController* stackWithOnTop(ui::ViewController& screen)
{
    ui::NavigationController* navigation = screen.navigationController();
    return navigation && navigation->topViewController() == &screen ? navigation : nullptr;
}

} // namespace

void setNaviBackItem(ui::ViewController& screen, std::function<void()> back)
{
    screen.navigationItem().setHidesBackButton(true);
    screen.navigationItem().setLeftBarButtonItem(pictureBarItem("navi返回", kNaviBackName, std::move(back), kBackItemSize));
}

void leaveForPersonalCentre(ui::ViewController& screen, bool animated)
{
    ui::NavigationController* navigation = stackWithOnTop(screen);
    if (!navigation)
        return;
    // Popping drops the stack's hold on the screen.
    auto protect = fnd::strongRef(&screen);
    ui::TabBarController* tabs = screen.tabBarController();
    navigation->setNavigationBarHidden(true, false);
    navigation->pop(animated);
    if (tabs)
        tabs->tabBar().setHidden(false);
}

void leaveShowingNavigationBar(ui::ViewController& screen)
{
    ui::NavigationController* navigation = stackWithOnTop(screen);
    if (!navigation)
        return;
    auto protect = fnd::strongRef(&screen);
    navigation->setNavigationBarHidden(false, false);
    navigation->pop(true);
}
