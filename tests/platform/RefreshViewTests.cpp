/*
 * Drives a ScrollView carrying a RefreshHeader or RefreshFooter through simulated drags under
 * VirtualClockTest's clock, counting how often each refresh handler runs. The header starts only
 * when pulled past kHeight, and it stays in view while refreshing. Footers start either on
 * reaching the end or on being pulled past it, depending on their Kind, and their no-more-data
 * state holds until reset. The later tests cover lifetimes: a header that outlives its list, a
 * footer replaced from inside a handler, and an auto footer whose reply comes mid-drag.
 */
#include <memory>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "UI/RefreshFooter.h"
#include "UI/RefreshHeader.h"
#include "UI/ScrollView.h"
#include "support/VirtualClockTest.h"

namespace {

class RefreshTest : public VirtualClockTest {
protected:
    void SetUp() override
    {
        VirtualClockTest::SetUp();
        // Content far taller than the 600-point view gives pullUp an end to scroll to; bouncing
        // lets a drag pull the content past either edge.
        list->setContentSize({375, 2000});
        list->setAlwaysBounceVertical(true);
    }

    // Pulls the content down by `distance` from where it rests and lets go.
    void pullDown(double distance)
    {
        list->beginDragging();
        list->dragBy({0, distance});
        list->endDragging();
        // A second of virtual time after the finger lifts lets the content settle before the
        // checks.
        clock->advance(1);
    }
    // Scrolls to the end and pulls the content up past it by `distance`.
    void pullUp(double distance)
    {
        list->setContentOffset(list->maximumContentOffset());
        list->beginDragging();
        list->dragBy({0, -distance});
        list->endDragging();
        clock->advance(1);
    }

    std::shared_ptr<ui::ScrollView> list = ui::ScrollView::create({0, 0, 375, 600});
    int headerRuns = 0;
    int footerRuns = 0;
};

} // namespace

TEST_F(RefreshTest, HeaderStartsOnlyWhenPulledPastItsHeightAndNeverTwiceWhileRunning)
{
    list->setRefreshHeader(ui::RefreshHeader::create([this] { ++headerRuns; }));
    ui::RefreshHeader& header = *list->refreshHeader();
    const std::string idleText = header.stateText();

    // Four points short of the header's height: no refresh, and the content springs back to rest.
    pullDown(ui::RefreshHeader::kHeight - 4);
    EXPECT_EQ(headerRuns, 0);
    EXPECT_EQ(list->contentOffset().y, 0);

    pullDown(ui::RefreshHeader::kHeight + 20);
    EXPECT_EQ(headerRuns, 1);
    EXPECT_TRUE(header.isRefreshing());
    EXPECT_NE(header.stateText(), idleText);
    // The header stays in view while its handler waits for a reply.
    EXPECT_EQ(list->contentOffset().y, -ui::RefreshHeader::kHeight);

    // Pulling again and calling beginRefreshing while a refresh runs must not run the handler a
    // second time.
    pullDown(ui::RefreshHeader::kHeight + 40);
    header.beginRefreshing();
    EXPECT_EQ(headerRuns, 1);

    header.endRefreshing();
    EXPECT_FALSE(header.isRefreshing());
    EXPECT_EQ(header.stateText(), idleText);
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(list->contentOffset().y, 0);

    // Starting from code, with no drag at all, runs the handler too.
    header.beginRefreshing();
    EXPECT_EQ(headerRuns, 2);
}

TEST_F(RefreshTest, NoMoreDataFooterStaysUntilResetWhateverElseHappens)
{
    list->setRefreshFooter(ui::RefreshFooter::create([this] { ++footerRuns; }));
    ui::RefreshFooter& footer = *list->refreshFooter();
    pullUp(ui::RefreshFooter::kHeight + 10);
    EXPECT_EQ(footerRuns, 1);

    footer.endRefreshingWithNoMoreData();
    const std::string noMoreText = footer.stateText();
    // Neither endRefreshing, a new pull past the end nor beginRefreshing clears the no-more-data
    // state or runs the handler.
    footer.endRefreshing();
    pullUp(ui::RefreshFooter::kHeight + 10);
    footer.beginRefreshing();
    EXPECT_TRUE(footer.hasNoMoreData());
    EXPECT_EQ(footer.stateText(), noMoreText);
    EXPECT_EQ(footerRuns, 1);

    footer.resetNoMoreData();
    EXPECT_FALSE(footer.hasNoMoreData());
    pullUp(ui::RefreshFooter::kHeight + 10);
    EXPECT_EQ(footerRuns, 2);
}

TEST_F(RefreshTest, FooterKindsDifferInWhatStartsThem)
{
    struct Case { const char* name; ui::RefreshFooter::Kind kind; double pastEnd; int runs; };
    const Case cases[] = {
        {"auto footer starts once scrolled into view", ui::RefreshFooter::Kind::Auto, 1, 1},
        {"springing footer ignores reaching the end", ui::RefreshFooter::Kind::Back, 1, 0},
        {"springing footer starts when pulled past the end", ui::RefreshFooter::Kind::Back,
         ui::RefreshFooter::kHeight + 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        footerRuns = 0;
        // Each case starts from the top with a new footer, and removing the footer must give back
        // the bottom inset it took.
        list->setContentOffset({0, 0});
        list->setRefreshFooter(ui::RefreshFooter::create([this] { ++footerRuns; }, c.kind));
        // A pastEnd of 1 only reaches the end, which is enough for Auto; Back needs kHeight plus
        // 10.
        pullUp(c.pastEnd);
        EXPECT_EQ(footerRuns, c.runs);
        list->setRefreshFooter(nullptr);
        EXPECT_EQ(list->contentInset().bottom, 0);
    }
}

TEST_F(RefreshTest, PullDownOnAShortListDoesNotLoadMore)
{
    // At 100 points high in a 600-point view, both edges are in view, and a pull down must start
    // only the header.
    list->setContentSize({375, 100});
    list->setRefreshHeader(ui::RefreshHeader::create([this] { ++headerRuns; }));
    list->setRefreshFooter(ui::RefreshFooter::create([this] { ++footerRuns; }));
    pullDown(ui::RefreshHeader::kHeight + 20);
    EXPECT_EQ(headerRuns, 1);
    EXPECT_EQ(footerRuns, 0);
}

TEST_F(RefreshTest, AHeaderKeptByTheScreenOutlivesItsListSafely)
{
    std::shared_ptr<ui::RefreshHeader> header = ui::RefreshHeader::create([this] { ++headerRuns; });
    list->setRefreshHeader(header);
    header->beginRefreshing();
    // Once the list is gone, ending and restarting must still work, and scrollView() must read
    // null rather than keep the list alive.
    list.reset();
    header->endRefreshing();
    header->beginRefreshing();
    EXPECT_EQ(headerRuns, 2);
    EXPECT_EQ(header->scrollView(), nullptr);
}

TEST_F(RefreshTest, HeaderHandlerThatReplacesTheFooterDoesNotTouchTheFreedOne)
{
    // The old footer is held by the list alone, so replacing it frees it while
    // the list is still telling its refresh views that the drag ended.
    list->setRefreshFooter(ui::RefreshFooter::create([this] { ++footerRuns; }, ui::RefreshFooter::Kind::Back));
    // Kept weak so the check below can see that the old footer was freed.
    std::weak_ptr<ui::View> oldFooter = list->refreshFooter()->shared_from_this();
    list->setRefreshHeader(ui::RefreshHeader::create([this] {
        ++headerRuns;
        list->setRefreshFooter(ui::RefreshFooter::create([this] { ++footerRuns; }, ui::RefreshFooter::Kind::Back));
    }));

    // The header handler runs during endDragging and frees the old footer; the list must not touch
    // that footer afterwards, and neither footer starts.
    pullDown(ui::RefreshHeader::kHeight + 20);

    EXPECT_EQ(headerRuns, 1);
    EXPECT_EQ(footerRuns, 0);
    EXPECT_TRUE(oldFooter.expired());
    ASSERT_NE(list->refreshFooter(), nullptr);
    EXPECT_EQ(list->refreshFooter()->scrollView(), list.get());
}

// A short list keeps its auto footer in sight: a reply that comes while the
// finger still moves must not start the footer again at each move, nor when
// the finger lifts; the next drag may.
TEST_F(RefreshTest, AutoFooterStartsOncePerDragEvenWhenItsReplyComesDuringTheDrag)
{
    list->setContentSize({375, 100});
    std::shared_ptr<ui::RefreshFooter> footer;
    // The handler ends the refresh at once, so the footer is idle again while the finger keeps
    // moving; across the five 30-point moves and the lift, only one run per drag is allowed.
    footer = ui::RefreshFooter::create(
        [this, &footer] {
            ++footerRuns;
            footer->endRefreshing(); // the reply, at once
        },
        ui::RefreshFooter::Kind::Auto);
    list->setRefreshFooter(footer);
    for (int drag = 1; drag <= 2; ++drag) {
        SCOPED_TRACE(drag);
        list->beginDragging();
        for (int move = 0; move < 5; ++move)
            list->dragBy({0, -30});
        list->endDragging();
        clock->advance(1);
        EXPECT_EQ(footerRuns, drag);
    }
}
