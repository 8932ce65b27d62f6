/*
 * Builds the project side's tab bar controller: create() allocates it through the protected
 * constructor, and viewDidLoad fills its tabs and tints its bar.
 */
#include "App/FAtabbarVC.h"

#include "Core/HouseLook.h"
#include "Meetings/FAconference.h"
#include "Messages/ConversationListViewController.h"
#include "Profile/FApersonVC.h"
#include "Projects/ProjectUserProjectVc.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"

std::shared_ptr<FAtabbarVC> FAtabbarVC::create()
{
    return std::shared_ptr<FAtabbarVC>(new FAtabbarVC());
}

void FAtabbarVC::viewDidLoad()
{
    // The order of this list is the tab order, left to right; the bar is tinted only after the
    // tabs are set.
    setViewControllers({
        ui::NavigationController::create(ProjectUserProjectVc::create()),
        ui::NavigationController::create(FAconference::create()),
        ui::NavigationController::create(ConversationListViewController::create()),
        ui::NavigationController::create(FApersonVC::create()),
    });
    tabBar().setTintColor(HouseColors::themeRed);
}
