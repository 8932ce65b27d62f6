#include <memory>
#include <gtest/gtest.h>
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/NavigationItem.h"
#include "UI/ViewController.h"
#include "support/TestHost.h"

// The application's look reaches every bar made after it is set, whatever
// screen the bar's controller starts with; a screen's own colours still win.
TEST(NavigationBarAppearance, BarsMadeAfterTheLookIsSetTakeItAndScreensMayStillRecolourTheirs)
{
    TestHost host;
    auto before = ui::NavigationController::create(ui::ViewController::create());
    ui::NavigationBarAppearance& look = ui::NavigationBar::appearance();
    look.barTintColor = gfx::kThemeRed;
    look.tintColor = gfx::Color::white();
    look.titleTextColor = gfx::Color::white();

    auto screen = ui::ViewController::create();
    screen->setTitle("审核失败");
    auto navigation = ui::NavigationController::create(screen);
    host.show(navigation);

    ui::NavigationBar& bar = navigation->navigationBar();
    EXPECT_EQ(bar.barTintColor(), gfx::kThemeRed);
    EXPECT_EQ(bar.tintColor(), gfx::Color::white());
    EXPECT_EQ(bar.titleTextColor(), gfx::Color::white());
    ASSERT_NE(host.driver().viewWithText("审核失败"), nullptr);
    EXPECT_EQ(host.driver().textColor(*host.driver().viewWithText("审核失败")), gfx::Color::white());
    EXPECT_FALSE(before->navigationBar().barTintColor()) << "a bar made earlier keeps its own look";

    bar.setBarTintColor(gfx::Color::rgb(229, 63, 65));
    EXPECT_EQ(bar.barTintColor(), gfx::Color::rgb(229, 63, 65));
    EXPECT_EQ(ui::NavigationController::create(ui::ViewController::create())->navigationBar().barTintColor(),
              gfx::kThemeRed);
}
