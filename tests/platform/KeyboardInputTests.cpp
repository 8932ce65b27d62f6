#include <gtest/gtest.h>

#include <memory>
#include "Host/KeyboardInput.h"
#include "UI/NavigationController.h"
#include "UI/TabBarController.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

// The window's Esc key goes back on the navigation controller the person
// sees, inside a tab bar too, and does nothing at its first screen.
TEST(HostKeyboardInput, EscGoesBackOnTheNavigationControllerOnTop)
{
    struct Case {
        const char* name;
        bool inTabs;
    };
    const Case cases[] = {{"navigation at the root", false}, {"navigation in a tab bar", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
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
        ASSERT_EQ(navigation->topViewController()->title(), "第二页");

        host::backSwipeOnTop();
        host.driver().advance(0.5);
        EXPECT_EQ(navigation->topViewController()->title(), "样例");
        host::backSwipeOnTop();
        host.driver().advance(0.5);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_NE(host.driver().viewWithText("你好，世界"), nullptr);
    }
}
