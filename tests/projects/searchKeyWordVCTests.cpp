/*
 * Tests the keyword search results screen. open signs in user 1, sets the keyword before showing
 * the screen and lets a second pass. Replies served or held for the project query decide what the
 * table shows. The tests check the title and request parameters, the empty-result label, paging by
 * pull-down and pull-up, where the list ends on screen, and the row actions of collecting, marking
 * not interested and opening details.
 */
#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Projects/projectDetailsVC.h"
#include "Projects/searchKeyWordVC.h"
#include "Projects/shouyeProjectCell.h"
#include "Services/Analytics.h"
#include "UI/NavigationController.h"
#include "UI/RefreshFooter.h"
#include "UI/RefreshHeader.h"
#include "UI/TableView.h"
#include "UI/Window.h"
#include "projects/ProjectsTest.h"
#include "projects/ScreenAccess.h"

namespace {

using Ids = std::vector<std::string>;

// The label the screen shows when a search yields no projects.
constexpr const char* kEmptyLabel = "抱歉，没有找到相关项目";

class SearchKeyWordVCTest : public ProjectsTest {
public:
    // The keyword is set before show, so the first request already carries it.
    void open(const std::string& keyword = "智能")
    {
        signIn(user(1));
        screen = searchKeyWordVC::create();
        screen->keyword = keyword;
        show(screen);
        driver().advance(1);
    }
    bool shows(const std::string& text) { return driver().viewWithText(text) != nullptr; }

    std::shared_ptr<searchKeyWordVC> screen;
};

} // namespace

TEST_F(SearchKeyWordVCTest, TheFirstPageLoadsWithoutTheHeaderAndAsksByKeyword)
{
    // Holding replies lets the test look at the screen before the first page arrives, and the
    // refresh header is not spinning at that point.
    holdReplies();
    serveProjects(projectIds(3));
    open("医疗");
    EXPECT_EQ(screen->title(), "医疗");
    EXPECT_FALSE(table().refreshHeader()->isRefreshing());
    // Releases the held reply, then stops holding so later requests are answered at once.
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().advance(1);
    EXPECT_EQ(rowIds(), projectIds(3));
    EXPECT_EQ(sentValues(kQuery, "keyWord"), Ids {"医疗"});
    // Only the keyword is filled in, and every filter parameter goes out empty.
    for (const char* key : {"type", "fields", "citys", "raunds"})
        EXPECT_EQ(lastEntry(kQuery, key), "") << key;
}

TEST_F(SearchKeyWordVCTest, NoMatchesSayItAndAPullDownHidesTheLabelWhileItRuns)
{
    serveProjects({});
    open("不存在");
    EXPECT_TRUE(shows(kEmptyLabel));
    // With the refresh held, the empty label must be hidden while the request is outstanding. It
    // returns once the empty reply lands.
    holdReplies();
    pullDown();
    EXPECT_FALSE(shows(kEmptyLabel));
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().advance(1);
    EXPECT_TRUE(shows(kEmptyLabel));
}

// A refresh without rows empties the list rather than keep the rows of the earlier search.
TEST_F(SearchKeyWordVCTest, ARefreshWithoutRowsEmptiesTheList)
{
    serveProjects(projectIds(3));
    open();
    serveProjects({});
    pullDown();
    EXPECT_EQ(rowIds(), Ids {});
    EXPECT_TRUE(shows(kEmptyLabel));
}

TEST_F(SearchKeyWordVCTest, FurtherPagesEndTheListWhenEmptyOrLast)
{
    // A first page marked last still shows its rows and leaves the footer as it was.
    reply(kQuery, listReply({"p1", "p2"}, true));
    open();
    EXPECT_EQ(rowIds(), (Ids {"p1", "p2"}));
    EXPECT_FALSE(table().refreshFooter()->hasNoMoreData());

    // A further page without rows ends the list: later pull-ups ask for nothing.
    reply(kQuery, R"({"retCode": 1, "data": {"projects": []}, "page": {"lastPage": false}})");
    pullUp();
    EXPECT_TRUE(table().refreshFooter()->hasNoMoreData());
    EXPECT_TRUE(shows("没有更多了"));
    pullUp();
    // The second pull-up sent nothing, so only page numbers 1 and 2 were requested.
    EXPECT_EQ(sentValues(kQuery, "pageNo"), (Ids {"1", "2"}));
    EXPECT_EQ(rowIds(), (Ids {"p1", "p2"}));

    // After a refresh, the page holding the last rows shows them and ends with no more data.
    reply(kQuery, listReply({"p1", "p2"}));
    pullDown();
    EXPECT_FALSE(table().refreshFooter()->hasNoMoreData());
    reply(kQuery, listReply({"p3"}, true));
    pullUp();
    // The refresh restarts paging at 1, so the page numbers sent read 1, 2, 1, 2.
    EXPECT_EQ(sentValues(kQuery, "pageNo"), (Ids {"1", "2", "1", "2"}));
    EXPECT_EQ(rowIds(), (Ids {"p1", "p2", "p3"}));
    EXPECT_TRUE(table().refreshFooter()->hasNoMoreData());
    EXPECT_TRUE(shows("没有更多了"));
}

// The list lies below the opaque bar and ends at the screen's edge, so the
// end of a long list ("已经到底了") shows whole above it.
TEST_F(SearchKeyWordVCTest, TheEndOfALongListShowsWholeAboveTheScreensEdge)
{
    serveProjects(projectIds(10));
    open();
    // Scrolls to the end, loads an empty further page, then scrolls again so the end-of-list text
    // comes into view.
    driver().scrollTo(table(), table().maximumContentOffset());
    reply(kQuery, R"({"retCode": 1, "data": {"projects": []}})");
    pullUp();
    driver().scrollTo(table(), table().maximumContentOffset());
    ui::View* end = driver().viewWithText("已经到底了");
    ASSERT_NE(end, nullptr);
    const double screenBottom = driver().window()->bounds().height();
    // Both the table's bottom and the end label's bottom must lie within the window's height.
    EXPECT_LE(host::Driver::frameInWindow(table()).maxY(), screenBottom);
    EXPECT_LE(host::Driver::frameInWindow(*end).maxY(), screenBottom);
}

TEST_F(SearchKeyWordVCTest, RowActionsAreTheHomeListsWithTheSearchsWordsAndNoEvent)
{
    // Analytics is started so that any event would be recorded, which makes the empty-events check
    // meaningful.
    svc::Analytics::shared().start("test-key", 0, std::nullopt);
    // p1 is passed as the second argument, and the first tap on its collect button sends isDelete
    // "1" and clears the button's type.
    serveProjects(projectIds(3), {"p1"});
    open();
    reply("/collection/modify.json", R"({"retCode": 1})");
    ASSERT_TRUE(driver().tap(*card(0)->collect));
    EXPECT_EQ(lastEntry("/collection/modify.json", "isDelete"), "1");
    EXPECT_FALSE(card(0)->collect->type);
    EXPECT_TRUE(svc::Analytics::shared().events().empty());

    reply("/project/addNotInterested.json", R"({"retCode": 1})");
    ASSERT_TRUE(driver().tap(*card(1)->notInterest));
    EXPECT_TRUE(alertShows("提示", "对该项目不感兴趣，以后不再推荐", {"确定", "取消"}));
    ASSERT_TRUE(pressAlert("确定"));
    // Confirming removes card 1 (p2), leaving p1 and p3.
    EXPECT_EQ(rowIds(), (Ids {"p1", "p3"}));
    EXPECT_TRUE(shows("删除成功"));

    reply("/project/getDetails.json", R"({"retCode": 1, "data": {"project": {"name": "甲"}}})");
    // After the removal, card 1 holds p3, so details open for p3.
    ASSERT_TRUE(driver().tap(*card(1)->viewlable));
    driver().advance(1);
    auto* details = dynamic_cast<projectDetailsVC*>(topScreen());
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(projectDetailsVCTestAccess::search(*details));
    EXPECT_EQ(projectDetailsVCTestAccess::myid(*details), "p3");
    EXPECT_FALSE(projectDetailsVCTestAccess::isCollected(*details));
    reply("/collection/modify.json", R"({"retCode":1})");
    ASSERT_TRUE(driver().tapNamed("collectAction"));
    // Collecting from the details screen sends an empty isDelete. Once back, the card reflects the
    // new collected state.
    EXPECT_EQ(lastEntry("/collection/modify.json", "isDelete"), "");
    topScreen()->navigationController()->pop(false);
    driver().advance(1);
    EXPECT_TRUE(card(1)->collect->type);
}
