/*
 * Tests NavigationBar::appearance, a process-wide look that bars created after it is set take as
 * their own colours and back indicator. The first test shows that a bar made before the look stays
 * unset, that later bars take each colour, and that one bar recolouring itself leaves the look
 * unchanged for the next bar. The second test shows that the look's picture replaces the back
 * sign, while the title from the screen below still appears next to it. Both tests change the
 * shared look and leave it changed.
 */
#include <memory>
#include <gtest/gtest.h>
#include "Graphics/Image.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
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
    // Created before the look is set, to check that only bars made later take it.
    auto before = ui::NavigationController::create(ui::ViewController::create());
    ui::NavigationBarAppearance& look = ui::NavigationBar::appearance();
    look.barTintColor = gfx::Color::brown();
    look.tintColor = gfx::Color::white();
    look.titleTextColor = gfx::Color::white();

    auto screen = ui::ViewController::create();
    screen->setTitle("审核失败");
    auto navigation = ui::NavigationController::create(screen);
    host.show(navigation);

    ui::NavigationBar& bar = navigation->navigationBar();
    EXPECT_EQ(bar.barTintColor(), gfx::Color::brown());
    EXPECT_EQ(bar.tintColor(), gfx::Color::white());
    EXPECT_EQ(bar.titleTextColor(), gfx::Color::white());
    ASSERT_NE(host.driver().viewWithText("审核失败"), nullptr);
    EXPECT_EQ(host.driver().textColor(*host.driver().viewWithText("审核失败")), gfx::Color::white());
    // An empty barTintColor is what a bar with no tint of its own reports.
    EXPECT_FALSE(before->navigationBar().barTintColor()) << "a bar made earlier keeps its own look";

    bar.setBarTintColor(gfx::Color::rgb(229, 63, 65));
    EXPECT_EQ(bar.barTintColor(), gfx::Color::rgb(229, 63, 65));
    // A bar made after one bar recoloured itself still gets brown, so setBarTintColor changed only
    // that bar.
    EXPECT_EQ(ui::NavigationController::create(ui::ViewController::create())->navigationBar().barTintColor(),
              gfx::Color::brown());
}

// The look's arrow picture stands in for the "<" sign; a title the screen
// below asks for still follows it.
TEST(NavigationBarAppearance, BackIndicatorImageReplacesTheSign)
{
    TestHost host;
    // A plain 22 by 22 white picture, compared by pointer with the back button's image below.
    const gfx::ImagePtr arrow = gfx::Image::solid({22, 22}, 0xffffffff);
    ui::NavigationBar::appearance().backIndicatorImage = arrow;
    struct Case { const char* name; const char* backTitle; std::string shown; };
    // An empty back title leaves the arrow alone, with no visible text.
    const Case cases[] = {{"empty back title", "", ""}, {"titled", "项目", "项目"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = ui::ViewController::create();
        // The back title is set on the root because the back button shown over a pushed screen
        // takes its title from the screen below.
        root->navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(c.backTitle));
        auto navigation = ui::NavigationController::create(root);
        host.show(navigation);
        navigation->push(ui::ViewController::create(), false);
        host.driver().advance(1);

        auto* back = host.driver().viewNamed<ui::Button>(ui::NavigationBar::kBackButtonName);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->image(ui::ControlState::Normal), arrow);
        EXPECT_EQ(back->visibleText(), c.shown);
        // Tapping back pops to the root, which shows the button is wired up and not just drawn.
        ASSERT_TRUE(host.driver().tap(*back));
        host.driver().advance(1);
        EXPECT_EQ(navigation->topViewController(), root.get());
    }
}
