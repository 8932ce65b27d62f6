/*
 * Tests the banner carousel by building one inside a shown screen with a given number of picture
 * addresses, then moving a virtual clock and performing gestures. The tests check that it turns
 * one banner every two seconds round a ring, keeps turning while another list is dragged, waits
 * after its own drag, and rests while out of its window. The shown helper taps the middle picture
 * and requires the delegate's reported index, the page control and the carousel's own index to
 * agree, with the scroll view one page width in.
 */
#include <gtest/gtest.h>

#include "Projects/scrollViewTool.h"
#include "UI/PageControl.h"
#include "UI/ScrollView.h"
#include "UI/View.h"
#include "UI/ViewController.h"
#include "support/Found.h"
#include "support/ScreenTest.h"

namespace {

// Records every index the carousel reports to its delegate, in the order reported.
class Taps : public scrollDelegate {
public:
    void loadwebcurrindex(long index) override { tapped.push_back(index); }
    std::vector<long> tapped;
};

class ScrollViewToolTest : public ScreenTest {
public:
    // Makes a fresh screen on each call, so one test can build twice. The addresses run b0 to
    // b(n-1), and the delegate is set after the images.
    void build(int banners)
    {
        screen = ui::ViewController::create();
        show(screen);
        carousel = scrollViewTool::create({0, 0, 375, 150});
        screen->view()->addSubview(carousel);
        std::vector<std::string> addresses;
        for (int index = 0; index < banners; ++index)
            addresses.push_back("http://pictures/b" + std::to_string(index) + ".png");
        carousel->setImageData(addresses);
        carousel->setDelegate(taps);
    }
    // Looked up by name on each call, so a rebuilt carousel is found anew.
    ui::ScrollView& ring()
    {
        return found(driver().viewNamed<ui::ScrollView>("bannerCarousel"), "the scroll view named \"bannerCarousel\"");
    }
    long page() { return driver().viewNamed<ui::PageControl>("bannerPageControl")->currentPage(); }
    // The banner in the middle, as the page control and a tap tell it.
    long shown()
    {
        // Counting before the tap proves the tap caused exactly one delegate call, rather than
        // reading an older one.
        size_t before = taps->tapped.size();
        EXPECT_TRUE(driver().tapNamed("bannerPicture"));
        EXPECT_EQ(taps->tapped.size(), before + 1);
        // Gives -1 when nothing was recorded, so the checks below fail instead of reading back()
        // of an empty vector.
        long tapped = taps->tapped.empty() ? -1 : taps->tapped.back();
        EXPECT_EQ(tapped, page());
        EXPECT_EQ(tapped, carousel->currentImageindex());
        // An offset of 375, one page width of the 375-wide frame, means the visible banner sits in
        // the middle slot.
        EXPECT_EQ(ring().contentOffset().x, 375);
        return tapped;
    }

    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<scrollViewTool> carousel;
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

} // namespace

TEST_F(ScrollViewToolTest, TurnsOneBannerEveryTwoSecondsRoundTheRing)
{
    struct Case {
        int banners;
        std::vector<long> shownEveryTwoSeconds;
    };
    // With 3 banners, checks two seconds apart read 0, 1, 2 and then wrap to 0, 1. With 2 banners
    // they alternate 0, 1, 0, 1.
    const Case cases[] = {{3, {0, 1, 2, 0, 1}}, {2, {0, 1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banners);
        build(c.banners);
        EXPECT_EQ(driver().viewNamed<ui::PageControl>("bannerPageControl")->numberOfPages(), c.banners);
        // Looked at between turns, which slide for a moment after each tick.
        driver().advance(0.5);
        for (long expected : c.shownEveryTwoSeconds) {
            EXPECT_EQ(shown(), expected);
            driver().advance(2);
        }
        // Removes this case's screen so the next case's name lookups cannot reach its views.
        screen->view()->removeFromSuperview();
    }
}

TEST_F(ScrollViewToolTest, KeepsTurningWhileAnotherListIsDragged)
{
    build(3);
    auto list = ui::ScrollView::create({0, 200, 375, 300});
    list->setContentSize({375, 2000});
    screen->view()->addSubview(list);
    // Over the 4.5-second drag of the other list, ticks at 2 s and 4 s still fire, taking the
    // index from 0 to 2.
    ASSERT_TRUE(driver().drag(*list, {0, -300}, 4.5));
    EXPECT_EQ(carousel->currentImageindex(), 2);
}

TEST_F(ScrollViewToolTest, ADragHoldsItAndItTurnsTwoSecondsAfterComingToRest)
{
    build(3);
    driver().advance(1);
    // Scrolling to 750, two page widths, moves one banner forward. The 1.9 s that follow stay
    // short of the two seconds counted from rest, and 0.5 s more passes them.
    ASSERT_TRUE(driver().scrollTo(ring(), {750, 0}));
    EXPECT_EQ(shown(), 1);
    driver().advance(1.9);
    EXPECT_EQ(shown(), 1);
    driver().advance(0.5);
    EXPECT_EQ(shown(), 2);

    // Towards the previous banner from the first: the last one.
    build(3);
    // Offset 0 is one page back from the middle, and from banner 0 that wraps round to banner 2.
    ASSERT_TRUE(driver().scrollTo(ring(), {0, 0}));
    EXPECT_EQ(shown(), 2);
}

// A finger that lifts on the page it started from brings no deceleration to
// wait for: the carousel turns again two seconds later all the same.
TEST_F(ScrollViewToolTest, ADragThatLiftsOnItsOwnPageStillTurnsAgain)
{
    build(3);
    driver().advance(1);
    // A zero-distance drag lasting 0.1 s.
    ASSERT_TRUE(driver().drag(ring(), {0, 0}, 0.1));
    EXPECT_TRUE(carousel->isTurning());
    // 2.5 s passes the two-second mark once, so the banner goes from 0 to 1.
    driver().advance(2.5);
    EXPECT_EQ(shown(), 1);
}

TEST_F(ScrollViewToolTest, RestsOutOfItsWindowAndTurnsAgainWhenStarted)
{
    build(3);
    carousel->removeFromSuperview();
    driver().advance(2.5);
    EXPECT_FALSE(carousel->isTurning());
    EXPECT_EQ(carousel->currentImageindex(), 0);
    screen->view()->addSubview(carousel);
    // The carousel is re-added and then started explicitly before the clock moves.
    carousel->startTurning();
    driver().advance(2.5);
    EXPECT_EQ(shown(), 1);

    // Fewer than two pictures build no carousel and no timer.
    auto single = scrollViewTool::create({0, 0, 375, 150});
    single->setImageData({"http://pictures/only.png"});
    EXPECT_FALSE(single->isTurning());
    EXPECT_TRUE(single->subviews().empty());
}
