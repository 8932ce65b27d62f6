/*
 * Drives ui::ScrollView on the virtual time of VirtualClockTest, advancing the clock instead of
 * waiting. The tests cover the main run loop's switch to Tracking mode during a drag and back to
 * Default, the delegate calls a paged drag makes and where it comes to rest, and animated and
 * plain offset changes. They also cover bouncing, disabled scrolling and when the scroll
 * indicators show. CallLog is the delegate that records calls by name, and makePager builds the
 * three-page view several tests start from.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "UI/DriverAccess.h"
#include "UI/ScrollView.h"
#include "support/VirtualClockTest.h"

namespace {

class ScrollViewTest : public VirtualClockTest {};

// Writes down the delegate calls it gets, by name.
class CallLog : public ui::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView&) override { note("scroll"); }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { calls.push_back("willBegin"); }
    // Records the target as it arrives without changing it, so the view's own resting point is
    // what the tests see.
    void scrollViewWillEndDragging(ui::ScrollView&, gfx::Point, gfx::Point& target) override
    {
        calls.push_back("willEnd");
        targets.push_back(target);
    }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override
    {
        calls.push_back(decelerate ? "didEnd(decelerate)" : "didEnd");
    }
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override
    {
        calls.push_back("didEndDecelerating");
        // Keeps the offset at the moment deceleration ended, apart from the call's name.
        restedAt.push_back(scrollView.contentOffset());
    }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { calls.push_back("didEndAnimation"); }

    std::vector<std::string> calls;
    std::vector<gfx::Point> targets;
    std::vector<gfx::Point> restedAt;

private:
    // Runs of didScroll count once, to keep the order readable.
    void note(const std::string& call)
    {
        if (calls.empty() || calls.back() != call)
            calls.push_back(call);
    }
};

// 300 points of view over 900 of content make pages at offsets 0, 300 and 600; starting on the
// middle one lets a drag go either way.
std::shared_ptr<ui::ScrollView> makePager(const std::shared_ptr<CallLog>& log)
{
    auto pager = ui::ScrollView::create({0, 0, 300, 200});
    pager->setContentSize({900, 200});
    pager->setPagingEnabled(true);
    pager->setContentOffset({300, 0});
    // The delegate is set after the offset, so the setup's own scroll does not reach the log.
    pager->setDelegate(log);
    return pager;
}

} // namespace

TEST_F(ScrollViewTest, DefaultModeTimerWaitsWhileAFingerDragsAndCommonModeTimerDoesNot)
{
    auto scrollView = ui::ScrollView::create({0, 0, 300, 300});
    scrollView->setContentSize({300, 3000});
    int defaultFires = 0;
    int commonFires = 0;
    auto defaultTimer = fnd::Timer::schedule(1, true, [&](fnd::Timer&) { ++defaultFires; });
    // Both timers repeat every second; this one is scheduled in Common mode, the first in the
    // default one.
    auto commonTimer = fnd::Timer::schedule(1, true, [&](fnd::Timer&) { ++commonFires; }, fnd::RunLoop::Mode::Common);

    scrollView->beginDragging();
    EXPECT_EQ(fnd::RunLoop::main().currentMode(), fnd::RunLoop::Mode::Tracking);
    clock->advance(2.5);
    EXPECT_EQ(defaultFires, 0);
    // 2.5 seconds in Tracking mode: the Common timer fires at 1 and 2, the default-mode one not at
    // all.
    EXPECT_EQ(commonFires, 2);

    scrollView->endDragging();
    EXPECT_EQ(fnd::RunLoop::main().currentMode(), fnd::RunLoop::Mode::Default);
    clock->advance(0.1);
    // The ticks missed while dragging come out as one firing once the loop is back in Default
    // mode.
    EXPECT_EQ(defaultFires, 1);
    // Stops the repeating timers before the counters they capture go out of scope.
    defaultTimer->invalidate();
    commonTimer->invalidate();
}

TEST_F(ScrollViewTest, ScrollViewGoneMidDragLeavesTheLoopInDefaultMode)
{
    auto scrollView = ui::ScrollView::create({0, 0, 300, 300});
    scrollView->beginDragging();
    // Dropping the only reference ends the view mid-drag; the mode must still go back to Default.
    scrollView.reset();
    EXPECT_EQ(fnd::RunLoop::main().currentMode(), fnd::RunLoop::Mode::Default);
}

TEST_F(ScrollViewTest, PagedDragsSettleOnAPageInThePlatformsOrder)
{
    struct Case {
        const char* name;
        double fingerMovement;
        double velocity;
        std::vector<std::string> calls;
        double restingX;
    };
    // From offset 300 half a page is 150 points. A movement of -180 leaves 480, past the half, so
    // the view settles at 600, while -100 leaves 400 and springs back to 300. A movement of +40
    // leaves 260, and the flick carries it to 0. A movement of -300 lands exactly on 600, so no
    // deceleration follows.
    const Case cases[] = {
        {"slow drag past half a page", -180, 0,
         {"willBegin", "scroll", "willEnd", "didEnd(decelerate)", "scroll", "didEndDecelerating"}, 600},
        {"slow drag short of half a page springs back", -100, 0,
         {"willBegin", "scroll", "willEnd", "didEnd(decelerate)", "scroll", "didEndDecelerating"}, 300},
        {"flick towards the previous page", 40, 800,
         {"willBegin", "scroll", "willEnd", "didEnd(decelerate)", "scroll", "didEndDecelerating"}, 0},
        {"lifted exactly on a page: no deceleration", -300, 0, {"willBegin", "scroll", "willEnd", "didEnd"}, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<CallLog>();
        auto pager = makePager(log);
        pager->beginDragging();
        pager->dragBy({c.fingerMovement, 0});
        // A finger moving right (positive) flicks the content towards smaller offsets.
        pager->endDragging({-c.velocity, 0});
        // One virtual second is long enough for every case's glide to end.
        clock->advance(1);
        EXPECT_EQ(log->calls, c.calls);
        EXPECT_EQ(pager->contentOffset(), gfx::Point(c.restingX, 0));
        EXPECT_FALSE(pager->isDecelerating());
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithAnAnimationCallOnTheClockAndAPlainOneWithout)
{
    auto log = std::make_shared<CallLog>();
    auto pager = makePager(log);
    pager->setContentOffset({600, 0}, true);
    // An animated change may report a scroll at once or only once the clock moves.
    EXPECT_TRUE(log->calls.empty() || log->calls == std::vector<std::string>{"scroll"});
    clock->advance(1);
    EXPECT_EQ(log->calls.back(), "didEndAnimation");
    EXPECT_EQ(pager->contentOffset(), gfx::Point(600, 0));

    log->calls.clear();
    pager->setContentOffset({300, 0});
    clock->advance(1);
    EXPECT_EQ(log->calls, std::vector<std::string>{"scroll"});
}

TEST_F(ScrollViewTest, DragsRespectBouncingAndScrollingOff)
{
    struct Case { const char* name; bool bounces; bool enabled; double fingerMovement; double offsetWhileHeld; };
    // Bouncing lets the pull of 80 put the offset at -80, without bouncing the offset is held at
    // 0, and with scrolling off the drag of -80 moves nothing.
    const Case cases[] = {
        {"pulled past the top with bouncing", true, true, 80, -80},
        {"held at the top without bouncing", false, true, 80, 0},
        {"scrolling off ignores the finger", true, false, -80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scrollView = ui::ScrollView::create({0, 0, 300, 300});
        scrollView->setContentSize({300, 1000});
        scrollView->setBounces(c.bounces);
        scrollView->setScrollEnabled(c.enabled);
        scrollView->beginDragging();
        scrollView->dragBy({0, c.fingerMovement});
        EXPECT_EQ(scrollView->contentOffset().y, c.offsetWhileHeld);
        scrollView->endDragging();
        // In every case, once deceleration is driven to its end, the offset is back at 0.
        ui::DriverAccess::finishDecelerating(*scrollView);
        EXPECT_EQ(scrollView->contentOffset().y, 0);
    }
}

TEST_F(ScrollViewTest, ScrollBarsShowOnlyWhileTheContentMovesUnderAFingerOrGlidesOn)
{
    auto scrollView = ui::ScrollView::create({0, 0, 300, 300});
    scrollView->setContentSize({300, 3000});
    // Counts the view's subviews that are not hidden, here the scroll indicators.
    auto shownBars = [&scrollView] {
        int shown = 0;
        for (const auto& subview : scrollView->subviews())
            shown += subview->isHidden() ? 0 : 1;
        return shown;
    };
    EXPECT_EQ(shownBars(), 0);
    scrollView->beginDragging();
    scrollView->dragBy({0, -100});
    // The content is only taller than the view, so one indicator shows.
    EXPECT_EQ(shownBars(), 1);
    scrollView->endDragging({0, -500});
    EXPECT_TRUE(scrollView->isDecelerating());
    EXPECT_EQ(shownBars(), 1);
    clock->advance(1);
    EXPECT_EQ(shownBars(), 0);

    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->beginDragging();
    EXPECT_EQ(shownBars(), 0);
    // Ends the drag so the loop leaves Tracking mode before the test ends.
    scrollView->endDragging();
}
