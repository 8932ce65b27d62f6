/*
 * Drives the project home list, projectVC, through ProjectsTest. Tests script replies for the
 * query, collect, not-interested and details endpoints, pull and tap through the driver, and check
 * the requests sent, the row ids, each card's collect state and the toasts or alerts shown.
 * Replies can be held and released in any order, so a test can answer an older request after a
 * refresh changed the list. This shows that actions find their row by project id, not by position.
 * Other tests cover an offline start, lost answers, unreadable replies, double taps, and the
 * hand-over to the details and search screens.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Foundation/UserDefaults.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/projectDetailsVC.h"
#include "Projects/collectSuccess.h"
#include "Projects/projectVC.h"
#include "Projects/searchProjectVC.h"
#include "Projects/shouyeProjectCell.h"
#include "Services/Analytics.h"
#include "UI/NavigationController.h"
#include "UI/RefreshFooter.h"
#include "UI/RefreshHeader.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "projects/ProjectsTest.h"
#include "projects/ScreenAccess.h"

namespace {

using Ids = std::vector<std::string>;

// The endpoint paths that requests are matched against; kEmptyLabel is the text the list shows
// when it has no rows.
constexpr const char* kModify = "/collection/modify.json";
constexpr const char* kNotInterested = "/project/addNotInterested.json";
constexpr const char* kDetails = "/project/getDetails.json";
constexpr const char* kEmptyLabel = "抱歉,没有找到相关项目";

class ProjectVCTest : public ProjectsTest {
public:
    ui::NavigationController& navigation() { return *home->navigationController(); }
    bool noMoreData() { return table().refreshFooter()->hasNoMoreData(); }
    bool shows(const std::string& text) { return driver().viewWithText(text) != nullptr; }
    // The row actions tap a control of the card at a row, reached by a pointer to member so that
    // one helper serves collect, notInterest and viewlable.
    void tapCollect(long row) { tapOn(row, &shouyeProjectCell::collect); }
    void tapNotInterested(long row) { tapOn(row, &shouyeProjectCell::notInterest); }
    void tapCard(long row) { tapOn(row, &shouyeProjectCell::viewlable); }
    template <typename Control>
    void tapOn(long row, std::shared_ptr<Control> shouyeProjectCell::*control)
    {
        shouyeProjectCell* shown = card(row);
        ASSERT_NE(shown, nullptr) << "no card at row " << row;
        // The member pointer picks the control on the card shown at row; a missing card fails the
        // test before any tap.
        ASSERT_TRUE(driver().tap(*(shown->*control)));
    }
    bool collectedShown(long row)
    {
        shouyeProjectCell* shown = card(row);
        // A row counts as collected only when both the button and its image carry a nonzero type;
        // no card at the row reads as not collected.
        return shown && shown->collect->type && shown->collectImage->type;
    }

    std::shared_ptr<projectVC> home;
};

} // namespace

// Three pull-ups after the first page, a pull-down, a pull-up.
TEST_F(ProjectVCTest, PullsAskForThePagesInOrder)
{
    // 45 projects at 10 per page: the first page loads on show, and three pull-ups ask for pages 2
    // to 4. The pull-down starts again at 1, so the next pull-up asks for 2.
    serveProjects(projectIds(45));
    home = showHome();
    for (int pull = 0; pull < 3; ++pull)
        pullUp();
    pullDown();
    pullUp();
    EXPECT_EQ(sentValues(kQuery, "pageNo"), (Ids {"1", "2", "3", "4", "1", "2"}));
    // All six requests use type 1 with empty keyWord and fields, as the home list sends no search.
    EXPECT_EQ(sentValues(kQuery, "type"), Ids(6, "1"));
    EXPECT_EQ(lastEntry(kQuery, "keyWord"), "");
    EXPECT_EQ(lastEntry(kQuery, "fields"), "");
    // After the refresh only pages 1 and 2 are held: 20 rows, not those 20 added to the 40 before.
    EXPECT_EQ(rowIds(), projectIds(20));
}

// "lastPage" is true on the page that holds the last rows: they are shown.
TEST_F(ProjectVCTest, TheLastPageShowsItsRowsAndEndsWithNoMoreData)
{
    // With 15 projects, page 2 holds rows 11 to 15 and is the last page. Its rows are still added,
    // and the footer then refuses further pull-ups.
    serveProjects(projectIds(15));
    home = showHome();
    pullUp();
    EXPECT_EQ(rowIds(), projectIds(15));
    EXPECT_TRUE(noMoreData());
    EXPECT_TRUE(shows("没有更多了"));
    pullUp();
    // The pull-up after the last page sends nothing, so there are two queries in all.
    EXPECT_EQ(sent(kQuery).size(), 2u);

    // A pull-down clears the no-more-data state and reloads only the first 10 rows.
    pullDown();
    EXPECT_FALSE(noMoreData());
    EXPECT_EQ(rowIds(), projectIds(10));
}

TEST_F(ProjectVCTest, ModesSendTheirTypeAndTheShownModeSendsNothing)
{
    serveProjects(projectIds(12));
    home = showHome();
    struct Step {
        const char* tap;
        size_t requests;
        const char* type;
    };
    // Tapping the mode already shown sends nothing, so the counts stay at 2 and 3 on the repeated
    // taps. Each change of mode starts again at page 1.
    const Step steps[] = {{"最热", 2, "2"}, {"最热", 2, "2"}, {"最新", 3, "1"}, {"最新", 3, "1"}, {"最热", 4, "2"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tap);
        ASSERT_TRUE(driver().tap(step.tap));
        driver().advance(1);
        EXPECT_EQ(sent(kQuery).size(), step.requests);
        EXPECT_EQ(lastEntry(kQuery, "type"), step.type);
        EXPECT_EQ(lastEntry(kQuery, "pageNo"), "1");
    }
    // The shown mode's label is in the theme red, the other in grey 102,102,102.
    EXPECT_EQ(driver().textColor(*driver().viewWithText("最热")), HouseColors::themeRed);
    EXPECT_EQ(driver().textColor(*driver().viewWithText("最新")), gfx::Color::rgb(102, 102, 102));
}

TEST_F(ProjectVCTest, RepliesThatKeepEmptyOrRefuseTheList)
{
    reply(kQuery, listReply({"p1", "p2"}));
    home = showHome();
    EXPECT_FALSE(shows(kEmptyLabel));

    // "data" as the empty text leaves the rows.
    reply(kQuery, R"({"retCode": 1, "data": ""})");
    pullDown();
    EXPECT_EQ(rowIds(), (Ids {"p1", "p2"}));
    EXPECT_FALSE(shows(kEmptyLabel));

    // A failure shows its message and ends the indicator.
    reply(kQuery, R"({"retCode": 0, "msg": "服务繁忙"})");
    pullDown();
    EXPECT_TRUE(alertShows("提示", "服务繁忙", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    // The refresh indicator ends even though the rows stay as they were.
    EXPECT_FALSE(table().refreshHeader()->isRefreshing());
    EXPECT_EQ(rowIds(), (Ids {"p1", "p2"}));

    // A refresh without rows empties the list and says so; a non-object "data" too.
    for (const char* empty : {R"({"retCode": 1, "data": {"projects": []}})", R"({"retCode": 1, "data": [1, 2]})"}) {
        SCOPED_TRACE(empty);
        // Each empty reply follows a refresh to one row, so the emptying is a visible change.
        reply(kQuery, listReply({"p1"}));
        pullDown();
        reply(kQuery, empty);
        pullDown();
        EXPECT_EQ(rowIds(), Ids {});
        EXPECT_TRUE(shows(kEmptyLabel));
    }

    // A transport failure ends the indicator too.
    failTransport(kQuery);
    pullDown();
    EXPECT_FALSE(table().refreshHeader()->isRefreshing());
}

TEST_F(ProjectVCTest, StartingOfflineSendsNothingAndShowsNoLabel)
{
    // With the stored network value "none", neither the list nor the banners are queried, no empty
    // label shows and no refresh stays running.
    fnd::UserDefaults::standard().setObject("none", "network");
    serveProjects(projectIds(5));
    home = showHome();
    pullDown();
    pullUp();
    EXPECT_TRUE(sent(kQuery).empty());
    EXPECT_TRUE(sent(kBanners).empty());
    EXPECT_FALSE(shows(kEmptyLabel));
    EXPECT_FALSE(table().refreshHeader()->isRefreshing());
}

// The collect reply finds its row by id after a refresh moved it.
TEST_F(ProjectVCTest, CollectFindsItsRowByIdWhenTheListChangedMeanwhile)
{
    serveProjects(projectIds(10));
    home = showHome();
    // Replies are held so the collect answer arrives after the refresh. releaseHeld(1) answers the
    // query first, then releaseHeld(0) answers the collect for p3, which is now at row 1.
    holdReplies();
    reply(kModify, R"({"retCode": 1, "msg": "已收藏"})");
    tapCollect(2);
    EXPECT_EQ(lastEntry(kModify, "projectId"), "p3");
    EXPECT_EQ(lastEntry(kModify, "isDelete"), "");
    serveProjects({"p9", "p3", "p1"});
    pullDown();
    host.transport().releaseHeld(1);
    driver().drain();
    host.transport().releaseHeld(0);
    driver().drain();
    holdReplies(false);

    EXPECT_EQ(rowIds(), (Ids {"p9", "p3", "p1"}));
    // Only p3's card is marked, although the tap was on row 2.
    EXPECT_FALSE(collectedShown(0));
    EXPECT_TRUE(collectedShown(1));
    EXPECT_FALSE(collectedShown(2));
    EXPECT_TRUE(shows("已收藏"));
    // Drawn again from its model, the row still shows it.
    table().reloadData();
    EXPECT_TRUE(collectedShown(1));
}

TEST_F(ProjectVCTest, UncollectingSendsTheUsageEventAndCollectingNone)
{
    svc::Analytics::shared().start("test-key", 0, std::nullopt);
    // p2 starts collected, so the tap on row 1 un-collects and the tap on row 0 collects.
    serveProjects(projectIds(3), {"p2"});
    home = showHome();
    reply(kModify, R"({"retCode": 1})");
    ASSERT_TRUE(collectedShown(1));
    tapCollect(1);
    EXPECT_EQ(lastEntry(kModify, "isDelete"), "1");
    EXPECT_FALSE(collectedShown(1));
    EXPECT_TRUE(shows("已取消"));
    tapCollect(0);
    EXPECT_EQ(lastEntry(kModify, "isDelete"), "");
    size_t events = 0;
    for (const svc::AnalyticsEvent& event : svc::Analytics::shared().events())
        events += event.name == "collectionProject";
    // Of the two taps, only the un-collect records collectionProject.
    EXPECT_EQ(events, 1u);

    // A refused collect shows the message and changes nothing.
    reply(kModify, R"({"retCode": 0, "msg": "项目不存在"})");
    tapCollect(2);
    EXPECT_TRUE(alertShows("提示", "项目不存在", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    // A refusal leaves p3 not collected and shows the server's msg in an alert.
    EXPECT_FALSE(collectedShown(2));
}

// A double tap on a row action sends one request: the second tap finds the
// first on its way and does nothing; once it settled, the next tap sends.
// Another card's tap meanwhile is its own and goes out at once.
TEST_F(ProjectVCTest, EachRowActionSendsOneRequestPerRowAtATime)
{
    struct Case {
        const char* name;
        const char* action;
        // Not interested also needs its confirm alert pressed before it sends.
        std::function<void(ProjectVCTest&, long row)> tap;
    };
    const Case cases[] = {
        {"collect", kModify, [](ProjectVCTest& t, long row) { t.tapCollect(row); }},
        {"not interested", kNotInterested,
         [](ProjectVCTest& t, long row) {
             t.tapNotInterested(row);
             EXPECT_TRUE(t.pressAlert("确定"));
         }},
    };
    serveProjects(projectIds(5));
    home = showHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both replies refuse, so each settled request leaves an alert to dismiss; holding them
        // keeps row 0's request in flight.
        reply(c.action, R"({"retCode": 0, "msg": "稍后再试"})");
        holdReplies();
        c.tap(*this, 0);
        c.tap(*this, 0);
        EXPECT_EQ(sent(c.action).size(), 1u);
        c.tap(*this, 1);
        EXPECT_EQ(sent(c.action).size(), 2u) << "another card waits for nobody";
        EXPECT_EQ(entry(c.action, 1, "projectId"), "p2");
        // Row 0 is still waiting, so this tap is ignored.
        c.tap(*this, 0);
        EXPECT_EQ(sent(c.action).size(), 2u);
        // Releasing both held replies settles rows 0 and 1, each with its own alert dismissed in
        // turn; after that row 0 sends again.
        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().drain();
        ASSERT_TRUE(pressAlert("确定"));
        driver().drain();
        ASSERT_TRUE(pressAlert("确定"));
        c.tap(*this, 0);
        EXPECT_EQ(sent(c.action).size(), 3u);
        ASSERT_TRUE(pressAlert("确定"));
        // Requests are cleared so the next action's counts start from zero.
        host.transport().clearRequests();
    }
}

TEST_F(ProjectVCTest, NotInterestedRemovesItsRowByIdAndLeavesAListThatLostIt)
{
    serveProjects(projectIds(5));
    home = showHome();
    reply(kNotInterested, R"({"retCode": 1})");
    tapNotInterested(2);
    EXPECT_TRUE(alertShows("提示", "我对该项目不感兴趣,以后不再推荐", {"确定", "取消"}));
    // Cancelling the confirm alert sends nothing.
    ASSERT_TRUE(pressAlert("取消"));
    EXPECT_TRUE(sent(kNotInterested).empty());

    tapNotInterested(2);
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_EQ(lastEntry(kNotInterested, "projectId"), "p3");
    // Success removes p3 by id, leaving four rows, and shows 删除成功.
    EXPECT_EQ(rowIds(), (Ids {"p1", "p2", "p4", "p5"}));
    EXPECT_TRUE(shows("删除成功"));

    // The row went away before the reply came: the list is left alone.
    holdReplies();
    // Row 2 is now p4, and the refresh drops it. The query is answered first, so when p4's answer
    // comes the list has no row to remove and stays as the refresh left it.
    tapNotInterested(2);
    ASSERT_TRUE(pressAlert("确定"));
    serveProjects({"p5", "p1", "p2"});
    pullDown();
    host.transport().releaseHeld(1);
    driver().drain();
    host.transport().releaseHeld(0);
    driver().drain();
    EXPECT_EQ(rowIds(), (Ids {"p5", "p1", "p2"}));
}

TEST_F(ProjectVCTest, DetailsOpenWithTheCollectStateOfTheModel)
{
    // 20 projects with p2 collected; the pull-up loads the second page so that row 19 exists.
    serveProjects(projectIds(20), {"p2"});
    home = showHome();
    pullUp();
    // team arrives as JSON text inside the project, which the details parse into one member.
    reply(kDetails, R"({"retCode": 1, "data": {"project": {"name": "青橙健康", "team": "[{\"name\": \"沈一帆\"}]"}}})");
    // The reply comes after the card scrolled away: the model still answers.
    holdReplies();
    tapCard(1);
    EXPECT_EQ(lastEntry(kDetails, "id"), "p2");
    // The reply is released only after row 19 was brought up, yet the details still get p2's
    // model: its name, collected state and id.
    card(19);
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().advance(1);

    auto* details = dynamic_cast<projectDetailsVC*>(navigation().topViewController());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(projectDetailsMd::shown(projectDetailsVCTestAccess::pmd(*details)->name), "青橙健康");
    EXPECT_TRUE(projectDetailsVCTestAccess::isCollected(*details));
    EXPECT_FALSE(projectDetailsVCTestAccess::search(*details));
    EXPECT_EQ(projectDetailsVCTestAccess::myid(*details), "p2");
    const auto& members = ProjectDetailTableTestAccess::members(projectDetailsVCTestAccess::detailTable(*details));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].name, "沈一帆");
    EXPECT_FALSE(tabs->isTabBarVisible());

    // The detail screen un-collects: back on the list, the row shows it.
    reply("/collection/modify.json", R"({"retCode":1})");
    ASSERT_TRUE(driver().tapNamed("collectAction"));
    EXPECT_EQ(lastEntry("/collection/modify.json", "isDelete"), "1");
    navigation().pop(false);
    driver().advance(1);
    EXPECT_FALSE(collectedShown(1));
}

TEST_F(ProjectVCTest, DetailsWithoutATeamOrWithAStrangeOneStillOpen)
{
    serveProjects(projectIds(2));
    home = showHome();
    // No team, a numeric team and a team text that is no JSON all give no members, and the details
    // still open.
    for (const char* project : {R"({"name": "甲"})", R"({"name": "乙", "team": 5})", R"({"name": "丙", "team": "not json"})"}) {
        SCOPED_TRACE(project);
        reply(kDetails, std::string(R"({"retCode": 1, "data": {"project": )") + project + "}}");
        tapCard(0);
        driver().advance(1);
        auto* details = dynamic_cast<projectDetailsVC*>(navigation().topViewController());
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(ProjectDetailTableTestAccess::members(projectDetailsVCTestAccess::detailTable(*details)).empty());
        navigation().pop(false);
        driver().advance(1);
    }
    // A refused details request opens nothing and shows the server's msg.
    reply(kDetails, R"({"retCode": 0, "msg": "项目不存在"})");
    tapCard(0);
    EXPECT_TRUE(alertShows("提示", "项目不存在", {"确定"}));
}

TEST_F(ProjectVCTest, ATapOnAReusedCardFiresOnce)
{
    serveProjects(projectIds(20));
    home = showHome();
    pullUp();
    reply(kDetails, R"({"retCode": 0, "msg": "稍后再试"})");
    // Rows 0, 8, 16 and 19 are far apart in the list; each single tap must send exactly one
    // details request, whichever cell shows it.
    for (long row : {0L, 8L, 16L, 19L}) {
        SCOPED_TRACE(row);
        size_t before = sent(kDetails).size();
        tapCard(row);
        EXPECT_EQ(sent(kDetails).size(), before + 1);
        ASSERT_TRUE(pressAlert("确定"));
    }
}

TEST_F(ProjectVCTest, CollectSuccessUnmarksTheRowOfThePostedProject)
{
    // p3 and p4 start collected. Posting collect success for a button carrying p3 unmarks only
    // p3's row, and its model keeps it unmarked after reloadData.
    serveProjects(projectIds(4), {"p3", "p4"});
    home = showHome();
    auto detailCollectButton = CustomButton::create();
    detailCollectButton->projectId = "p3";
    postCollectSuccess(*detailCollectButton);
    EXPECT_FALSE(collectedShown(2));
    EXPECT_TRUE(collectedShown(3));
    table().reloadData();
    EXPECT_FALSE(collectedShown(2));
}

// With the server out of reach, a pull, "收藏" and a tap on a card change
// nothing and each says so with the one toast, which goes by itself. The
// list the application loads at start fails quietly.
TEST_F(ProjectVCTest, WithTheServerOutOfReachEachTapAndPullSaysSoOnce)
{
    const std::string noAnswer = "网络连接失败，请稍后重试";
    // Counts the lines of screen text equal to the connection-failed toast, so two toasts at once
    // would count 2.
    auto toastsShown = [&] {
        std::istringstream lines(driver().screenText());
        long count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line == noAnswer;
        return count;
    };
    // The first load fails without a toast.
    failTransport(kQuery);
    home = showHome();
    EXPECT_EQ(toastsShown(), 0);

    serveProjects(projectIds(3));
    pullDown();
    ASSERT_EQ(rowIds(), (Ids {"p1", "p2", "p3"}));
    EXPECT_EQ(toastsShown(), 0);
    // From here every request to these three endpoints fails in transport.
    for (const char* action : {kQuery, kModify, kDetails})
        failTransport(action);

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* action;
    };
    const Step steps[] = {
        {"pull to refresh", [&] { pullDown(); }, kQuery},
        {"收藏", [&] { tapCollect(1); }, kModify},
        {"opening a project", [&] { tapCard(2); }, kDetails},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const size_t sentBefore = sent(step.action).size();
        step.act();
        driver().drain();
        // Each step still sends its request. The failure changes no rows, no collect state and no
        // screen, and opens no alert.
        EXPECT_EQ(sent(step.action).size(), sentBefore + 1);
        EXPECT_EQ(toastsShown(), 1);
        EXPECT_EQ(rowIds(), (Ids {"p1", "p2", "p3"}));
        EXPECT_FALSE(collectedShown(1));
        EXPECT_EQ(navigation().topViewController(), home.get());
        EXPECT_TRUE(noAlert());
        driver().advance(2);
        // After advancing by 2 the toast is gone, so the next step counts from zero.
        EXPECT_EQ(toastsShown(), 0);
    }

    // A pull and a tap at once still show one toast.
    pullDown();
    // Two failures close together show one toast, not two.
    tapCollect(0);
    EXPECT_EQ(toastsShown(), 1);
}

// Another status, a body that is no JSON object and a refusal without words
// are no reply a person can read: after a pull or "收藏" each shows the
// failure toast, never an empty alert. The list the application loads at
// start stays quiet; a refusal in the server's words shows its alert.
TEST_F(ProjectVCTest, AReplyNobodyCanReadSaysSoAfterAPullOrACollect)
{
    const std::string noAnswer = "网络连接失败，请稍后重试";
    struct Reply {
        const char* name;
        const char* body;
        long status;
    };
    // Non-200 statuses, bodies that are no JSON object and refusals without a text msg are all
    // treated as unreadable.
    const Reply replies[] = {
        {"status 502", "<html>Bad Gateway</html>", 502},
        {"status 404", R"({"retCode":1})", 404},
        {"an HTML page", "<html><body>请先登录</body></html>", 200},
        {"an empty body", "", 200},
        {"a refusal without msg", R"({"retCode":0})", 200},
        {"a refusal whose msg is no text", R"({"retCode":0,"msg":{"code":7}})", 200},
    };
    for (const Reply& r : replies) {
        SCOPED_TRACE(r.name);
        reply(kQuery, r.body, r.status);
        // Each reply kind first meets a new home screen's initial load, which must stay quiet.
        home = showHome();
        EXPECT_FALSE(shows(noAnswer)) << "the first load is nobody's tap";
        EXPECT_TRUE(noAlert());
        // A good reply then fills three rows, so the collect step has a row 1.
        serveProjects(projectIds(3));
        pullDown();
        ASSERT_EQ(rowIds(), (Ids {"p1", "p2", "p3"}));

        const std::pair<const char*, std::function<void()>> steps[] = {
            {"pull", [&] { pullDown(); }},
            {"收藏", [&] { tapCollect(1); }},
        };
        reply(kQuery, r.body, r.status);
        reply(kModify, r.body, r.status);
        for (const auto& [name, act] : steps) {
            SCOPED_TRACE(name);
            act();
            driver().drain();
            EXPECT_TRUE(shows(noAnswer));
            EXPECT_TRUE(noAlert());
            EXPECT_FALSE(collectedShown(1));
            driver().advance(2);
        }
    }
    // A refusal with a text msg is readable: it shows an alert with that msg and no toast.
    reply(kModify, R"({"retCode":0,"msg":"收藏失败"})");
    tapCollect(0);
    driver().drain();
    EXPECT_TRUE(alertShows("提示", "收藏失败", {"确定"}));
    EXPECT_FALSE(shows(noAnswer));
}

// "收藏" or "没兴趣" whose answer was lost may have been made: the person is
// told the outcome is unknown rather than invited to try again, the card
// keeps what it showed, and the list loads again the next time it shows,
// with what the server holds; after that, showing it loads nothing.
TEST_F(ProjectVCTest, ARowChangeWhoseAnswerWasLostReloadsTheListWhenItShowsAgain)
{
    const std::string unknown = "网络异常，请稍后刷新查看结果";
    struct Case {
        const char* name;
        const char* action;
        std::function<void(ProjectVCTest&)> tap;
        std::function<void(ProjectVCTest&)> serverMadeIt;
        Ids rowsAfter;
        bool p2CollectedAfter;
    };
    const Case cases[] = {
        {"收藏", kModify, [](ProjectVCTest& t) { t.tapCollect(1); },
         [](ProjectVCTest& t) { t.serveProjects(projectIds(3), {"p2"}); }, {"p1", "p2", "p3"}, true},
        {"没兴趣", kNotInterested,
         [](ProjectVCTest& t) {
             t.tapNotInterested(1);
             EXPECT_TRUE(t.pressAlert("确定"));
         },
         [](ProjectVCTest& t) { t.serveProjects({"p1", "p3"}); }, {"p1", "p3"}, false},
    };
    // Opening the search and coming back shows the home list again, which is when a pending reload
    // must happen.
    auto leaveAndComeBack = [this] {
        ASSERT_TRUE(driver().tapNamed("searchButton"));
        driver().advance(1);
        ASSERT_TRUE(driver().tapNamed("naviBack"));
        driver().advance(1);
        ASSERT_EQ(navigation().topViewController(), home.get());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveProjects(projectIds(3));
        home = showHome();
        // The request goes out, but no answer ever comes back.
        loseReply(c.action);
        c.tap(*this);
        driver().drain();
        EXPECT_TRUE(shows(unknown));
        EXPECT_FALSE(shows("网络连接失败，请稍后重试"));
        EXPECT_EQ(rowIds(), (Ids {"p1", "p2", "p3"}));
        // The card keeps what it showed before the tap.
        EXPECT_FALSE(collectedShown(1));
        driver().advance(2);

        // The server now serves what the change would have made, p2 collected or p2 gone, so the
        // reload shows it.
        c.serverMadeIt(*this);
        const size_t loads = sent(kQuery).size();
        leaveAndComeBack();
        EXPECT_EQ(sent(kQuery).size(), loads + 1);
        EXPECT_EQ(rowIds(), c.rowsAfter);
        EXPECT_EQ(collectedShown(1), c.p2CollectedAfter);
        leaveAndComeBack();
        // The reload happens once; a second return loads nothing.
        EXPECT_EQ(sent(kQuery).size(), loads + 1) << "loaded again without a lost change";
    }
}

TEST_F(ProjectVCTest, TheSearchButtonOpensTheSearchWithTheTabBarHidden)
{
    serveProjects(projectIds(2));
    home = showHome();
    ASSERT_TRUE(driver().tapNamed("searchButton"));
    driver().advance(1);
    EXPECT_NE(dynamic_cast<searchProjectVC*>(navigation().topViewController()), nullptr);
    // The search screen is on top with the tab bar hidden.
    EXPECT_FALSE(tabs->isTabBarVisible());
}
