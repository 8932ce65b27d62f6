/*
 * Picks the role tab bar for a signed-in user and registers that choice as AppDelegate's home
 * screen factory.
 */
#include "App/HomeScreens.h"

#include "App/FAtabbarVC.h"
#include "App/IVtabbarVC.h"
#include "Core/AppDelegate.h"
#include "Core/personLog.h"

std::shared_ptr<ui::ViewController> homeScreenFor(const personLog& user)
{
    if (user.isInvestor())
        return IVtabbarVC::create();
    return FAtabbarVC::create();
}

void installHomeScreens()
{
    AppDelegate::setHomeScreenFactory(homeScreenFor);
}
