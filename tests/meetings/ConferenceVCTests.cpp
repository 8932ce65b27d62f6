/*
 * Exercises the investor's meetings tab through ConferenceVCTest. The tab has two paged lists,
 * unfinished and ended; each loads page 1 whenever the tab shows and is extended by pulling up.
 * Replies are scripted per status filter and page with answer(), and ConferenceVCTestAccess
 * reaches each list's paging state. The tests cover switching lists, paging and refreshing,
 * totalCount, cancelling, deleting and giving feedback through /meeting/updateMeeting.json,
 * calling phone numbers, opening a project's details, and how refused, failed and lost answers are
 * reported.
 */
#include <gtest/gtest.h>

#include "ConferenceVCTest.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Projects/conferenceProjectDetail.h"
#include "UI/Application.h"
#include "UI/RefreshFooter.h"
#include "UI/ScrollView.h"
#include "meetings/ScreenAccess.h"
#include "projects/ScreenAccess.h"

using namespace meetingReplies;

TEST_F(ConferenceVCTest, FirstShowingLoadsBothListsAndShowsTheirEmptyViews)
{
    // page({}, true) is an empty last page, so both lists show their empty views after the first
    // load.
    answer("unfinished", page({}, true));
    answer("end", page({}, true));
    open();
    EXPECT_EQ(pagesAsked("unfinished"), std::vector<std::string> {"1"});
    EXPECT_EQ(pagesAsked("end"), std::vector<std::string> {"1"});
    // The lists are asked for as the investor.
    EXPECT_EQ(lastEntry(kInvestorLists, "userType"), "invest");
    EXPECT_TRUE(emptyShown(*ConferenceVCTestAccess::firstList(*screen)));
    EXPECT_TRUE(emptyShown(*ConferenceVCTestAccess::secondList(*screen)));
    EXPECT_NE(driver().viewWithText("暂无会议"), nullptr);
    EXPECT_EQ(navigation->topViewController()->title(), "会议");
}

TEST_F(ConferenceVCTest, HeaderSwitchesListsWithoutLoadingAndAppearingLoadsBothAgain)
{
    answer("unfinished", page({meeting("m1", 2)}));
    answer("end", page({meeting("m4", 4)}));
    open();
    // Switching to the ended list scrolls the paging view by one screen width and turns its header
    // red, without asking for another page.
    ASSERT_TRUE(driver().tap("已结束"));
    EXPECT_EQ(screen->scrollview->contentOffset().x, screen->view()->bounds().width());
    EXPECT_EQ(driver().textColor(*screen->end), HouseColors::themeRed);
    EXPECT_EQ(pagesAsked("end").size(), 1u);

    // Leaving the tab for a screen and coming back loads both lists again and
    // keeps the ended list in view.
    storeServiceAccount();
    ASSERT_TRUE(driver().tapNamed("kefu"));
    driver().advance(1);
    EXPECT_EQ(navigation->topViewController()->title(), "岚鲸小秘书");
    EXPECT_FALSE(tabs->isTabBarVisible());
    navigation->pop(false);
    driver().advance(1);
    // Coming back to the tab asks page 1 of both lists again, while the view stays on the ended
    // list.
    EXPECT_EQ(pagesAsked("unfinished"), (std::vector<std::string> {"1", "1"}));
    EXPECT_EQ(pagesAsked("end"), (std::vector<std::string> {"1", "1"}));
    EXPECT_EQ(screen->scrollview->contentOffset().x, screen->view()->bounds().width());
    EXPECT_TRUE(tabs->isTabBarVisible());
}

TEST_F(ConferenceVCTest, PullUpAppendsTheNextPageUntilTheLastWithoutDuplicates)
{
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2), meeting("m2", 2)}), 1);
    // Page 2 repeats m2 and is the last page.
    answer("unfinished", page({meeting("m2", 2), meeting("m3", 2)}, true), 2);
    open();
    ASSERT_TRUE(driver().pullUp(*screen->tableView));
    driver().advance(1);
    // m2 appears once, although both pages carried it.
    EXPECT_EQ(ids(*ConferenceVCTestAccess::firstList(*screen)), (std::vector<std::string> {"m1", "m2", "m3"}));
    EXPECT_TRUE(screen->tableView->refreshFooter()->hasNoMoreData());
    EXPECT_NE(driver().viewWithText("没有更多了"), nullptr);

    // A failed further page says so and asks the same page again next time.
    answer("unfinished", R"({"retCode":0,"msg":"服务器忙"})", 2);
    answer("unfinished", page({meeting("m1", 2)}), 1);
    // The pull-down reloads page 1, which now holds only m1 and is not the last page, so the
    // following pull-up asks page 2, and that page is refused.
    ASSERT_TRUE(driver().pullDown(*screen->tableView));
    driver().advance(1);
    ASSERT_TRUE(driver().pullUp(*screen->tableView));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "服务器忙", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_EQ(ids(*ConferenceVCTestAccess::firstList(*screen)), std::vector<std::string> {"m1"});
    // The page stays at 1, so the next pull-up asks page 2 again; the footer is not left
    // refreshing.
    EXPECT_EQ(ConferenceVCTestAccess::firstList(*screen)->page(), 1);
    EXPECT_FALSE(screen->tableView->refreshFooter()->isRefreshing());
}

TEST_F(ConferenceVCTest, TheEndedListPagesOnItsOwn)
{
    answer("unfinished", page({meeting("m1", 2)}, true));
    answer("end", page({meeting("m4", 4), meeting("m5", 5)}), 1);
    answer("end", page({meeting("m6", 6)}, true), 2);
    open();
    ASSERT_TRUE(driver().tap("已结束"));
    ASSERT_TRUE(driver().pullUp(*screen->sectableview));
    driver().advance(1);
    EXPECT_EQ(ids(*ConferenceVCTestAccess::secondList(*screen)), (std::vector<std::string> {"m4", "m5", "m6"}));
    // Only the ended list asked page 2; the unfinished list was asked once and its footer still
    // allows more.
    EXPECT_EQ(pagesAsked("end"), (std::vector<std::string> {"1", "2"}));
    EXPECT_EQ(pagesAsked("unfinished"), std::vector<std::string> {"1"});
    EXPECT_TRUE(screen->sectableview->refreshFooter()->hasNoMoreData());
    EXPECT_FALSE(screen->tableView->refreshFooter()->hasNoMoreData());
}

TEST_F(ConferenceVCTest, ARefreshWithNoMeetingsEmptiesTheListAndShowsItsEmptyView)
{
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2)}));
    open();
    EXPECT_FALSE(emptyShown(*ConferenceVCTestAccess::firstList(*screen)));
    answer("unfinished", page({}, true));
    ASSERT_TRUE(driver().pullDown(*screen->tableView));
    driver().advance(1);
    // The empty page clears the earlier row instead of keeping it.
    EXPECT_EQ(ConferenceVCTestAccess::firstList(*screen)->count(), 0);
    EXPECT_TRUE(emptyShown(*ConferenceVCTestAccess::firstList(*screen)));
}

// "page"."totalCount" below 1 says there are no meetings, whatever the reply
// lists beside it; an absent count leaves the rows to the list.
TEST_F(ConferenceVCTest, ATotalCountOfNoneEmptiesTheListWhateverItsRows)
{
    struct Case { const char* name; fnd::Value page; long rows; };
    const Case cases[] = {
        {"totalCount 0", {{"totalCount", 0}, {"lastPage", true}}, 0},
        {"totalCount as the text 0", {{"totalCount", "0"}}, 0},
        {"no totalCount", {{"lastPage", true}}, 1},
    };
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2)}));
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a page with one row, m2, and replaces its page object, so only the
        // count differs between cases.
        fnd::Value reply = fnd::Value::parse(page({meeting("m2", 2)}));
        reply["page"] = c.page;
        answer("unfinished", reply.dump());
        ASSERT_TRUE(driver().pullDown(*screen->tableView));
        driver().advance(1);
        EXPECT_EQ(ConferenceVCTestAccess::firstList(*screen)->count(), c.rows);
        EXPECT_EQ(emptyShown(*ConferenceVCTestAccess::firstList(*screen)), c.rows == 0);
    }
}

// The reply removes the meeting it cancelled, wherever the list has moved it.
TEST_F(ConferenceVCTest, CancelRemovesItsOwnMeetingWhenTheReplyArrives)
{
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2), meeting("m2", 1)}));
    open();
    // Row 1 is m2. Pressing "取消" on the confirmation sends nothing.
    ASSERT_TRUE(driver().tap(*unfinishedCell(1).cancleMeeting));
    EXPECT_TRUE(alertShows("提示", "确认取消会议", {"取消", "确认"}));
    ASSERT_TRUE(pressAlert("取消"));
    EXPECT_TRUE(sent("/meeting/updateMeeting.json").empty());

    ASSERT_TRUE(driver().tap(*unfinishedCell(1).cancleMeeting));
    reply("/meeting/updateMeeting.json", R"({"retCode":1,"msg":"会议已取消"})");
    // The cancel reply is held so that a refresh can land while the cancel is still under way.
    holdReplies();
    ASSERT_TRUE(pressAlert("确认"));
    // Meanwhile the list is refreshed and a new meeting comes first.
    answer("unfinished", page({meeting("m0", 1), meeting("m1", 2), meeting("m2", 1)}));
    ConferenceVCTestAccess::firstList(*screen)->beginRefreshing();
    host.transport().releaseHeld(1); // the refresh
    driver().advance(1);
    EXPECT_EQ(ids(*ConferenceVCTestAccess::firstList(*screen)), (std::vector<std::string> {"m0", "m1", "m2"}));
    size_t endLoads = pagesAsked("end").size();
    holdReplies(false);
    host.transport().releaseAllHeld(); // the cancel
    driver().advance(1);
    // m2 is removed although the refresh moved it from row 1 to row 2, so the removal goes by the
    // meeting and not by its row.
    EXPECT_EQ(ids(*ConferenceVCTestAccess::firstList(*screen)), (std::vector<std::string> {"m0", "m1"}));
    // The request carries m2's own id and projectUid, with flag 5.
    EXPECT_EQ(lastEntry("/meeting/updateMeeting.json", "id"), "m2");
    EXPECT_EQ(lastEntry("/meeting/updateMeeting.json", "projectUid"), "u2m2");
    EXPECT_EQ(lastEntry("/meeting/updateMeeting.json", "flag"), "5");
    // A successful cancel also reloads the ended list once.
    EXPECT_EQ(pagesAsked("end").size(), endLoads + 1);
}

TEST_F(ConferenceVCTest, ARefusedCancelKeepsTheRowAndSaysWhy)
{
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2)}));
    reply("/meeting/updateMeeting.json", R"({"retCode":0,"msg":"会议已开始，不能取消"})");
    open();
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).cancleMeeting));
    ASSERT_TRUE(pressAlert("确认"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "会议已开始，不能取消", {"确定"}));
    // The refused meeting keeps its row, and the empty view stays hidden.
    EXPECT_EQ(ids(*ConferenceVCTestAccess::firstList(*screen)), std::vector<std::string> {"m1"});
    EXPECT_FALSE(emptyShown(*ConferenceVCTestAccess::firstList(*screen)));
}

// With the server out of reach, "确认" cancels nothing and says so: the
// meeting stays, the toast tells the person that nothing happened (one, for
// however many tries) and goes by itself. The tab's first load, which no
// one tapped for, fails quietly.
TEST_F(ConferenceVCTest, ACancelWithoutAnAnswerKeepsTheMeetingAndSaysSo)
{
    const std::string noAnswer = "网络连接失败，请稍后重试";
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2)}));
    // Replaces the ended list's reply with a failure; the first load must fail without a toast.
    host.transport().on(meetingReplies::investorList("end"), ScriptedTransport::fail("connection refused"));
    open();
    EXPECT_EQ(driver().viewWithText(noAnswer), nullptr);

    failTransport("/meeting/updateMeeting.json");
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(driver().tap(*unfinishedCell(0).cancleMeeting));
        ASSERT_TRUE(pressAlert("确认"));
        // Each attempt really sends, so the toast is not shown in place of sending.
        EXPECT_EQ(sent("/meeting/updateMeeting.json").size(), static_cast<size_t>(attempt + 1));
        EXPECT_NE(driver().viewWithText(noAnswer), nullptr);
    }
    const std::string onScreen = driver().screenText();
    // find and rfind agree only when the toast text appears exactly once on screen.
    EXPECT_EQ(onScreen.find(noAnswer), onScreen.rfind(noAnswer)) << "one toast at a time";
    EXPECT_EQ(ids(*ConferenceVCTestAccess::firstList(*screen)), std::vector<std::string> {"m1"});
    EXPECT_TRUE(noAlert());
    // The toast is gone after two seconds without any tap.
    driver().advance(2);
    EXPECT_EQ(driver().viewWithText(noAnswer), nullptr);
}

TEST_F(ConferenceVCTest, CancellingTheOnlyMeetingShowsTheEmptyViewAndReloadsTheEndedList)
{
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2)}));
    reply("/meeting/updateMeeting.json", R"({"retCode":1})");
    open();
    // Scripted after opening, so only the reload that follows the cancel sees m1 among the ended
    // meetings.
    answer("end", page({meeting("m1", 4)}, true));
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).cancleMeeting));
    ASSERT_TRUE(pressAlert("确认"));
    driver().advance(1);
    EXPECT_EQ(ConferenceVCTestAccess::firstList(*screen)->count(), 0);
    EXPECT_TRUE(emptyShown(*ConferenceVCTestAccess::firstList(*screen)));
    EXPECT_EQ(ids(*ConferenceVCTestAccess::secondList(*screen)), std::vector<std::string> {"m1"});
}

// Only a cancelled meeting can be swiped away; after a delete the rows below
// act on their own meetings.
TEST_F(ConferenceVCTest, SwipeDeletesOnlyCancelledMeetingsByIdentity)
{
    answer("unfinished", page({}, true));
    answer("end", page({meeting("m4", 4), meeting("m5", 5), meeting("m6", 4)}));
    open();
    ASSERT_TRUE(driver().tap("已结束"));
    // Row 1 is m5, built with 5 rather than 4, and it refuses the swipe.
    EXPECT_FALSE(driver().swipeToDelete(*screen->sectableview, {0, 1}));

    reply("/meeting/updateMeeting.json", R"({"retCode":0,"msg":"删除失败"})");
    // Deleting m6 is refused, and all three rows stay.
    ASSERT_TRUE(driver().swipeToDelete(*screen->sectableview, {0, 2}));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "删除失败", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_EQ(ids(*ConferenceVCTestAccess::secondList(*screen)), (std::vector<std::string> {"m4", "m5", "m6"}));

    reply("/meeting/updateMeeting.json", R"({"retCode":1})");
    ASSERT_TRUE(driver().swipeToDelete(*screen->sectableview, {0, 0}));
    driver().advance(1);
    EXPECT_EQ(lastEntry("/meeting/updateMeeting.json", "id"), "m4");
    // A delete is sent as flag 3, a cancel as flag 5 and feedback from the list as flag 4.
    EXPECT_EQ(lastEntry("/meeting/updateMeeting.json", "flag"), "3");
    EXPECT_EQ(ids(*ConferenceVCTestAccess::secondList(*screen)), (std::vector<std::string> {"m5", "m6"}));

    // The feedback button now on the first row belongs to m5.
    ASSERT_TRUE(driver().tap(*endedCell(0).fankui));
    driver().advance(1);
    ASSERT_TRUE(driver().tap("确认"));
    EXPECT_EQ(lastEntry("/meeting/updateMeeting.json", "id"), "m5");
    EXPECT_EQ(lastEntry("/meeting/updateMeeting.json", "flag"), "4");
}

TEST_F(ConferenceVCTest, FeedbackIsSentWithTheChoiceAndReportedOnlyAfterSuccess)
{
    answer("unfinished", page({}, true));
    answer("end", page({meeting("m5", 5), meeting("m6", 6)}));
    open();
    ASSERT_TRUE(driver().tap("已结束"));
    // The row of m6, built with 6, hides its feedback button.
    EXPECT_TRUE(endedCell(1).fankui->isHidden());
    ASSERT_TRUE(driver().tap(*endedCell(0).fankui));
    driver().advance(1);
    ASSERT_EQ(navigation->topViewController()->title(), "反馈");
    // The feedback screen keeps the tab bar, unlike the conversation and the project details.
    EXPECT_TRUE(tabs->isTabBarVisible());

    reply("/meeting/updateMeeting.json", R"({"retCode":0,"msg":"反馈失败"})");
    ASSERT_TRUE(driver().type("textView", "团队很好"));
    ASSERT_TRUE(driver().tapNamed("不跟进"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "反馈失败", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    // A refused feedback keeps the screen and the typed text, and shows no success toast.
    EXPECT_EQ(navigation->topViewController()->title(), "反馈");
    EXPECT_EQ(driver().text(*driver().viewNamed("textView")), "团队很好");
    EXPECT_EQ(driver().viewWithText("反馈成功"), nullptr);

    reply("/meeting/updateMeeting.json", R"({"retCode":1})");
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(0.5);
    EXPECT_NE(driver().viewWithText("反馈成功"), nullptr);
    driver().advance(1);
    // The success toast is shown first, and the screen then returns to the tab on its own.
    EXPECT_EQ(navigation->topViewController(), screen.get());
    std::vector<DecodedRequest> feedback = sent("/meeting/updateMeeting.json");
    ASSERT_EQ(feedback.size(), 2u);
    EXPECT_EQ(entryOf(feedback, 1, "id"), "m5");
    // The second request carries m5, status "7" and the typed remark.
    EXPECT_EQ(entryOf(feedback, 1, "status"), "7");
    EXPECT_EQ(entryOf(feedback, 1, "investmentRemark"), "团队很好");
}

TEST_F(ConferenceVCTest, PhonesAskBeforeCallingTheirOwnNumber)
{
    fnd::Value withoutProjectPhone = meeting("m2", 2);
    withoutProjectPhone.erase("projectPhone");
    fnd::Value spacedNumber = meeting("m3", 2);
    spacedNumber["faPhone"] = "139 0000 0011";
    fnd::Value wordsOnly = meeting("m4", 2);
    wordsOnly["faPhone"] = "暂无";
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2), withoutProjectPhone, spacedNumber, wordsOnly}));
    open();

    ASSERT_TRUE(driver().tap(*unfinishedCell(0).projectPhone));
    EXPECT_TRUE(alertShows("提示", "13800000002", {"取消", "呼叫"}));
    ASSERT_TRUE(pressAlert("取消"));
    // Cancelling the question opens nothing.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).faphone));
    ASSERT_TRUE(pressAlert("呼叫"));
    // Calling opens a tel URL of the number shown.
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string> {"tel://13900000011"});

    // No project phone: no title, and a tap asks nothing.
    EXPECT_EQ(unfinishedCell(1).projectPhone->currentTitle(), "");
    driver().tap(*unfinishedCell(1).projectPhone);
    EXPECT_TRUE(noAlert());

    ASSERT_TRUE(driver().tap(*unfinishedCell(2).faphone));
    ASSERT_TRUE(pressAlert("呼叫"));
    // Spaces stay in the number and are percent-encoded in the URL.
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://139%200000%200011");

    // Scrolls so that row 3 has a cell; its phone given as words alone asks nothing.
    ASSERT_TRUE(driver().scrollTo(*screen->tableView, {0, 200}));
    driver().tap(*unfinishedCell(3).faphone);
    EXPECT_TRUE(noAlert());
}

TEST_F(ConferenceVCTest, TheProjectNameOpensTheProjectsDetailsForItsMeeting)
{
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2), meeting("m2", 2)}));
    reply("/project/getDetails.json", R"({"retCode":1,"data":{"project":{"id":"pm2","name":"项目m2","uid":"u2m2"}}})");
    open();
    ASSERT_TRUE(driver().tap(*unfinishedCell(1).name));
    driver().advance(1);
    auto* details = dynamic_cast<conferenceProjectDetail*>(navigation->topViewController());
    ASSERT_NE(details, nullptr);
    // The details open for pm2, the project of the tapped row 1, and the details request sends
    // that same id.
    EXPECT_EQ(conferenceProjectDetailTestAccess::projectid(*details), "pm2");
    EXPECT_EQ(details->title(), "项目详情");
    EXPECT_FALSE(tabs->isTabBarVisible());
    EXPECT_EQ(lastEntry("/project/getDetails.json", "id"), "pm2");
}

// A cancel on its way keeps only its own meeting waiting: its button asks
// nothing again, while another meeting's cancel is asked and sent.
TEST_F(ConferenceVCTest, ACancelOnItsWayHoldsOnlyItsOwnMeeting)
{
    answer("end", page({}, true));
    answer("unfinished", page({meeting("m1", 2), meeting("m2", 2)}));
    reply("/meeting/updateMeeting.json", R"({"retCode":1})");
    open();
    holdReplies();
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).cancleMeeting));
    ASSERT_TRUE(pressAlert("确认"));
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).cancleMeeting));
    // The same row's button asks nothing while its own cancel is still held.
    EXPECT_TRUE(noAlert());
    ASSERT_TRUE(driver().tap(*unfinishedCell(1).cancleMeeting));
    ASSERT_TRUE(pressAlert("确认"));
    ASSERT_EQ(sent("/meeting/updateMeeting.json").size(), 2u);
    // The second request belongs to m2, so the other row's cancel was not held back.
    EXPECT_EQ(entry("/meeting/updateMeeting.json", 1, "id"), "m2");
}

// A cancel, a delete or a feedback whose answer was lost may have been made:
// the person is told the outcome is unknown rather than invited to try again,
// and the row stays until the lists load again, as they do each time the tab
// shows.
TEST_F(ConferenceVCTest, AChangeWhoseAnswerWasLostSaysItsOutcomeIsUnknown)
{
    const std::string unknown = "网络异常，请稍后刷新查看结果";
    answer("unfinished", page({meeting("m1", 2)}));
    answer("end", page({meeting("m4", 4), meeting("m5", 5)}));
    open();
    // Every later change loses its answer: the cancel, the delete and the feedback below.
    loseReply("/meeting/updateMeeting.json");
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).cancleMeeting));
    ASSERT_TRUE(pressAlert("确认"));
    driver().drain();
    EXPECT_NE(driver().viewWithText(unknown), nullptr);
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(ids(*ConferenceVCTestAccess::firstList(*screen)), std::vector<std::string> {"m1"});
    driver().advance(2);

    ASSERT_TRUE(driver().tap("已结束"));
    ASSERT_TRUE(driver().swipeToDelete(*screen->sectableview, {0, 0}));
    driver().drain();
    EXPECT_NE(driver().viewWithText(unknown), nullptr);
    // The delete's lost answer leaves both ended rows in place.
    EXPECT_EQ(ids(*ConferenceVCTestAccess::secondList(*screen)), (std::vector<std::string> {"m4", "m5"}));
    driver().advance(2);

    ASSERT_TRUE(driver().tap(*endedCell(1).fankui));
    driver().advance(1);
    ASSERT_TRUE(driver().tap("确认"));
    driver().drain();
    EXPECT_NE(driver().viewWithText(unknown), nullptr);
    EXPECT_EQ(driver().viewWithText("反馈成功"), nullptr);
    // Each of the three changes was sent exactly once.
    EXPECT_EQ(sent("/meeting/updateMeeting.json").size(), 3u);
    const size_t loads = pagesAsked("end").size();
    ASSERT_TRUE(driver().backSwipe());
    driver().advance(1);
    // Going back from the feedback screen shows the tab again, and the ended list is asked once
    // more.
    EXPECT_EQ(pagesAsked("end").size(), loads + 1);
}
