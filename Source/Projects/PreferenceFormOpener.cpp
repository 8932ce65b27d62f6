/*
 * Pushes the preference form without animation, hiding the bottom bar, after handing it num and
 * the save callback.
 */
#include "Projects/PreferenceFormOpener.h"

#include "Profile/setFavoriteVC.h"
#include "UI/NavigationController.h"

void openPreferenceForm(ui::NavigationController& navigation, long num, std::function<void()> block)
{
    auto form = setFavoriteVC::create();
    form->setNum(num);
    form->setBlock(std::move(block));
    form->setHidesBottomBarWhenPushed(true);
    navigation.push(std::move(form), false);
}
