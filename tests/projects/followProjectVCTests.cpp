/*
 * Screen tests of followProjectVC, which shows followed projects for number 1 and collected
 * projects for number 2. The tests cover titles, the empty box, swipe-to-delete, overlapping
 * loads, and deletes that resolve only after their reply. They also cover taps into
 * projectDetailsVC and the bars restored on back. Each test registers a reply per action before
 * acting, opens the list over another screen, and reads rows through each cell's model id. Replies
 * can be held and released one at a time to fix the order in which overlapping requests resolve.
 */
#include <gtest/gtest.h>

#include "Core/HouseLook.h"
#include "Foundation/NotificationCenter.h"
#include "Projects/collectSuccess.h"
#include "Projects/followProjectCell.h"
#include "Projects/followProjectVC.h"
#include "Projects/newProjectMd.h"
#include "Projects/projectDetailsVC.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/RefreshHeader.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "projects/DetailScreenTest.h"
#include "projects/ScreenAccess.h"

namespace {

using Ids = std::vector<std::string>;

// Number 1 loads from the first action and number 2 from the second, as the first test checks.
constexpr const char* kFollowed = "/project/getFollowingProjects.json";
constexpr const char* kCollected = "/collection/query.json";

std::string listReply(const Ids& ids, bool collected = false)
{
    fnd::Value rows = fnd::Value::array();
    for (const std::string& id : ids) {
        // The intro holds a literal "/n", which the cell must show as a line break. Rows differ
        // only in id and name.
        fnd::Value row {{"id", id}, {"name", "项目" + id}, {"intro", "第一句/n第二句"}, {"field", "人工智能"},
                        {"amount", 500}, {"city", "北京"}, {"raund", "A轮"}, {"imageList", ""}};
        if (collected)
            row["collectionId"] = "c" + id;
        rows.push_back(row);
    }
    // lastPage is always false here, yet the first test expects no refresh footer, so the list
    // offers a single page regardless.
    return fnd::Value {{"retCode", 1}, {"data", {{"projects", rows}}}, {"page", {{"lastPage", false}}}}.dump();
}

class FollowProjectVCTest : public DetailScreenTest {
public:
    // The list of `number`, opened from the personal centre (navigation bar hidden).
    followProjectVC& open(long number)
    {
        signIn(user(1));
        screen = followProjectVC::create();
        screen->setNumber(number);
        // The true flag opens the list as from the personal centre, whose hidden navigation bar
        // the back test expects to be restored.
        showOverList(screen, true);
        return *screen;
    }
    Ids rowIds()
    {
        Ids ids;
        ui::TableView& shown = table();
        shown.layoutIfNeeded();
        for (long row = 0; row < shown.numberOfRowsInSection(0); ++row) {
            auto* cell = dynamic_cast<followProjectCell*>(cellAt(0, row));
            // A row without a followProjectCell, or with a cell that has no model, reads as "?",
            // so the result keeps one entry per row.
            ids.push_back(cell && cell->md() ? cell->md()->myid : "?");
        }
        return ids;
    }
    bool boxShown()
    {
        ui::View* box = followProjectVCTestAccess::emptyBox(*screen);
        // A box that was never created counts as not shown.
        return box && !box->isHidden();
    }
    void pullDown()
    {
        // A failing assertion returns only from this helper. The tick lets the refresh reply be
        // handled.
        ASSERT_TRUE(driver().pullDown(table()));
        driver().advance(1);
    }

    std::shared_ptr<followProjectVC> screen;
};

} // namespace

// Each list has its title, action, empty box and swipe rule.
TEST_F(FollowProjectVCTest, EachListHasItsTitleBoxAndSwipeRule)
{
    struct Case {
        long number;
        const char* action;
        const char* title;
        const char* emptyText;
        bool swipes;
    };
    const Case cases[] = {
        {1, kFollowed, "我跟进的项目", "暂无跟进项目", false},
        {2, kCollected, "我收藏的项目", "您还没有收藏的项目", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Clearing the sent requests makes the count below cover only this case's opening load.
        host.transport().clearRequests();
        reply(c.action, listReply({}));
        open(c.number);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(sent(c.action).size(), 1u);
        EXPECT_TRUE(boxShown());
        EXPECT_TRUE(shows(c.emptyText));
        EXPECT_EQ(table().refreshFooter(), nullptr) << "one page only";
        EXPECT_FALSE(tabs->isTabBarVisible());
        EXPECT_FALSE(list().navigationController()->isNavigationBarHidden());

        reply(c.action, listReply({"a"}));
        pullDown();
        EXPECT_EQ(rowIds(), Ids {"a"});
        EXPECT_FALSE(boxShown());
        // Only the collected list lets a row be swiped to delete. A confirmation alert, if one
        // appears, is dismissed so the next case starts without it.
        EXPECT_EQ(static_cast<bool>(driver().swipeToDelete(table(), ui::IndexPath::forRow(0, 0))), c.swipes);
        if (driver().currentAlert()) {
            EXPECT_TRUE(pressAlert("确定"));
        }
    }
    // The last load of the collected list, its pull-down, still asks for page 1.
    EXPECT_EQ(lastEntry(kCollected, "pageNo"), "1");
}

// A failure reply shows its alert and keeps the rows, without the empty box.
TEST_F(FollowProjectVCTest, AFailureKeepsTheRows)
{
    reply(kCollected, listReply({"a", "b"}, true));
    open(2);
    reply(kCollected, R"({"retCode":0,"msg":"服务器忙"})");
    pullDown();
    EXPECT_TRUE(alertShows("提示", "服务器忙", {"确定"}));
    EXPECT_TRUE(pressAlert("确定"));
    EXPECT_EQ(rowIds(), (Ids {"a", "b"}));
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(table().refreshHeader()->isRefreshing());
}

// The first load and a pull-down that overlap: whichever reply comes first,
// the rows are the pull-down's, once each.
TEST_F(FollowProjectVCTest, OverlappingLoadsLeaveTheNewerRowsOnce)
{
    for (bool newerFirst : {false, true}) {
        SCOPED_TRACE(newerFirst ? "the pull-down's reply first" : "the first load's reply first");
        holdReplies();
        reply(kCollected, listReply({"a", "b"}, true));
        open(2);
        reply(kCollected, listReply({"b", "c"}, true));
        ASSERT_TRUE(driver().pullDown(table()));
        // Both the opening load and the pull-down are held. Index 0 is the opening load and index
        // 1 the pull-down, so newerFirst releases the pull-down's reply before the older one.
        ASSERT_EQ(host.transport().heldCount(), 2u);
        host.transport().releaseHeld(newerFirst ? 1 : 0);
        // Draining handles the first released reply before the other is released, which fixes the
        // order in which the replies arrive.
        driver().drain();
        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().advance(1);
        EXPECT_EQ(rowIds(), (Ids {"b", "c"}));
    }
}

// A delete removes the row of its project once the reply arrives, wherever
// that row is by then; deleting the last row shows the box; a refused delete
// keeps the row.
TEST_F(FollowProjectVCTest, DeletesRemoveTheirProjectAfterTheReply)
{
    reply(kCollected, listReply({"a", "b", "c"}, true));
    open(2);
    holdReplies();
    reply("/collection/modify.json", R"({"retCode":1})");
    ASSERT_TRUE(driver().swipeToDelete(table(), ui::IndexPath::forRow(1, 0)));
    EXPECT_EQ(lastEntry("/collection/modify.json", "projectId"), "b");
    EXPECT_EQ(lastEntry("/collection/modify.json", "isDelete"), "1");
    EXPECT_EQ(rowIds(), (Ids {"a", "b", "c"})) << "nothing goes before the reply";
    // A pull-down moves the project down before the delete's reply.
    reply(kCollected, listReply({"x", "y", "b"}, true));
    ASSERT_TRUE(driver().pullDown(table()));
    // Index 1 is the pull-down's reply. The delete's reply, at index 0, stays held, so b has moved
    // to row 2 before the delete resolves.
    host.transport().releaseHeld(1);
    driver().advance(1);
    EXPECT_EQ(rowIds(), (Ids {"x", "y", "b"}));
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().advance(1);
    // The delete removed b by its project id, not the row 1 where it was swiped.
    EXPECT_EQ(rowIds(), (Ids {"x", "y"}));

    reply("/collection/modify.json", R"({"retCode":0,"msg":"取消收藏失败"})");
    ASSERT_TRUE(driver().swipeToDelete(table(), ui::IndexPath::forRow(0, 0)));
    EXPECT_TRUE(alertShows("提示", "取消收藏失败", {"确定"}));
    EXPECT_TRUE(pressAlert("确定"));
    EXPECT_EQ(rowIds(), (Ids {"x", "y"}));

    reply("/collection/modify.json", R"({"retCode":1})");
    for (int left = 2; left > 0; --left)
        ASSERT_TRUE(driver().swipeToDelete(table(), ui::IndexPath::forRow(0, 0)));
    driver().advance(1);
    EXPECT_EQ(rowIds(), Ids {});
    EXPECT_TRUE(boxShown());
    EXPECT_TRUE(shows("您还没有收藏的项目"));
}

// A tap opens the details: a followed project as its row says, a collected
// one as collected; un-collecting there tells the home list.
TEST_F(FollowProjectVCTest, ATapOpensTheDetailsWithTheRowsCollectState)
{
    struct Case {
        const char* name;
        long number;
        const char* action;
        bool rowCollected;
        bool opensCollected;
    };
    const Case cases[] = {
        {"followed, not collected", 1, kFollowed, false, false},
        {"followed and collected", 1, kFollowed, true, true},
        {"collected", 2, kCollected, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.action, listReply({"a", "b"}, c.rowCollected));
        reply(kDetails, detailsReply(fullProject()));
        open(c.number);
        ASSERT_TRUE(driver().tap("项目b"));
        driver().advance(1);
        EXPECT_EQ(lastEntry(kDetails, "id"), "b");
        auto* details = dynamic_cast<projectDetailsVC*>(top());
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(projectDetailsVCTestAccess::isCollected(*details), c.opensCollected);
        // Whichever list it comes from, the details screen opens with vc 2 and the tapped row's
        // id.
        EXPECT_EQ(projectDetailsVCTestAccess::vc(*details), 2);
        EXPECT_EQ(projectDetailsVCTestAccess::myid(*details), "b");
    }

    std::vector<std::string> posted;
    // Collects the project id of each collect-success notification posted while the details screen
    // is shown.
    fnd::ObserverToken token = fnd::NotificationCenter::defaultCenter().addObserver(
        kCollectSuccessNotification, nullptr,
        [&](const fnd::Notification& note) { posted.push_back(collectSuccessProjectId(note)); });
    reply("/collection/modify.json", R"({"retCode":1})");
    // The last case opened b as collected, so this tap un-collects it and posts b.
    ASSERT_TRUE(driver().tapNamed("collectAction"));
    EXPECT_EQ(posted, Ids {"b"});
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);
    EXPECT_EQ(top(), screen.get());
    EXPECT_EQ(rowIds(), (Ids {"a", "b"})) << "the list hears nothing; the next pull-down shows it";
}

// Back leaves for the personal centre: navigation bar hidden, tab bar shown.
TEST_F(FollowProjectVCTest, BackRestoresThePersonalCentresBars)
{
    reply(kFollowed, listReply({"a"}));
    open(1);
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);
    EXPECT_EQ(top(), &list());
    EXPECT_TRUE(list().navigationController()->isNavigationBarHidden());
    EXPECT_TRUE(tabs->isTabBarVisible());
}

// A row shows the project's summary: the introduction's "/n" as a line break
// and the amount in red before the city and round.
TEST_F(FollowProjectVCTest, ARowShowsTheProjectsSummary)
{
    reply(kFollowed, listReply({"a"}));
    open(1);
    auto* cell = dynamic_cast<followProjectCell*>(cellAt(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->views().projectName->text(), "项目a");
    EXPECT_EQ(cell->views().projectIntrol->text(), "第一句\n第二句");
    EXPECT_EQ(cell->views().amount->text(), "500万/北京/A轮");
    // Only the first four characters, the amount and its unit, are red; the rest of the text keeps
    // the default dark grey.
    EXPECT_EQ(cell->views().amount->colorSpans(), (std::vector<gfx::ColorSpan> {{0, 4, HouseColors::themeRed}}));
    EXPECT_EQ(cell->views().amount->textColor(), gfx::Color::rgb(51, 51, 51));
}
