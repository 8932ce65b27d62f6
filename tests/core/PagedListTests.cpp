#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Core/PagedList.h"
#include "Core/ZVUser.h"
#include "Foundation/UserDefaults.h"
#include "UI/Label.h"
#include "UI/RefreshHeader.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"
#include "UI/ViewController.h"
#include "support/SampleListScreen.h"
#include "support/ScreenTest.h"

namespace {

constexpr const char* kAction = SampleListScreen::kAction;

std::string page(const std::vector<std::string>& ids, bool lastPage = false)
{
    fnd::Value rows = fnd::Value::array();
    for (const std::string& id : ids)
        rows.push_back({{"id", id}});
    return fnd::Value {{"retCode", 1}, {"data", {{"rows", rows}}}, {"page", {{"lastPage", lastPage}}}}.dump();
}

class PagedListTest : public ScreenTest {
public:
    void open(PagedListCore::Rules rules = {.itemsPath = {"data", "rows"}})
    {
        signIn(user(1));
        screen = SampleListScreen::create(std::move(rules));
        show(screen);
    }
    // Each pull lets the content spring back before the next.
    void pullDown()
    {
        ASSERT_TRUE(driver().pullDown(*screen->table));
        driver().advance(1);
    }
    void pullUp()
    {
        ASSERT_TRUE(driver().pullUp(*screen->table));
        driver().advance(1);
    }
    bool headerRefreshing() const { return screen->table->refreshHeader()->isRefreshing(); }
    bool footerRefreshing() const { return screen->table->refreshFooter()->isRefreshing(); }
    bool noMoreData() const { return screen->table->refreshFooter()->hasNoMoreData(); }
    bool emptyShown() const { return !screen->list->emptyView()->isHidden(); }
    std::vector<std::string> pagesSent()
    {
        std::vector<std::string> pages;
        for (const DecodedRequest& request : sent(kAction))
            pages.push_back(request.find("pageNo") ? *request.find("pageNo") : "?");
        return pages;
    }

    // Between the cases of a table: nothing held, no alert, no requests.
    void startNextCase()
    {
        host.transport().releaseAllHeld();
        holdReplies(false);
        if (driver().currentAlert()) {
            EXPECT_TRUE(pressAlert("确定"));
        }
        driver().advance(NetworkRequest::requestTimeout());
        host.transport().clearRequests();
    }

    std::shared_ptr<SampleListScreen> screen;
};

using Ids = std::vector<std::string>;

} // namespace

// What one further page does to a list showing rows a and b (page 1).
TEST_F(PagedListTest, FurtherPageReplies)
{
    struct Case {
        const char* name;
        std::function<void(PagedListTest&)> script;
        Ids rows;
        int32_t page; // the counter afterwards
        bool noMoreData;
        bool alert;
        std::vector<std::string> pages = {"1", "2"};
    };
    const Case cases[] = {
        {"rows are appended", [](PagedListTest& t) { t.reply(kAction, page({"c", "d"})); }, {"a", "b", "c", "d"}, 2,
         false, false},
        {"rows already shown are left out", [](PagedListTest& t) { t.reply(kAction, page({"b", "c"})); },
         {"a", "b", "c"}, 2, false, false},
        {"the last page's rows are shown, then no more",
         [](PagedListTest& t) { t.reply(kAction, page({"c"}, true)); }, {"a", "b", "c"}, 2, true, false},
        {"a last page repeating the rows shown", [](PagedListTest& t) { t.reply(kAction, page({"a", "b"}, true)); },
         {"a", "b"}, 2, true, false},
        {"empty further page → no-more-data", [](PagedListTest& t) { t.reply(kAction, page({})); }, {"a", "b"}, 1,
         true, false},
        {"absent rows end the list too", [](PagedListTest& t) { t.reply(kAction, R"({"retCode":1,"data":{}})"); },
         {"a", "b"}, 1, true, false},
        {"no rows on the last page", [](PagedListTest& t) { t.reply(kAction, page({}, true)); }, {"a", "b"}, 1, true,
         false},
        {"rows that are no list", [](PagedListTest& t) { t.reply(kAction, R"({"retCode":1,"data":{"rows":"x"}})"); },
         {"a", "b"}, 1, false, false},
        {"a failure reply", [](PagedListTest& t) { t.reply(kAction, R"({"retCode":0,"msg":"服务器忙"})"); },
         {"a", "b"}, 1, false, true},
        {"status 502", [](PagedListTest& t) { t.reply(kAction, page({"c"}), 502); }, {"a", "b"}, 1, false, false},
        {"transport failure", [](PagedListTest& t) { t.failTransport(kAction); }, {"a", "b"}, 1, false, false},
        {"no answer before the time-out", [](PagedListTest& t) { t.holdReplies(); }, {"a", "b"}, 1, false, false},
        {"pull-up during a refresh sends nothing",
         [](PagedListTest& t) {
             t.holdReplies();
             t.screen->list->beginRefreshing();
         },
         {"a", "b"}, 1, false, false, {"1", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedListTest& test = *this;
        test.startNextCase();
        open();
        reply(kAction, page({"a", "b"}));
        screen->list->beginRefreshing();
        driver().drain();
        ASSERT_EQ(screen->ids(), (Ids {"a", "b"}));

        c.script(test);
        pullUp();
        driver().drain();
        bool toastShown = driver().viewWithText("没有更多了") != nullptr;
        driver().advance(NetworkRequest::requestTimeout());
        EXPECT_EQ(toastShown, c.noMoreData);
        EXPECT_EQ(pagesSent(), c.pages);
        EXPECT_EQ(screen->ids(), c.rows);
        EXPECT_EQ(screen->list->page(), c.page);
        EXPECT_EQ(noMoreData(), c.noMoreData);
        EXPECT_FALSE(footerRefreshing());
        EXPECT_FALSE(headerRefreshing());
        if (c.alert)
            EXPECT_TRUE(alertShows("提示", "服务器忙", {"确定"}));
        else
            EXPECT_TRUE(noAlert());
    }
}

// Under the counting rules a further page whose "totalCount" reads below 1
// empties the list too: the server has nothing under the filter any more.
TEST_F(PagedListTest, AFurtherPageCountingNoneEmptiesTheList)
{
    open({.itemsPath = {"data", "rows"}, .readsTotalCount = true});
    reply(kAction, page({"a", "b"}));
    screen->list->beginRefreshing();
    driver().drain();
    reply(kAction, R"({"retCode":1,"data":{"rows":[{"id":"c"}]},"page":{"totalCount":"0"}})");
    pullUp();
    EXPECT_EQ(screen->ids(), Ids {});
    EXPECT_TRUE(emptyShown());
    EXPECT_EQ(pagesSent(), (std::vector<std::string> {"1", "2"}));
}

// A list whose rows all fit shows no load-more line under them until the
// person pulls; an empty one has no footer at all, and its pull-up asks for
// no page 2 of an empty result. A short list's pull-up asks for page 2, whose
// empty reply ends the list.
TEST_F(PagedListTest, AListWhoseRowsAllFitShowsNoFooterBeforeAPull)
{
    struct Case {
        const char* name;
        Ids firstPage;
        std::vector<std::string> pagesAfterPullUp;
        bool noMoreDataAfterPullUp;
    };
    const Case cases[] = {
        {"an empty result", {}, {"1"}, false},
        {"one short page", {"a"}, {"1", "2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        open();
        reply(kAction, page(c.firstPage));
        screen->list->beginRefreshing();
        driver().advance(1);
        EXPECT_EQ(emptyShown(), c.firstPage.empty());
        EXPECT_EQ(driver().viewWithText("上拉加载更多"), nullptr);

        reply(kAction, page({}));
        pullUp();
        driver().advance(2);
        EXPECT_EQ(pagesSent(), c.pagesAfterPullUp);
        EXPECT_EQ(noMoreData(), c.noMoreDataAfterPullUp);
        EXPECT_EQ(screen->ids(), c.firstPage);
        EXPECT_EQ(screen->list->page(), 1);
        EXPECT_FALSE(footerRefreshing());
        EXPECT_EQ(driver().viewWithText("上拉加载更多"), nullptr);
    }
}

// What a refresh does to a list showing rows a and b.
TEST_F(PagedListTest, RefreshReplies)
{
    struct Case {
        const char* name;
        PagedListCore::Rules rules;
        std::string reply;
        Ids rows;
        bool emptyShown;
    };
    const PagedListCore::Rules plain {.itemsPath = {"data", "rows"}};
    const PagedListCore::Rules keeping {.itemsPath = {"data", "rows"}, .keepsRowsWhenDataIsEmptyText = true};
    const PagedListCore::Rules counting {.itemsPath = {"data", "rows"}, .readsTotalCount = true};
    const std::string countedNone = R"({"retCode":1,"data":{"rows":[{"id":"c"}]},"page":{"totalCount":0}})";
    const Case cases[] = {
        {"rows replace the list", plain, page({"c"}), {"c"}, false},
        {"a last page still shows its rows", plain, page({"c"}, true), {"c"}, false},
        {"no rows empty the list", plain, page({}), {}, true},
        {"absent rows empty the list", plain, R"({"retCode":1,"data":{}})", {}, true},
        {"null data empties the list", plain, R"({"retCode":1,"data":null})", {}, true},
        {"data as empty text, plain rules", plain, R"({"retCode":1,"data":""})", {}, true},
        {"data as empty text, keeping rules", keeping, R"({"retCode":1,"data":""})", {"a", "b"}, false},
        {"a failure keeps the rows", plain, R"({"retCode":0,"msg":"x"})", {"a", "b"}, false},
        {"duplicate ids within a page", plain, page({"c", "c", "d"}), {"c", "c", "d"}, false},
        {"totalCount 0, counting rules", counting, countedNone, {}, true},
        {"totalCount 0, plain rules", plain, countedNone, {"c"}, false},
        {"no totalCount, counting rules", counting, page({"c"}), {"c"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startNextCase();
        open(c.rules);
        reply(kAction, page({"a", "b"}));
        screen->list->beginRefreshing();
        driver().drain();

        reply(kAction, c.reply);
        pullDown();
        driver().drain();
        EXPECT_EQ(screen->ids(), c.rows);
        EXPECT_EQ(emptyShown(), c.emptyShown);
        EXPECT_FALSE(headerRefreshing());
        EXPECT_EQ(screen->list->page(), 1);
    }
}

// Under the rules of the lists that read every reply, a reply whose "retCode"
// reads 0 still fills the list, no alert shows and the header ends.
TEST_F(PagedListTest, EveryReplyRulesReadRowsWhateverTheRetCodeWithoutAnAlert)
{
    open({.itemsPath = {"data", "rows"}, .readsEveryReply = true});
    reply(kAction, R"({"retCode":0,"msg":"失败","data":{"rows":[{"id":"a"}]}})");
    screen->list->beginRefreshing();
    driver().drain();
    EXPECT_EQ(screen->ids(), Ids{"a"});
    EXPECT_TRUE(noAlert());
    EXPECT_FALSE(headerRefreshing());
}

// After the first page, three pull-ups, a pull-down and a pull-up ask for
// pages 2, 3, 4, 1 and 2; a refresh takes the footer out of its no-more-data state.
TEST_F(PagedListTest, PagesAskedForAndNoMoreDataEndsWithARefresh)
{
    open();
    reply(kAction, page({"a"}));
    screen->list->beginRefreshing();
    driver().drain();
    for (const char* id : {"b", "c", "d"}) {
        reply(kAction, page({id}));
        pullUp();
    }
    reply(kAction, page({"a"}, true));
    pullDown();
    driver().drain();
    reply(kAction, page({"e"}, true));
    pullUp();
    driver().drain();
    EXPECT_EQ(pagesSent(), (std::vector<std::string> {"1", "2", "3", "4", "1", "2"}));
    EXPECT_EQ(screen->ids(), (Ids {"a", "e"}));
    ASSERT_TRUE(noMoreData());

    reply(kAction, page({"f"}));
    pullDown();
    driver().drain();
    EXPECT_FALSE(noMoreData());
    EXPECT_EQ(screen->ids(), (Ids {"f"}));
}

// A screen's first load asks for page 1 as a refresh does, with the header
// left out of sight, and the rows of a further page after it append.
TEST_F(PagedListTest, TheFirstLoadRefreshesWithoutTheHeader)
{
    open();
    holdReplies();
    reply(kAction, page({"a", "b"}));
    screen->list->loadFirstPage();
    driver().drain();
    EXPECT_FALSE(headerRefreshing());
    EXPECT_EQ(pagesSent(), (std::vector<std::string> {"1"}));
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().drain();
    EXPECT_EQ(screen->ids(), (Ids {"a", "b"}));
    reply(kAction, page({"c"}));
    pullUp();
    driver().drain();
    EXPECT_EQ(pagesSent(), (std::vector<std::string> {"1", "2"}));
    EXPECT_EQ(screen->ids(), (Ids {"a", "b", "c"}));
}

// A refresh started while another is on its way wins, whichever reply comes
// first; the older reply changes nothing and the header ends with the newer.
TEST_F(PagedListTest, AnOlderRefreshNeverOverwritesANewerOne)
{
    open();
    holdReplies();
    reply(kAction, page({"old"}));
    screen->list->beginRefreshing();
    reply(kAction, page({"new"}));
    screen->list->beginRefreshing();
    driver().drain();
    ASSERT_EQ(host.transport().heldCount(), 2u);

    host.transport().releaseHeld(1); // the newer
    driver().drain();
    EXPECT_EQ(screen->ids(), (Ids {"new"}));
    EXPECT_FALSE(headerRefreshing());
    host.transport().releaseHeld(0); // the older, late
    driver().drain();
    EXPECT_EQ(screen->ids(), (Ids {"new"}));
}

// A further page whose reply comes after a refresh went out is dropped: its
// rows belong to the list the refresh replaces, and the counter stays at 1.
TEST_F(PagedListTest, AFurtherPageAnsweredAfterARefreshIsDropped)
{
    open();
    reply(kAction, page({"a", "b"}));
    screen->list->beginRefreshing();
    driver().drain();
    holdReplies();
    reply(kAction, page({"c"}));
    pullUp();
    reply(kAction, page({"x"}));
    screen->list->beginRefreshing();
    driver().drain();
    host.transport().releaseHeld(1);
    driver().drain();
    host.transport().releaseHeld(0);
    driver().drain();
    EXPECT_EQ(screen->ids(), (Ids {"x"}));
    EXPECT_EQ(screen->list->page(), 1);
    EXPECT_FALSE(footerRefreshing());
    EXPECT_FALSE(headerRefreshing());
}

// Offline, a list that sends nothing then still ends its indicators.
TEST_F(PagedListTest, OfflinePullsSendNothingAndEndTheirIndicators)
{
    open({.itemsPath = {"data", "rows"}, .sendsNothingOffline = true});
    fnd::UserDefaults::standard().setObject("none", "network");
    screen->list->beginRefreshing();
    pullUp();
    driver().drain();
    EXPECT_TRUE(sent(kAction).empty());
    EXPECT_FALSE(headerRefreshing());
    EXPECT_FALSE(footerRefreshing());
    EXPECT_EQ(screen->list->page(), 1);
    EXPECT_FALSE(emptyShown());
}

// Rows are removed by identity: after a row above is gone, a removal by id
// still takes the right row; the empty view shows when the last one goes.
TEST_F(PagedListTest, RemovingRowsByIdentity)
{
    open();
    reply(kAction, page({"a", "b", "c"}));
    screen->list->beginRefreshing();
    driver().drain();
    EXPECT_TRUE(screen->list->removeId("a"));
    EXPECT_FALSE(screen->list->removeId("a"));
    EXPECT_EQ(screen->list->rowOfId("c"), 1);
    EXPECT_TRUE(screen->list->removeId("c"));
    EXPECT_EQ(screen->ids(), (Ids {"b"}));
    EXPECT_NE(driver().viewWithText("row b"), nullptr);
    EXPECT_EQ(driver().viewWithText("row c"), nullptr);
    EXPECT_FALSE(emptyShown());
    EXPECT_TRUE(screen->list->removeId("b"));
    EXPECT_TRUE(emptyShown());
}

// A list read in one page has no pull-up footer: a pull past the end asks
// for nothing, and the page counter stays at 1.
TEST_F(PagedListTest, AOnePageListHasNoFooterAndAsksForNoFurtherPage)
{
    open({.itemsPath = {"data", "rows"}, .loadsFurtherPages = false});
    reply(kAction, page({"a", "b"}));
    screen->list->beginRefreshing();
    driver().drain();
    EXPECT_EQ(screen->table->refreshFooter(), nullptr);
    driver().pullUp(*screen->table);
    driver().advance(1);
    EXPECT_EQ(pagesSent(), (std::vector<std::string> {"1"}));
    EXPECT_EQ(screen->list->page(), 1);
    EXPECT_EQ(screen->ids(), (Ids {"a", "b"}));
}
