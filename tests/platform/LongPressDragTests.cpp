#include <memory>
#include <gtest/gtest.h>

#include "Foundation/Memory.h"
#include "Host/Driver.h"
#include "UI/LongPressGestureRecognizer.h"
#include "UI/MenuController.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "support/FingerDrag.h"
#include "support/TestHost.h"

namespace {

// A long list with one bubble that, held, shows the edit menu at itself, as
// a chat's message does.
class LongPressDragTest : public testing::Test {
protected:
    LongPressDragTest()
    {
        auto screen = ui::ViewController::create();
        list->setContentSize({375, 2000});
        list->addSubview(bubble);
        bubble->addGestureRecognizer(ui::LongPressGestureRecognizer::create([this](ui::LongPressGestureRecognizer& press) {
            if (press.state() != ui::GestureState::Began)
                return;
            ui::MenuController::shared().setMenuItems({{"复制", {}}, {"删除", {}}, {"转发", {}}});
            ui::MenuController::shared().setTargetRect(bubble->bounds(), *bubble);
            ui::MenuController::shared().setMenuVisible(true, true);
        }));
        screen->view()->addSubview(list);
        host.show(screen);
    }

    gfx::Point onBubble() const { return host::Driver::frameInWindow(*bubble).center(); }
    bool menuShows() const { return ui::MenuController::shared().isMenuVisible(); }

    TestHost host;
    std::shared_ptr<ui::ScrollView> list = ui::ScrollView::create({0, 64, 375, 550});
    std::shared_ptr<ui::View> bubble = ui::View::create({60, 200, 220, 60});
    FingerDrag finger{host.driver()};
};

} // namespace

// A finger that moves more than 10 points before the long-press delay drags;
// one held still gets the menu.
TEST_F(LongPressDragTest, ASlowDragOverABubbleScrollsAndAStillFingerGetsTheMenu)
{
    struct Case { const char* name; gfx::Point movement; double seconds; bool menu; double scrolled; };
    const Case cases[] = {
        {"dragged slowly, 12 points by the delay", {0, -24}, 1.0, false, 24},
        {"moved 6 points and held", {0, -6}, 0.8, true, 0},
        {"held still", {0, 0}, 0.8, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->setContentOffset({0, 0});
        finger.drag(onBubble(), c.movement, c.seconds);
        EXPECT_EQ(menuShows(), c.menu);
        EXPECT_DOUBLE_EQ(list->contentOffset().y, c.scrolled);
        ui::MenuController::shared().setMenuVisible(false, false);
    }
}

// Once the menu is up, the rest of that touch scrolls nothing (the menu keeps
// pointing at its bubble), and the next drag scrolls and puts the menu away.
TEST_F(LongPressDragTest, TheTouchALongPressTookDoesNotScrollAndTheNextDragDoes)
{
    finger.drag(onBubble(), {0, 0}, 0.6);
    ASSERT_TRUE(menuShows());
    const gfx::Rect menuBefore = host::Driver::frameInWindow(*ui::MenuController::shared().menuView());

    finger.press(onBubble());
    host.driver().advance(0.6);
    ASSERT_TRUE(menuShows());
    finger.moveTo({onBubble().x, onBubble().y - 30}, 0.5);
    finger.release();
    EXPECT_EQ(list->contentOffset().y, 0) << "the held finger scrolled the list under its menu";
    ASSERT_TRUE(menuShows());
    EXPECT_EQ(host::Driver::frameInWindow(*ui::MenuController::shared().menuView()), menuBefore);

    finger.drag({200, 500}, {0, -100}, 0.3);
    EXPECT_FALSE(menuShows());
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 100) << "the drag after the menu did not scroll";
}
