/*
 * Drives the two-step flow for arranging a meeting through ArrangingTest. Step 1 shows the offered
 * days as a grid beside time slots, and step 2 confirms the choice and saves it through
 * /meeting/saveMeeting.json. Each test opens the flow over the scripted offered-days reply or a
 * variant of it, taps days and times, and checks colours, chosen state, what "下一步" pushes and the
 * form entries the save sends. Later tests cover held, refused, unreadable and lost saves, a new
 * address, and the return after saving.
 */
#include <gtest/gtest.h>

#include "ArrangingTest.h"
#include "Meetings/MeetingOpeners.h"
#include "UI/Button.h"
#include "UI/Label.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries saved(const char* cityId, const char* type, const char* meetingTime)
{
    // The save form's entries from projectId on, in the order savedEntries() reads them. Only the
    // city code, meeting type and time differ between tests.
    return {{"projectId", "p101"},  {"projectName", "云栖智算"}, {"cityId", cityId},
            {"city", "杭州"},        {"address", "杭州市西湖区文三路90号"}, {"type", type},
            {"investmentUid", "u1001"}, {"projectUid", "u2001"},  {"meetingTimeStr", meetingTime}};
}

} // namespace

TEST_F(ArrangingTest, NothingCanBeChosenBeforeTheOfferedDaysArrive)
{
    // With replies held, the offered days never arrive, so the grid has no month, no day cells and
    // no time on offer.
    holdReplies();
    open();
    EXPECT_EQ(lastEntry("/meeting/getMeetingTimes.json", "projectUid"), "u2001");
    EXPECT_EQ(driver().text(step1->monthlable()), "");
    EXPECT_EQ(driver().viewNamed("day0"), nullptr);
    EXPECT_EQ(timeColor("10:00"), kGreyedOut);
    // The tap lands on the greyed label but chooses nothing, and "下一步" is then refused with the
    // prompt to choose a time.
    ASSERT_TRUE(tapTime("10:00"));
    EXPECT_FALSE(step1->grids().chosenTime());
    EXPECT_EQ(next(), nullptr);
    EXPECT_NE(driver().viewWithText("请选择时间"), nullptr);
}

// The whole way through both steps, on a phone whose zone is not the
// service's: the grid and the text sent name the service's days.
TEST_F(ArrangingTest, BothStepsSaveTheChosenServiceDayAndTime)
{
    // The phone's zone differs from the service's; the labels checked below must still match the
    // service days built by offeredDays().
    ScopedTimeZone phone("America/New_York");
    open();
    EXPECT_EQ(driver().text(step1->monthlable()), "四月");
    EXPECT_EQ(driver().text(dayLabel(0)), "6");
    EXPECT_EQ(driver().text(dayLabel(3)), "9");
    // Counting from 0, column 2 is where Wednesday 6 April falls in the first week row.
    EXPECT_EQ(step1->grids().offeredDays()->firstColumn(), 2);

    // Day 3 is 9 April with timeFlag "2", so 14:00 is greyed while 10:00 keeps the ordinary text
    // colour.
    ASSERT_TRUE(tapDay(3));
    EXPECT_TRUE(isChosen(dayLabel(3)));
    EXPECT_EQ(timeColor("14:00"), kGreyedOut);
    EXPECT_EQ(timeColor("10:00"), gfx::Color::rgb(51, 51, 51));
    ASSERT_TRUE(tapTime("14:00"));
    // Taps on the greyed 14:00 and on the "上午" label both land, but neither leaves a time chosen.
    ASSERT_TRUE(tapTime("上午"));
    EXPECT_FALSE(step1->grids().chosenTime());
    ASSERT_TRUE(tapTime("10:00"));
    EXPECT_TRUE(isChosen(*driver().viewWithText("10:00")));

    makeSureConferenceVC* second = next();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->title(), "安排会议");
    // Step 2 joins the city, the chosen service day and the time, with no zero padding on month or
    // day.
    EXPECT_NE(driver().viewWithText("杭州 2016-4-9 10:00"), nullptr);
    EXPECT_NE(driver().viewWithText("杭州市西湖区文三路90号"), nullptr);
    EXPECT_EQ(second->index, 2u);

    reply("/meeting/saveMeeting.json", R"({"retCode":1,"msg":"会议已提交"})");
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    // cityId 330101 comes from day 3's own entry, not the step's default; type "1" is what is sent
    // when the phone meeting is not chosen.
    EXPECT_EQ(savedEntries(), saved("330101", "1", "2016-4-9 10:00"));
    EXPECT_TRUE(alertShows("提示", "安排会议成功", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    driver().advance(1);
    // No project details on the stack to return to: the alert only closes.
    EXPECT_EQ(topScreen(), second);
}

TEST_F(ArrangingTest, ClosedDaysInAnyFormAndTheirHeaderRefuseTaps)
{
    open();
    // Day 2 and day 7 list all three periods, in opposite orders, and both are closed.
    for (int closed : {2, 7}) {
        SCOPED_TRACE("day" + std::to_string(closed));
        EXPECT_EQ(dayLabel(closed).textColor(), kGreyedOut);
        ASSERT_TRUE(tapDay(closed));
        EXPECT_FALSE(step1->grids().chosenDay());
    }
    // "三" is a weekday header; tapping it chooses no day.
    ASSERT_TRUE(driver().tap("三"));
    EXPECT_FALSE(step1->grids().chosenDay());
    // Day 6 has no entry, yet it keeps the ordinary day colour rather than the greyed one.
    EXPECT_EQ(dayLabel(6).textColor(), gfx::Color::rgb(102, 102, 102));
}

// Another day drops the chosen time; the chosen day tapped again keeps it.
TEST_F(ArrangingTest, AnotherDayDropsTheChosenTime)
{
    open();
    ASSERT_TRUE(tapDay(0));
    ASSERT_TRUE(tapTime("19:00"));
    ASSERT_TRUE(tapDay(0));
    EXPECT_EQ(step1->grids().chosenTime(), "19:00");
    ASSERT_TRUE(tapDay(5));
    EXPECT_FALSE(step1->grids().chosenTime());
    // Day 5's ",3" closes the evening, so 19:00 greys out there while 15:30 stays open.
    EXPECT_EQ(timeColor("19:00"), kGreyedOut);
    EXPECT_FALSE(isChosen(dayLabel(0)));
    EXPECT_EQ(next(), nullptr);
    EXPECT_NE(driver().viewWithText("请选择时间"), nullptr);
    ASSERT_TRUE(tapTime("15:30"));
    makeSureConferenceVC* second = next();
    ASSERT_NE(second, nullptr);
    // The city code and the time both follow the newly chosen day 5 (11 April).
    EXPECT_EQ(second->cityId, "330102");
    EXPECT_EQ(second->time, "2016-4-11 15:30");
}

// A day the project offers nothing on has no city to meet in; "下一步" says so
// instead of taking another day's city.
TEST_F(ArrangingTest, ADayWithoutAnEntryCannotBeHandedOn)
{
    struct Case {
        const char* name;
        std::string reply;
        int day;
    };
    // Two variants of the offered days: one drops cityId from day 0's entry, the other empties
    // meetingTimes altogether.
    fnd::Value noCity = fnd::parseJSON(offeredDays()).value();
    noCity["data"]["meetingTimes"][0].erase("cityId");
    fnd::Value noEntries = fnd::parseJSON(offeredDays()).value();
    noEntries["data"]["meetingTimes"] = fnd::Value::array();
    const Case cases[] = {
        {"a day without an entry", offeredDays(), 6},
        {"an entry without a city code", noCity.dump(), 0},
        {"no entries at all", noEntries.dump(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.reply);
        ASSERT_TRUE(tapDay(c.day));
        // 09:30 is on offer in every case because nothing closes the morning; handing on still
        // needs a city code for the chosen day.
        EXPECT_EQ(timeColor("09:30"), gfx::Color::rgb(51, 51, 51));
        ASSERT_TRUE(tapTime("09:30"));
        EXPECT_EQ(next(), nullptr);
        EXPECT_NE(driver().viewWithText("该日期不可预约，请选择其他日期"), nullptr);
        // Lets the prompt pass before the next case opens the flow again.
        driver().advance(2);
    }
}

TEST_F(ArrangingTest, AWindowWithoutItsEndsLeavesTheScreenLoading)
{
    // An empty minDate leaves the window without an end: no month and no day cells are shown.
    open(R"({"retCode":1,"data":{"minDate":"","maxDate":"1460131200000","meetingTimes":[]}})");
    EXPECT_EQ(driver().text(step1->monthlable()), "");
    EXPECT_EQ(driver().viewNamed("day0"), nullptr);
    // A retCode of 0 shows the reply's msg in an alert.
    open(R"({"retCode":0,"msg":"项目暂无可预约时间"})");
    EXPECT_TRUE(alertShows("提示", "项目暂无可预约时间", {"确定"}));
}

TEST_F(ArrangingTest, APhoneMeetingHidesThePlaceButSendsIt)
{
    open();
    ASSERT_TRUE(tapDay(0));
    ASSERT_TRUE(tapTime("09:30"));
    makeSureConferenceVC* second = next();
    ASSERT_NE(second, nullptr);
    // Recorded so the move of the submit button can be measured.
    const double submitY = driver().viewWithText("提交")->frame().y();

    ASSERT_TRUE(driver().tap("电话会"));
    EXPECT_EQ(second->num, 2);
    EXPECT_EQ(second->bottomaction->alpha(), 0);
    // The phone meeting hides the bottom row and moves "提交" up by 60.
    EXPECT_EQ(driver().viewWithText("提交")->frame().y(), submitY - 60);
    // Tapping "电话会" a second time does not switch back; num stays 2.
    ASSERT_TRUE(driver().tap("电话会"));
    EXPECT_EQ(second->num, 2);
    reply("/meeting/saveMeeting.json", R"({"retCode":1})");
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    // Type "2" is sent for the phone meeting, together with day 0's city code 330100 and its time.
    EXPECT_EQ(savedEntries(), saved("330100", "2", "2016-4-6 09:30"));
    ASSERT_TRUE(pressAlert("确定"));

    // A fresh flow checks that "面聊" undoes the phone meeting: num 1, the row shown again and the
    // button back at its first position.
    open();
    ASSERT_TRUE(tapDay(0));
    ASSERT_TRUE(tapTime("09:30"));
    second = next();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(driver().tap("电话会"));
    ASSERT_TRUE(driver().tap("面聊"));
    EXPECT_EQ(second->num, 1);
    EXPECT_EQ(second->bottomaction->alpha(), 1);
    EXPECT_EQ(driver().viewWithText("提交")->frame().y(), submitY);
}

// One save at a time; a refused save keeps everything chosen and may be sent again.
TEST_F(ArrangingTest, OneSaveAtATime)
{
    open();
    ASSERT_TRUE(tapDay(0));
    ASSERT_TRUE(tapTime("09:30"));
    ASSERT_NE(next(), nullptr);
    reply("/meeting/saveMeeting.json", R"({"retCode":0,"msg":"该时段不可预约，请重新选择"})");
    holdReplies();
    // The second tap, while the first save is still held, sends nothing.
    ASSERT_TRUE(driver().tap("提交"));
    ASSERT_TRUE(driver().tap("提交"));
    EXPECT_EQ(sent("/meeting/saveMeeting.json").size(), 1u);
    holdReplies(false);
    host.transport().releaseAllHeld();
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "该时段不可预约，请重新选择", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    // After the refusal's alert, step 2 is still on top with its choice, and the save can be sent
    // again.
    EXPECT_NE(step2(), nullptr);
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(sent("/meeting/saveMeeting.json").size(), 2u);
}

TEST_F(ArrangingTest, ANewPlaceIsShownAndSent)
{
    open();
    ASSERT_TRUE(tapDay(0));
    ASSERT_TRUE(tapTime("09:30"));
    ASSERT_NE(next(), nullptr);
    ASSERT_TRUE(driver().tapNamed("addressRow"));
    driver().advance(1);
    ASSERT_TRUE(driver().type("textView", "8号楼"));
    ASSERT_TRUE(driver().tap("确认"));
    driver().advance(1);
    // The typed text is appended to the step's address, and the combined address is the one sent.
    EXPECT_NE(driver().viewWithText("杭州市西湖区文三路90号8号楼"), nullptr);

    reply("/meeting/saveMeeting.json", R"({"retCode":1})");
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(lastEntry("/meeting/saveMeeting.json", "address"), "杭州市西湖区文三路90号8号楼");
}

TEST_F(ArrangingTest, AfterSavingArrangingReturnsToTheLastScreenOfItsOrigin)
{
    open();
    auto other = ui::ViewController::create();
    navigation->push(other, false);
    // Pops back to the last screen whose class is named, here the origin, past the screen pushed
    // on top of it.
    popToLastScreenOfClass(*navigation, "ArrangingOrigin");
    driver().advance(1);
    EXPECT_EQ(topScreen(), origin.get());
    navigation->push(step1, false);
    driver().advance(1);
    // Without such a screen the stack stays as it is.
    popToLastScreenOfClass(*navigation, "projectDetailsVC");
    driver().advance(1);
    EXPECT_EQ(topScreen(), step1.get());
}

// A save reply that is not JSON says nothing came of it: the failure toast,
// no alert (an empty one would have nothing to say), and the screen stays
// with its choice for another try.
TEST_F(ArrangingTest, ASaveReplyThatIsNotJSONSaysNothingCameOfIt)
{
    open();
    ASSERT_TRUE(tapDay(0));
    ASSERT_TRUE(tapTime("09:30"));
    makeSureConferenceVC* second = next();
    ASSERT_NE(second, nullptr);
    reply("/meeting/saveMeeting.json", "<html>502 Bad Gateway</html>");
    ASSERT_TRUE(driver().tap("提交"));
    driver().drain();
    // The failure toast is checked right after the reply is handled, before the advance that
    // follows.
    EXPECT_NE(driver().viewWithText("网络连接失败，请稍后重试"), nullptr);
    driver().advance(1);
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(topScreen(), second);
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    // The second submit goes out, so the failed save left no save marked as pending.
    EXPECT_EQ(sent("/meeting/saveMeeting.json").size(), 2u);
}

// A save whose answer was lost may have made the meeting: no success is
// claimed, and the person is told the outcome is unknown rather than invited
// to submit again (the server cannot tell a second save from a new meeting).
TEST_F(ArrangingTest, ASaveWhoseAnswerWasLostSaysItsOutcomeIsUnknown)
{
    open();
    ASSERT_TRUE(tapDay(0));
    ASSERT_TRUE(tapTime("09:30"));
    makeSureConferenceVC* second = next();
    ASSERT_NE(second, nullptr);
    loseReply("/meeting/saveMeeting.json");
    ASSERT_TRUE(driver().tap("提交"));
    driver().drain();
    EXPECT_NE(driver().viewWithText("网络异常，请稍后刷新查看结果"), nullptr);
    // Only the unknown-outcome toast appears, not the failure toast that invites another try.
    EXPECT_EQ(driver().viewWithText("网络连接失败，请稍后重试"), nullptr);
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(topScreen(), second);
    // Nothing is sent again on its own.
    EXPECT_EQ(sent("/meeting/saveMeeting.json").size(), 1u);
}
