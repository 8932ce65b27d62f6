/*
 * Finds the screen a person sees by following presentedViewController from the window's root to
 * the last one presented. It finds the visible navigation controller by descending through tab
 * controllers' selected tabs, where any other controller type ends the search with nullptr.
 */
#include "Host/TopScreen.h"

#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "UI/Window.h"

namespace host {

ui::ViewController* topScreen(ui::Window& window)
{
    ui::ViewController* screen = window.rootViewController();
    while (screen && screen->presentedViewController())
        screen = screen->presentedViewController();
    return screen;
}

ui::NavigationController* visibleNavigationController(ui::ViewController* screen)
{
    while (screen) {
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(screen))
            return navigation;
        if (auto* tabs = dynamic_cast<ui::TabBarController*>(screen))
            screen = tabs->selectedViewController();
        else
            return nullptr;
    }
    return nullptr;
}

} // namespace host
