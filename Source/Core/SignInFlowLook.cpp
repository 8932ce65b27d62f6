/*
 * Styles the sign-in flow's navigation bar on a given controller, and supplies the colour names
 * its interface files resolve to house colours.
 */
#include "Core/SignInFlowLook.h"

#include "Core/HouseLook.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"

void styleSignInFlowBar(ui::NavigationController* navigation)
{
    // A null controller is left as it is.
    if (!navigation)
        return;
    navigation->setInteractivePopGestureEnabled(false);
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setTintColor(gfx::Color::white());
    bar.setBarTintColor(HouseColors::alternateBarRed);
    bar.setTitleTextColor(gfx::Color::white());
}

const ui::InterfaceFile::ColorNames& signInFlowColors()
{
    // Built on the first call and then shared by every caller.
    static const ui::InterfaceFile::ColorNames colors {
        {"text", HouseColors::text},
        {"secondaryText", HouseColors::secondaryText},
        {"faintText", HouseColors::faintText},
        {"line", HouseColors::line},
        {"themeRed", HouseColors::themeRed},
        {"pageGrey", kPageGrey},
    };
    return colors;
}
