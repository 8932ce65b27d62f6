#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "Foundation/Log.h"
#include "Host/EscapeKey.h"
#include "UI/Dismissible.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/View.h"
#include "UI/Window.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

namespace {

// A panel that counts its closings and, once closed, stays on screen as a
// closing view does while it slides away.
class CountingPanel : public ui::View, public ui::Dismissible {
public:
    static std::shared_ptr<CountingPanel> create(const gfx::Rect& frame)
    {
        auto panel = std::shared_ptr<CountingPanel>(new CountingPanel(frame));
        panel->setBackgroundColor(gfx::Color::white());
        return panel;
    }
    void dismiss() override { ++closings; }
    bool isDismissible() const override { return closings == 0; }

    int closings = 0;

private:
    explicit CountingPanel(const gfx::Rect& frame)
        : ui::View(frame)
    {
    }
};

} // namespace

// Esc closes the topmost dismissible view on screen, one a key, before it
// goes back; a view already closing is passed over, and the screen under
// the panels stays until none is left.
TEST(HostEscapeKey, ClosesTheTopmostDismissibleViewBeforeGoingBack)
{
    TestHost host;
    fnd::LogCapture quiet([](const std::string&) {});
    auto navigation = SampleScreen::createInNavigation();
    host.show(navigation);
    ASSERT_TRUE(host.driver().tap("下一页"));
    host.driver().advance(0.5);
    ui::View& screen = *navigation->topViewController()->view();
    auto lower = CountingPanel::create({0, 100, 375, 300});
    auto upper = CountingPanel::create({0, 200, 375, 300});
    screen.addSubview(lower);
    screen.addSubview(upper);

    EXPECT_TRUE(host::pressEscape(host.driver()));
    EXPECT_EQ(upper->closings, 1);
    EXPECT_EQ(lower->closings, 0);
    EXPECT_TRUE(host::pressEscape(host.driver()));
    EXPECT_EQ(upper->closings, 1);
    EXPECT_EQ(lower->closings, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    EXPECT_TRUE(host::pressEscape(host.driver()));
    host.driver().advance(0.5);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// One way of closing for a view laid on the window: a touch beside it and
// Esc both call its dismiss(); a touch on it does not, and the touch beside
// it goes on to what lies under it.
TEST(HostEscapeKey, AWindowOverlayClosesByItsOwnDismissForATouchBesideItAndForEscape)
{
    TestHost host;
    auto navigation = SampleScreen::createInNavigation();
    host.show(navigation);
    ui::Window* window = host.driver().window();
    ASSERT_NE(window, nullptr);
    for (const char* closing : {"a touch beside it", "Esc"}) {
        SCOPED_TRACE(closing);
        auto overlay = CountingPanel::create({0, 500, 375, 100});
        window->addDismissibleOverlay(overlay);
        ASSERT_TRUE(host.driver().tapAt({187, 550}));
        EXPECT_EQ(overlay->closings, 0) << "a touch on the overlay closed it";
        if (std::string(closing) == "Esc") {
            EXPECT_TRUE(host::pressEscape(host.driver()));
        } else {
            ASSERT_TRUE(host.driver().tap("点我"));
            auto* count = host.driver().viewNamed<ui::Label>("countLabel");
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->text(), "1") << "the touch beside it did not go on";
        }
        EXPECT_EQ(overlay->closings, 1);
        overlay->removeFromSuperview();
    }
}
