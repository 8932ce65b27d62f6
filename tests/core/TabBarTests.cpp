/*
 * Launches the app with a stored user of each role and checks the tab bar at the root. It checks
 * the four tabs' titles and pictures, the screen each tab roots, the unread badge on the messages
 * tab, and which role can swipe back. It also checks the navigation bar of the fourth tab.
 * TabWorld performs one launch, kRoles drives every test over both roles, and isA turns
 * screen-type checks into a table.
 */
#include <gtest/gtest.h>

#include "Core/AppDelegate.h"
#include "Core/HouseLook.h"
#include "Graphics/Image.h"
#include "Meetings/ConferenceVC.h"
#include "Meetings/FAconference.h"
#include "Messages/ConversationListViewController.h"
#include "Profile/FApersonVC.h"
#include "Profile/PersonalVC.h"
#include "Projects/ProjectUserProjectVc.h"
#include "Projects/projectVC.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TabBarItem.h"
#include "UI/Window.h"
#include "support/LaunchHost.h"

namespace {

// These are the roleId values stored for each role; kRoles pairs them with the investor flag.
constexpr int32_t kInvestor = 3;
constexpr int32_t kProjectSide = 2;

// A launch with a stored user of that role: the role's tab bar at the root.
struct TabWorld {
    // The guide is left and the user stored before launch, so the launch finds a signed-in user
    // and builds that role's tab bar.
    explicit TabWorld(int32_t roleId)
    {
        world.leaveGuide();
        world.storeUser(roleId);
        world.launch();
    }

    host::Driver& driver() { return world.driver(); }
    ui::TabBarController& tabs()
    {
        // A reference dynamic_cast throws std::bad_cast if the root is not a tab bar controller,
        // so the test fails instead of dereferencing null.
        return dynamic_cast<ui::TabBarController&>(*AppDelegate::current()->window->rootViewController());
    }
    ui::NavigationController& selectedNavigation()
    {
        return dynamic_cast<ui::NavigationController&>(*tabs().selectedViewController());
    }

    // Each TabWorld owns one launched app, so every test case starts from a fresh launch.
    LaunchHost world;
};

struct RoleCase {
    const char* name;
    int32_t roleId;
    // Chooses the investor's or the project side's expected screens and behaviour in each test.
    bool investor;
};
const RoleCase kRoles[] = {
    {"investor", kInvestor, true},
    {"project side", kProjectSide, false},
};

// Instantiated per screen type, this gives plain function pointers that can sit in one vector of
// expected kinds.
template <typename Kind>
bool isA(ui::ViewController* screen)
{
    return dynamic_cast<Kind*>(screen) != nullptr;
}

} // namespace

TEST(TabBar, BothRolesShowTheFourTabsInOrderWithTheirPictures)
{
    struct Tab {
        const char* title;
        const char* image;
        const char* selectedImage;
    };
    // Titles and image names in tab order, identical for both roles.
    const Tab expected[] = {
        {"项目", "地球", "地球2"},
        {"会议", "会议", "会议点击"},
        {"消息", "项目信息", "笑脸"},
        {"我的", "我的", "我的点击"},
    };
    for (const RoleCase& role : kRoles) {
        SCOPED_TRACE(role.name);
        TabWorld world(role.roleId);
        const auto& items = world.tabs().tabBar().items();
        ASSERT_EQ(items.size(), 4u);
        for (size_t index = 0; index < items.size(); ++index) {
            SCOPED_TRACE(expected[index].title);
            EXPECT_EQ(items[index]->title(), expected[index].title);
            EXPECT_EQ(items[index]->image(), gfx::imageNamed(expected[index].image));
            EXPECT_EQ(items[index]->selectedImage(), gfx::imageNamed(expected[index].selectedImage));
            // The title must also be found on screen, not only stored on the item.
            EXPECT_NE(world.driver().viewWithText(expected[index].title), nullptr);
        }
        EXPECT_EQ(world.tabs().tabBar().tintColor(), HouseColors::themeRed);
    }
}

// Each role's four tabs hold that role's own screens, each at the root of a
// navigation controller of its own; only the messages tab is shared.
TEST(TabBar, EachRoleGetsItsOwnScreens)
{
    using IsKind = bool (*)(ui::ViewController*);
    // Third entries match in both tables: only the messages screen is shared between roles.
    const std::vector<IsKind> investor {&isA<projectVC>, &isA<ConferenceVC>, &isA<ConversationListViewController>,
                                        &isA<PersonalVC>};
    const std::vector<IsKind> projectSide {&isA<ProjectUserProjectVc>, &isA<FAconference>,
                                           &isA<ConversationListViewController>, &isA<FApersonVC>};
    for (const RoleCase& role : kRoles) {
        SCOPED_TRACE(role.name);
        TabWorld world(role.roleId);
        const std::vector<IsKind>& expected = role.investor ? investor : projectSide;
        const auto& tabs = world.tabs().viewControllers();
        ASSERT_EQ(tabs.size(), expected.size());
        for (size_t index = 0; index < tabs.size(); ++index) {
            SCOPED_TRACE(index);
            // Every tab must wrap its screen in a navigation controller, whose first controller is
            // the tab's root screen.
            auto* navigation = dynamic_cast<ui::NavigationController*>(tabs[index].get());
            ASSERT_NE(navigation, nullptr);
            EXPECT_TRUE(expected[index](navigation->viewControllers().front().get()));
        }
    }
}

TEST(TabBar, MessagesTabWritesTheUnreadCountOnItsOwnItem)
{
    for (const RoleCase& role : kRoles) {
        SCOPED_TRACE(role.name);
        TabWorld world(role.roleId);
        // Index 2 is the messages tab; its badge is unset at launch.
        EXPECT_FALSE(world.tabs().tabBar().items()[2]->badgeValue().has_value());
        ASSERT_TRUE(world.driver().tap("消息"));
        EXPECT_EQ(world.tabs().selectedIndex(), 2);
        // Nothing unread: the badge stays off rather than read "0".
        EXPECT_FALSE(world.tabs().tabBar().items()[2]->badgeValue().has_value());
    }
}

TEST(TabBar, OnlyTheProjectSideCanSwipeBack)
{
    for (const RoleCase& role : kRoles) {
        // A new launch per tab keeps one tab's pushed screen from affecting the next.
        for (const char* tab : {"项目", "会议", "消息", "我的"}) {
            SCOPED_TRACE(std::string(role.name) + " " + tab);
            TabWorld world(role.roleId);
            ASSERT_TRUE(world.driver().tap(tab));
            ui::NavigationController& navigation = world.selectedNavigation();
            // The push is unanimated and the run loop drained, so the screen is on top before the
            // swipe.
            auto pushed = ui::ViewController::create();
            navigation.push(pushed, false);
            world.driver().drain();

            const bool popped = static_cast<bool>(world.driver().backSwipe());
            EXPECT_EQ(popped, !role.investor);
            // For the investor the pushed screen stays on top; for the project side the swipe pops
            // it.
            EXPECT_EQ(navigation.topViewController() == pushed.get(), role.investor);
        }
    }
}

// The investor's tab bar hides the fourth tab's bar itself; the project
// side's personal centre hides its own when it shows, so neither centre has one.
TEST(TabBar, OnlyTheInvestorsTabBarHidesTheCentresBar)
{
    for (const RoleCase& role : kRoles) {
        SCOPED_TRACE(role.name);
        TabWorld world(role.roleId);
        // The first three tabs keep their navigation bars for both roles.
        for (const char* tab : {"项目", "会议", "消息"}) {
            ASSERT_TRUE(world.driver().tap(tab));
            EXPECT_FALSE(world.selectedNavigation().isNavigationBarHidden()) << tab;
        }
        // The fourth tab is read before it is selected: only the investor's is already hidden,
        // while the project side's hides only once its screen shows.
        auto& centreTab = dynamic_cast<ui::NavigationController&>(*world.tabs().viewControllers()[3]);
        EXPECT_EQ(centreTab.isNavigationBarHidden(), role.investor) << "before the centre shows";
        ASSERT_TRUE(world.driver().tap("我的"));
        EXPECT_TRUE(world.selectedNavigation().isNavigationBarHidden());
    }
}
