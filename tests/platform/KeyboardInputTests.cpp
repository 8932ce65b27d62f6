#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "Foundation/Log.h"
#include "Host/KeyboardInput.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

// The window's Esc key goes back on the navigation controller the person
// sees, inside a tab bar too, as a swipe from the left edge does. Where the
// swipe cannot go back (the first screen, or a screen that turned the swipe
// off) nothing moves and the log says why.
TEST(HostKeyboardInput, EscGoesBackOnTheNavigationControllerOnTopAsASwipeDoes)
{
    struct Case {
        const char* name;
        bool inTabs;
        bool swipeOn;
    };
    const Case cases[] = {
        {"navigation at the root", false, true},
        {"navigation in a tab bar", true, true},
        {"swipe turned off", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        std::vector<std::string> logged;
        fnd::LogCapture capture([&logged](const std::string& line) { logged.push_back(line); });
        auto navigation = SampleScreen::createInNavigation();
        if (c.inTabs) {
            auto tabs = ui::TabBarController::create();
            tabs->setViewControllers({navigation});
            host.show(tabs);
        } else {
            host.show(navigation);
        }
        ASSERT_TRUE(host.driver().tap("下一页"));
        host.driver().advance(0.5);
        navigation->setInteractivePopGestureEnabled(c.swipeOn);

        host::backSwipeOnTop();
        host.driver().advance(0.5);
        EXPECT_EQ(navigation->viewControllers().size(), c.swipeOn ? 1u : 2u);
        EXPECT_EQ(logged.size(), c.swipeOn ? 0u : 1u);
        if (!c.swipeOn)
            continue;
        host::backSwipeOnTop();
        host.driver().advance(0.5);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_NE(host.driver().viewWithText("你好，世界"), nullptr);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("Esc"), std::string::npos);
    }
}
