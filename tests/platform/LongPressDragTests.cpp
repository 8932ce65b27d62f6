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
// a chat's message does, and below the list a card that does the same on
// the screen itself, where no scroll view takes a moving finger.
class LongPressDragTest : public testing::Test {
protected:
    LongPressDragTest()
    {
        auto screen = ui::ViewController::create();
        list->setContentSize({375, 2000});
        list->addSubview(bubble);
        showsMenuWhenHeld(*bubble);
        showsMenuWhenHeld(*card);
        screen->view()->addSubview(list);
        screen->view()->addSubview(card);
        host.show(screen);
    }

    static void showsMenuWhenHeld(ui::View& view)
    {
        view.addGestureRecognizer(ui::LongPressGestureRecognizer::create([&view](ui::LongPressGestureRecognizer& press) {
            if (press.state() != ui::GestureState::Began)
                return;
            ui::MenuController::shared().setMenuItems({{"复制", {}}, {"删除", {}}, {"转发", {}}});
            ui::MenuController::shared().setTargetRect(view.bounds(), view);
            ui::MenuController::shared().setMenuVisible(true, true);
        }));
    }

    gfx::Point onBubble() const { return host::Driver::frameInWindow(*bubble).center(); }
    gfx::Point onCard() const { return host::Driver::frameInWindow(*card).center(); }
    bool menuShows() const { return ui::MenuController::shared().isMenuVisible(); }

    TestHost host;
    std::shared_ptr<ui::ScrollView> list = ui::ScrollView::create({0, 64, 375, 500});
    std::shared_ptr<ui::View> bubble = ui::View::create({60, 200, 220, 60});
    std::shared_ptr<ui::View> card = ui::View::create({60, 580, 220, 60});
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

// Off any scroll view the finger's moves reach the long press itself, which
// takes a finger that wandered more than 10 points before its delay for a
// drag: no menu, however long it is then held.
TEST_F(LongPressDragTest, AFingerThatWandersOffACardBeforeTheDelayGetsNoMenu)
{
    struct Case { const char* name; gfx::Point movement; double seconds; bool menu; };
    const Case cases[] = {
        {"moved 12 points by the delay, then held", {0, -12}, 0.4, false},
        {"moved 12 points sideways by the delay, then held", {12, 0}, 0.4, false},
        {"moved 9 points by the delay, then held", {0, -9}, 0.4, true},
        {"held still", {0, 0}, 0.4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finger.press(onCard());
        finger.moveTo({onCard().x + c.movement.x, onCard().y + c.movement.y}, c.seconds);
        host.driver().advance(0.5);
        EXPECT_EQ(menuShows(), c.menu);
        finger.release();
        ui::MenuController::shared().setMenuVisible(false, false);
    }
}
