/*
 * Builds the project pages' back bar item from a picture, passing the action through.
 */
#include "Projects/NavigationBackItem.h"

#include "Core/NavigationBarLook.h"

std::shared_ptr<ui::BarButtonItem> navigationBackItem(std::function<void()> action)
{
    return pictureBarItem("navi返回", "naviBack", std::move(action));
}
