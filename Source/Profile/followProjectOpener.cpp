/*
 * Makes a followProjectVC showing list 1 (followed) or 2 (collected).
 */
#include "Profile/followProjectOpener.h"

#include "Projects/followProjectVC.h"

std::shared_ptr<ui::ViewController> makeFollowProjectScreen(long number)
{
    auto screen = followProjectVC::create();
    screen->setNumber(number);
    return screen;
}
