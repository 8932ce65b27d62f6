/*
 * Tests the project side's three meeting lists (to confirm, confirmed, ended) by scripting the
 * server's pages and update replies, tapping headings, row buttons and alerts, and then checking
 * the update requests sent, the ids left in each list and which pages were asked for. The
 * fixture's row accessors return the cell at a row of the list held by `screen`, and
 * `changeEntries` strips the identity entries every request carries so that a case can compare
 * only the entries its operation adds. Replies can be held and released one at a time, so the
 * tests can order a reload against a pending change or a late page.
 */
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "FAconferenceTest.h"
#include "Meetings/MapLookup.h"
#include "Meetings/TkrButton.h"
#include "Meetings/firstConCell.h"
#include "Meetings/mpweb.h"
#include "Meetings/secondConCell.h"
#include "Meetings/thirdConCell.h"
#include "UI/Application.h"
#include "UI/RefreshFooter.h"
#include "support/ScriptedFetcher.h"

using namespace meetingReplies;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A change's own entries, without the user's and the device's.
Entries changeEntries(const DecodedRequest& request)
{
    // Names are matched exactly and order is kept. For example, a request with uid, id, mac and
    // flag yields {id, flag}.
    static const std::vector<std::string> common = {"uid",     "account",   "roleId", "clientType", "version",
                                                    "clientId", "appVersion", "mac",   "model"};
    Entries own;
    for (const auto& entry : request.entries)
        if (std::find(common.begin(), common.end(), entry.first) == common.end())
            own.push_back(entry);
    return own;
}

} // namespace

// Each list holds its own cell type: `fvc` rows are `firstConCell`, `svc` rows are `secondConCell`
// and `tvc` rows are `thirdConCell`.
class ProjectSideListVCTest : public FAconferenceTest {
public:
    firstConCell& toConfirm(long row) { return cell<firstConCell>(screen->fvc, row); }
    secondConCell& confirmed(long row) { return cell<secondConCell>(screen->svc, row); }
    thirdConCell& ended(long row) { return cell<thirdConCell>(screen->tvc, row); }
    // True when the list's empty view is not hidden, which the tests expect exactly when no rows
    // remain.
    bool emptyShown(const ProjectSideListVC& list) const { return !list.list()->emptyView()->isHidden(); }
};

// Each row change asks first; "取消" sends nothing, "确定" sends exactly the
// entries of its operation and the reply takes the meeting's row away.
TEST_F(ProjectSideListVCTest, RowChangesSendTheirEntriesAfterTheQuestion)
{
    // Two meetings are waiting for confirmation, one is confirmed and none has ended. Every update
    // succeeds with retCode 1.
    answer("notConfirm", page({projectSideMeeting("a1", 1), projectSideMeeting("a2", 1)}, true));
    answer("confirm", page({projectSideMeeting("c1", 2)}, true));
    answer("end", page({}, true));
    reply(kUpdate, R"({"retCode":1})");
    open();
    // The button is a function, not a pointer, because the row-0 cell is looked up only after the
    // case's heading is tapped and the earlier cases have removed their rows.
    struct Case {
        const char* name;
        const char* heading;
        std::function<CustomButton&()> button;
        const char* question;
        Entries entries;
        std::function<const ProjectSideListVC&()> list;
        std::vector<std::string> rowsAfter;
    };
    // The cases run in order and build on each other. Confirming a1 leaves a2 at row 0 for the
    // refusal, which empties the to-confirm list. The cancel then acts on c1. Refuse and cancel
    // both send flag 7 with status 4 and the projectUid, while confirm sends flag 1 with status 2
    // and no projectUid.
    const Case cases[] = {
        {"confirm", "待确认", [&]() -> CustomButton& { return *toConfirm(0).sureMeeting; }, "是否确认会议",
         {{"id", "a1"}, {"flag", "1"}, {"status", "2"}, {"investmentUid", "ia1"}}, [&]() -> auto& { return *screen->fvc; },
         {"a2"}},
        {"refuse", "待确认", [&]() -> CustomButton& { return *toConfirm(0).jueMeetind; }, "是否取消会议",
         {{"id", "a2"}, {"flag", "7"}, {"status", "4"}, {"investmentUid", "ia2"}, {"projectUid", "u1001"}},
         [&]() -> auto& { return *screen->fvc; }, {}},
        {"cancel", "已确认", [&]() -> CustomButton& { return *confirmed(0).cancleMeeting; }, "是否取消会议",
         {{"id", "c1"}, {"flag", "7"}, {"status", "4"}, {"investmentUid", "ic1"}, {"projectUid", "u1001"}},
         [&]() -> auto& { return *screen->svc; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver().tap(c.heading));
        driver().advance(1);
        // Updates pile up across cases, so each case counts from what was sent before it.
        const size_t sentBefore = updates().size();
        ASSERT_TRUE(driver().tap(c.button()));
        EXPECT_TRUE(alertShows("提示", c.question, {"确定", "取消"}));
        ASSERT_TRUE(pressAlert("取消"));
        // Dismissing the question with "取消" must leave the count unchanged.
        EXPECT_EQ(updates().size(), sentBefore);

        ASSERT_TRUE(driver().tap(c.button()));
        ASSERT_TRUE(pressAlert("确定"));
        // Advancing lets the update reply arrive before the rows are checked.
        driver().advance(1);
        ASSERT_EQ(updates().size(), sentBefore + 1);
        EXPECT_EQ(changeEntries(updates().back()), c.entries);
        EXPECT_EQ(ids(c.list()), c.rowsAfter);
        EXPECT_EQ(emptyShown(c.list()), c.rowsAfter.empty());
    }
    // A change reloads no list: the lists learn of it when they load next.
    EXPECT_EQ(pagesAsked("notConfirm").size(), 1u);
    EXPECT_EQ(pagesAsked("confirm").size(), 1u);
}

// A reply removes its own meeting wherever a reload has put it since, and
// nothing when the reloaded list no longer holds it.
TEST_F(ProjectSideListVCTest, ARemovalFindsItsMeetingAfterAReload)
{
    answer("notConfirm", page({projectSideMeeting("m1", 1), projectSideMeeting("m2", 1)}));
    open();
    reply(kUpdate, R"({"retCode":1})");
    // Replies stay pending from here on, so the test decides whether the reload or the
    // confirmation lands first.
    holdReplies();
    ASSERT_TRUE(driver().tap(*toConfirm(1).sureMeeting));
    ASSERT_TRUE(pressAlert("确定"));
    // The reload puts m0 on top, which moves the tapped m2 from row 1 to row 2. The removal must
    // therefore find m2 by its id, and the list ends as m0, m1.
    answer("notConfirm", page({projectSideMeeting("m0", 1), projectSideMeeting("m1", 1), projectSideMeeting("m2", 1)}));
    ASSERT_TRUE(driver().pullDown(*screen->fvc->tableView));
    host.transport().releaseHeld(1); // the reload
    driver().advance(1);
    ASSERT_EQ(ids(*screen->fvc), (std::vector<std::string> {"m0", "m1", "m2"}));
    host.transport().releaseAllHeld(); // the confirmation
    driver().advance(1);
    EXPECT_EQ(ids(*screen->fvc), (std::vector<std::string> {"m0", "m1"}));

    // Row 1 is now m1. The reload that lands first holds only m0, so the confirmation's reply
    // finds nothing to remove.
    ASSERT_TRUE(driver().tap(*toConfirm(1).sureMeeting));
    ASSERT_TRUE(pressAlert("确定"));
    answer("notConfirm", page({projectSideMeeting("m0", 1)}));
    ASSERT_TRUE(driver().pullDown(*screen->fvc->tableView));
    host.transport().releaseHeld(1);
    driver().advance(1);
    host.transport().releaseAllHeld();
    driver().advance(1);
    // The request still names m1, even though the list no longer shows it.
    EXPECT_EQ(lastEntry(kUpdate, "id"), "m1");
    EXPECT_EQ(ids(*screen->fvc), std::vector<std::string> {"m0"});
}

TEST_F(ProjectSideListVCTest, AfterARemovalTheRowsBelowActOnTheirOwnMeetings)
{
    // Only m2 gets this phone number, so the alert text proves which meeting the shifted row acts
    // on.
    fnd::Value second = projectSideMeeting("m2", 1);
    second["investmentPhone"] = "13800000022";
    answer("notConfirm", page({projectSideMeeting("m1", 1), second, projectSideMeeting("m3", 1)}));
    reply(kUpdate, R"({"retCode":1})");
    open();
    // Refusing m1 at row 0 moves m2 and m3 up one row.
    ASSERT_TRUE(driver().tap(*toConfirm(0).jueMeetind));
    ASSERT_TRUE(pressAlert("确定"));
    driver().advance(1);
    ASSERT_EQ(ids(*screen->fvc), (std::vector<std::string> {"m2", "m3"}));

    ASSERT_TRUE(driver().tap(*toConfirm(0).investmentPhone));
    EXPECT_TRUE(alertShows("提示", "13800000022", {"取消", "呼叫"}));
    ASSERT_TRUE(pressAlert("呼叫"));
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://13800000022");
    ASSERT_TRUE(driver().tap(*toConfirm(0).sureMeeting));
    ASSERT_TRUE(pressAlert("确定"));
    driver().advance(1);
    EXPECT_EQ(lastEntry(kUpdate, "id"), "m2");
    EXPECT_EQ(ids(*screen->fvc), std::vector<std::string> {"m3"});
}

TEST_F(ProjectSideListVCTest, ARefusedChangeKeepsTheRowAndSaysWhy)
{
    answer("notConfirm", page({projectSideMeeting("m1", 1)}));
    // retCode 0 counts as a refusal, and its msg is what the alert shows.
    reply(kUpdate, R"({"retCode":0,"msg":"会议当前的状态不能进行此操作"})");
    open();
    ASSERT_TRUE(driver().tap(*toConfirm(0).sureMeeting));
    ASSERT_TRUE(pressAlert("确定"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "会议当前的状态不能进行此操作", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_EQ(ids(*screen->fvc), std::vector<std::string> {"m1"});
    // The row stays, so the empty view must stay hidden.
    EXPECT_FALSE(emptyShown(*screen->fvc));
}

// Only a cancelled meeting can be swiped away, at once and with "status" "5";
// the rows after it keep acting on their own meetings.
TEST_F(ProjectSideListVCTest, SwipeDeletesOnlyCancelledMeetingsWithoutAQuestion)
{
    answer("notConfirm", page({}, true));
    answer("end", page({projectSideMeeting("e4", 4), projectSideMeeting("e6", 6), projectSideMeeting("e7", 4)}));
    open();
    ASSERT_TRUE(driver().tap("已结束"));
    driver().advance(1);
    // e6 has status 6, and its row refuses the swipe.
    EXPECT_FALSE(driver().swipeToDelete(*screen->tvc->tableView, {0, 1}));

    reply(kUpdate, R"({"retCode":0,"msg":"删除失败"})");
    // e7 has status 4 and can be swiped. The failed reply shows the server's msg and keeps all
    // three rows.
    ASSERT_TRUE(driver().swipeToDelete(*screen->tvc->tableView, {0, 2}));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "删除失败", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_EQ(ids(*screen->tvc), (std::vector<std::string> {"e4", "e6", "e7"}));

    reply(kUpdate, R"({"retCode":1})");
    // Deleting e4 at row 0 sends its update without asking first.
    ASSERT_TRUE(driver().swipeToDelete(*screen->tvc->tableView, {0, 0}));
    EXPECT_TRUE(noAlert());
    driver().advance(1);
    EXPECT_EQ(changeEntries(updates().back()), (Entries {{"id", "e4"}, {"flag", "2"}, {"status", "5"}}));
    EXPECT_EQ(ids(*screen->tvc), (std::vector<std::string> {"e6", "e7"}));

    // The remark button now on the first row belongs to e6.
    ASSERT_TRUE(driver().tap(*ended(0).beizhuaciton));
    driver().advance(1);
    // The remark editor pushed by the button takes the text, and "确认" sends it.
    ASSERT_TRUE(driver().type("textView", "好"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_EQ(lastEntry(kUpdate, "id"), "e6");
}

// A meeting without its id or its investor cannot be changed: nothing is
// sent, one line is logged and the row stays.
TEST_F(ProjectSideListVCTest, AMeetingWithoutItsIdentitiesSendsNothing)
{
    fnd::Value withoutId = projectSideMeeting("x", 1);
    // Each meeting lacks one identity: row 0 has no id and row 1 has no investmentUid.
    withoutId.erase("id");
    fnd::Value withoutInvestor = projectSideMeeting("m2", 1);
    withoutInvestor.erase("investmentUid");
    answer("notConfirm", page({withoutId, withoutInvestor}));
    fnd::Value endedWithoutId = projectSideMeeting("e", 6);
    endedWithoutId.erase("id");
    answer("end", page({endedWithoutId}, true));
    reply(kUpdate, R"({"retCode":1})");
    open();
    // For each row the question is still shown. After "确定" nothing is sent, exactly one log line
    // is added and no alert appears.
    for (long row : {0L, 1L}) {
        SCOPED_TRACE(row);
        const size_t lines = logLines.size();
        ASSERT_TRUE(driver().tap(*toConfirm(row).sureMeeting));
        ASSERT_TRUE(pressAlert("确定"));
        driver().advance(1);
        EXPECT_EQ(logLines.size(), lines + 1);
        EXPECT_TRUE(noAlert());
    }
    EXPECT_TRUE(updates().empty());
    EXPECT_EQ(screen->fvc->list()->count(), 2);

    ASSERT_TRUE(driver().tap("已结束"));
    driver().advance(1);
    ASSERT_TRUE(driver().tap(*ended(0).beizhuaciton));
    driver().advance(1);
    // The ended row without an id pushes no remark editor, so the list screen stays on top.
    EXPECT_EQ(navigation->topViewController(), screen.get());
}

// Pages go through the list helper: a late page 2 never lands on a list that
// was reloaded meanwhile, a failed page says so and is asked again next time,
// and the last page shows its rows once each.
TEST_F(ProjectSideListVCTest, PagesOfALaterReloadWinAndAFailedPageStepsBack)
{
    // The trailing number picks which page the answer serves.
    answer("notConfirm", page({projectSideMeeting("m1", 1), projectSideMeeting("m2", 1)}), 1);
    answer("notConfirm", page({projectSideMeeting("m2", 1), projectSideMeeting("m3", 1)}, true), 2);
    open();
    holdReplies();
    // Pulling up asks for page 2, and with replies held that page stays pending.
    ASSERT_TRUE(driver().pullUp(*screen->fvc->tableView));
    // The reload gets a different page 1, so a page 2 that lands afterwards can be told apart from
    // it.
    answer("notConfirm", page({projectSideMeeting("n1", 1)}), 1);
    screen->fvc->reloadFirstPage();
    host.transport().releaseHeld(1); // the reload first
    driver().advance(1);
    host.transport().releaseAllHeld(); // then the late page 2
    driver().advance(1);
    // Only the reload's row is left, so the late page 2 was dropped.
    EXPECT_EQ(ids(*screen->fvc), std::vector<std::string> {"n1"});
    holdReplies(false);

    // Page 2 now fails with retCode 0.
    answer("notConfirm", R"({"retCode":0,"msg":"服务器忙"})", 2);
    ASSERT_TRUE(driver().pullUp(*screen->fvc->tableView));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "服务器忙", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    // After the failure the list steps back to page 1 and the footer stops spinning, so the next
    // pull asks for page 2 again.
    EXPECT_EQ(screen->fvc->list()->page(), 1);
    EXPECT_FALSE(screen->fvc->tableView->refreshFooter()->isRefreshing());

    // This page 2 repeats n1, which must still appear only once.
    answer("notConfirm", page({projectSideMeeting("n1", 1), projectSideMeeting("n2", 1)}, true), 2);
    ASSERT_TRUE(driver().pullUp(*screen->fvc->tableView));
    driver().advance(1);
    EXPECT_EQ(ids(*screen->fvc), (std::vector<std::string> {"n1", "n2"}));
    // The pages asked for are: the first load, the late page 2, the reload, the failed page 2 and
    // its retry.
    EXPECT_EQ(pagesAsked("notConfirm"), (std::vector<std::string> {"1", "2", "1", "2", "2"}));
    // The page answered with true leaves the footer with no more data.
    EXPECT_TRUE(screen->fvc->tableView->refreshFooter()->hasNoMoreData());
}

TEST_F(ProjectSideListVCTest, ThePlaceOpensOnTheTabsStackAndPhonesAskFirst)
{
    // This confirmed meeting has no adviser phone.
    fnd::Value withoutAdviser = projectSideMeeting("m2", 2);
    withoutAdviser.erase("faPhone");
    answer("notConfirm", page({}, true));
    answer("confirm", page({projectSideMeeting("m1", 2), withoutAdviser}, true));
    // The address lookup is answered with one location for the meeting's address.
    constexpr const char* kFound = R"({"status":"1","geocodes":[{"location":"120.1306,30.2786"}]})";
    host.fetcher().onBody(HttpMapLookup::geocodingAddress("杭州市西湖区文三路90号"), kFound);
    open();
    ASSERT_TRUE(driver().tap("已确认"));
    driver().advance(1);

    // The tap's result is not asserted: the only requirement is that the row without a phone shows
    // no alert.
    driver().tap(*confirmed(1).faphone);
    EXPECT_TRUE(noAlert());
    ASSERT_TRUE(driver().tap(*confirmed(0).faphone));
    EXPECT_TRUE(alertShows("提示", "13900000011", {"取消", "呼叫"}));
    ASSERT_TRUE(pressAlert("取消"));
    // Choosing "取消" opens no URL.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    // The map label pushes an `mpweb` screen titled with the meeting's address.
    ASSERT_TRUE(driver().tap(*confirmed(0).mapLabel));
    driver().advance(1);
    auto* map = dynamic_cast<mpweb*>(navigation->topViewController());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->title(), "杭州市西湖区文三路90号");
    // The project side writes the decoded lookup reply to the log.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), kFound), logLines.end());
    // The tab bar is hidden while the map is on top and shows again after going back.
    EXPECT_FALSE(tabs->isTabBarVisible());
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);
    EXPECT_EQ(navigation->topViewController(), screen.get());
    EXPECT_TRUE(tabs->isTabBarVisible());
    // Coming back from the map does not reload the confirmed list.
    EXPECT_EQ(pagesAsked("confirm").size(), 1u);
}

// Without a title or border the remark button of an ended meeting still sits
// in its place and still asks for a remark.
TEST_F(ProjectSideListVCTest, TheUntitledRemarkButtonStillAsksForARemark)
{
    answer("notConfirm", page({}, true));
    answer("end", page({projectSideMeeting("e5", 5)}, true));
    open();
    ASSERT_TRUE(driver().tap("已结束"));
    driver().advance(1);
    // The button has an empty title, yet the tap must still reach it.
    ASSERT_EQ(ended(0).beizhuaciton->currentTitle(), "");
    ASSERT_TRUE(driver().tap(*ended(0).beizhuaciton));
    driver().advance(1);
    // The pushed screen is the remark editor, titled "备注".
    EXPECT_EQ(navigation->topViewController()->title(), "备注");
}

// A change on its way keeps only its own meeting waiting: another tap on that
// meeting asks nothing and sends nothing, while another meeting's change goes
// out at once.
TEST_F(ProjectSideListVCTest, AChangeOnItsWayHoldsOnlyItsOwnMeeting)
{
    answer("notConfirm", page({projectSideMeeting("a1", 1), projectSideMeeting("a2", 1)}, true));
    answer("confirm", page({}, true));
    answer("end", page({}, true));
    reply(kUpdate, R"({"retCode":1})");
    open();
    // Replies are held, so a1's confirmation stays pending for the rest of the checks.
    holdReplies();
    ASSERT_TRUE(driver().tap(*toConfirm(0).sureMeeting));
    ASSERT_TRUE(pressAlert("确定"));
    ASSERT_EQ(updates().size(), 1u);
    // Both of a1's buttons are dead while its change is pending: neither asks anything.
    for (CustomButton* again : {toConfirm(0).sureMeeting.get(), toConfirm(0).jueMeetind.get()}) {
        ASSERT_TRUE(driver().tap(*again));
        EXPECT_TRUE(noAlert());
    }
    // Refusing a2 goes out at once as the second update.
    ASSERT_TRUE(driver().tap(*toConfirm(1).jueMeetind));
    ASSERT_TRUE(pressAlert("确定"));
    ASSERT_EQ(updates().size(), 2u);
    EXPECT_EQ(entryOf(updates()[1], "id"), "a2");

    holdReplies(false);
    host.transport().releaseAllHeld();
    driver().advance(1);
    // After both replies are released, a1 and a2 are gone.
    EXPECT_TRUE(ids(*screen->fvc).empty());
}

// A change whose answer was lost may have been made: the person is told the
// outcome is unknown rather than invited to try again, the row stays, and
// each list loads its first page again the next time it shows.
TEST_F(ProjectSideListVCTest, AChangeWhoseAnswerWasLostReloadsEachListWhenItShowsAgain)
{
    answer("notConfirm", page({projectSideMeeting("a1", 1)}, true));
    answer("confirm", page({}, true));
    answer("end", page({}, true));
    open();
    // Visiting every heading loads each list once, and the visits end on "待确认".
    for (const char* heading : {"已确认", "已结束", "待确认"}) {
        ASSERT_TRUE(driver().tap(heading));
        driver().advance(1);
    }
    // The update request gets no reply at all.
    loseReply(kUpdate);
    ASSERT_TRUE(driver().tap(*toConfirm(0).sureMeeting));
    ASSERT_TRUE(pressAlert("确定"));
    // After half a second the toast says the result is unknown, not that the connection failed.
    driver().advance(0.5);
    EXPECT_NE(driver().viewWithText("网络异常，请稍后刷新查看结果"), nullptr);
    EXPECT_EQ(driver().viewWithText("网络连接失败，请稍后重试"), nullptr);
    EXPECT_EQ(ids(*screen->fvc), std::vector<std::string> {"a1"});
    EXPECT_EQ(pagesAsked("notConfirm").size(), 1u) << "the list shown loads when it shows again";

    // The server did confirm it.
    answer("notConfirm", page({}, true));
    // a1 has moved to the confirmed list on the server.
    answer("confirm", page({projectSideMeeting("a1", 2)}, true));
    ASSERT_TRUE(driver().tap("已确认"));
    driver().advance(1);
    EXPECT_EQ(ids(*screen->svc), std::vector<std::string> {"a1"});
    ASSERT_TRUE(driver().tap("待确认"));
    driver().advance(1);
    EXPECT_TRUE(ids(*screen->fvc).empty());
    ASSERT_TRUE(driver().tap("已结束"));
    driver().advance(1);
    // After the lost change every list has been asked for its first page a second time.
    for (const char* status : {"notConfirm", "confirm", "end"})
        EXPECT_EQ(pagesAsked(status).size(), 2u) << status;

    // The reload happens once: showing the confirmed list again asks for nothing new.
    ASSERT_TRUE(driver().tap("已确认"));
    driver().advance(1);
    EXPECT_EQ(pagesAsked("confirm").size(), 2u) << "loaded again without a lost change";
}
