#include "Core/SignInFlowLook.h"

#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"

void styleSignInFlowBar(ui::NavigationController* navigation)
{
    if (!navigation)
        return;
    navigation->setInteractivePopGestureEnabled(false);
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setTintColor(gfx::Color::white());
    bar.setBarTintColor(kFlowBarRed);
    bar.setTitleTextColor(gfx::Color::white());
}
