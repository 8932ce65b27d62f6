/*
 * Shows or hides the enclosing tab bar; a screen with no tab bar controller is left as it is.
 */
#include "Profile/ProfileNavigation.h"

#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/ViewController.h"

void setTabBarHidden(ui::ViewController& screen, bool hidden)
{
    if (ui::TabBarController* tabs = screen.tabBarController())
        tabs->tabBar().setHidden(hidden);
}
