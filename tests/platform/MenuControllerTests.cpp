/*
 * Tests the shared MenuController's edit menu and the general Pasteboard against a TestHost, whose
 * driver taps, advances time and reports frames in window coordinates. MenuTest shows a screen
 * holding one target view. showMenu fills three items whose actions record their own titles,
 * points the menu at the target, shows it, and advances 0.3 s before anything is measured or
 * tapped. The menu controller is shared state, so each test ends with the menu hidden by a tap.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Host/Driver.h"
#include "UI/MenuController.h"
#include "UI/Pasteboard.h"
#include "UI/View.h"
#include "UI/ViewController.h"
#include "support/TestHost.h"

namespace {

// A screen with one view to point the menu at.
class MenuTest : public testing::Test {
protected:
    MenuTest()
    {
        screen = ui::ViewController::create();
        target = ui::View::create({100, 300, 120, 40});
        screen->view()->addSubview(target);
        host.show(screen);
    }
    // pressed is captured by reference in every item's action, so it has to outlive the menu
    // items; each test keeps it on its stack for the whole test.
    void showMenu(std::vector<std::string>& pressed)
    {
        std::vector<ui::MenuItem> items;
        for (const char* title : {"复制", "删除", "转发"})
            items.push_back({title, [&pressed, title] { pressed.push_back(title); }});
        ui::MenuController::shared().setMenuItems(std::move(items));
        ui::MenuController::shared().setTargetRect(target->bounds(), *target);
        ui::MenuController::shared().setMenuVisible(true, true);
        host.driver().advance(0.3);
    }

    TestHost host;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::View> target;
};

} // namespace

TEST_F(MenuTest, ItemTapHidesTheMenuThenRunsItsAction)
{
    std::vector<std::string> pressed;
    showMenu(pressed);
    ASSERT_TRUE(ui::MenuController::shared().isMenuVisible());
    const gfx::Rect strip = host.driver().frameInWindow(*ui::MenuController::shared().menuView());
    EXPECT_LE(strip.origin.y + strip.size.height, 300) << "above its target";
    // 160 is the target's centre x, 100 + 120 / 2; the bottom bound of 300 is the target's top
    // edge.
    EXPECT_NEAR(strip.center().x, 160, 1);

    // Tapping by title, the test expects the action to run once and the menu to be hidden, with
    // its item views gone, as checked below.
    ASSERT_TRUE(host.driver().tap("删除"));
    EXPECT_EQ(pressed, std::vector<std::string>{"删除"});
    EXPECT_FALSE(ui::MenuController::shared().isMenuVisible());
    EXPECT_EQ(host.driver().viewWithText("复制"), nullptr);
}

TEST_F(MenuTest, TapElsewhereHidesTheMenuWithoutAnAction)
{
    std::vector<std::string> pressed;
    showMenu(pressed);
    // (20, 600) lies outside both the target and the strip, so the tap must hide the menu without
    // running any action.
    ASSERT_TRUE(host.driver().tapAt({20, 600}));
    host.driver().advance(0.3);
    EXPECT_FALSE(ui::MenuController::shared().isMenuVisible());
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(host.driver().viewWithText("复制"), nullptr);
}

TEST_F(MenuTest, TargetNearTheTopPutsTheMenuBelowIt)
{
    // The target's bottom is now 70 + 40 = 110, so a strip starting at or below 110 sits under the
    // target rather than above it.
    target->setFrame({10, 70, 100, 40});
    std::vector<std::string> pressed;
    showMenu(pressed);
    const gfx::Rect strip = host.driver().frameInWindow(*ui::MenuController::shared().menuView());
    EXPECT_GE(strip.origin.y, 110);
    EXPECT_GE(strip.origin.x, 0) << "kept on screen";
}

// With no system clipboard set, the text stays in the pasteboard itself. Once setSystemClipboard
// is given a getter and a setter, writes go out through the setter and reads come back through the
// getter, which is why changing desktop shows up in string().
TEST(Pasteboard, KeepsTheTextOrHandsItToTheSystemClipboard)
{
    TestHost host;
    EXPECT_FALSE(ui::Pasteboard::general().string().has_value());
    ui::Pasteboard::general().setString("复制的文字");
    EXPECT_EQ(ui::Pasteboard::general().string(), "复制的文字");

    std::string desktop;
    ui::Pasteboard::setSystemClipboard({[&desktop] { return std::optional<std::string>(desktop); },
                                        [&desktop](const std::string& text) { desktop = text; }});
    ui::Pasteboard::general().setString("到桌面");
    EXPECT_EQ(desktop, "到桌面");
    desktop = "桌面上复制的";
    EXPECT_EQ(ui::Pasteboard::general().string(), "桌面上复制的");
}
