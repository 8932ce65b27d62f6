/*
 * Builds the investor's tab bar controller; create() goes through the protected constructor, and
 * the four tabs are made when the view loads.
 */
#include "App/IVtabbarVC.h"

#include "Core/HouseLook.h"
#include "Meetings/ConferenceVC.h"
#include "Messages/ConversationListViewController.h"
#include "Profile/PersonalVC.h"
#include "Projects/projectVC.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"

std::shared_ptr<IVtabbarVC> IVtabbarVC::create()
{
    return std::shared_ptr<IVtabbarVC>(new IVtabbarVC());
}

void IVtabbarVC::viewDidLoad()
{
    const std::vector<std::shared_ptr<ui::NavigationController>> tabs{
        ui::NavigationController::create(projectVC::create()),
        ui::NavigationController::create(ConferenceVC::create()),
        ui::NavigationController::create(ConversationListViewController::create()),
        ui::NavigationController::create(PersonalVC::create()),
    };
    for (const auto& tab : tabs)
        tab->setInteractivePopGestureEnabled(false);
    // Index 3 is the PersonalVC tab, the fourth in the list above, so reordering that list would
    // hide another tab's bar instead.
    tabs[3]->setNavigationBarHidden(true, false);
    // The vector of NavigationController pointers is copied element by element into the list that
    // setViewControllers takes.
    setViewControllers({tabs.begin(), tabs.end()});
    tabBar().setTintColor(HouseColors::themeRed);
}
