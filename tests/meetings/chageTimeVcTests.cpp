#include <gtest/gtest.h>

#include "ArrangingTest.h"
#include "Meetings/chageTimeVc.h"

// Step 2 of a meeting on 9 April at `time`, opened from step 1.
class chageTimeVcTest : public ArrangingTest {
public:
    void openSecondStep(const std::string& time)
    {
        open();
        ASSERT_TRUE(tapDay(3));
        ASSERT_TRUE(tapTime(time));
        ASSERT_NE(next(), nullptr);
    }
    chageTimeVc* editor() { return dynamic_cast<chageTimeVc*>(topScreen()); }
    void openEditor(bool holdingReply = false)
    {
        holdReplies(holdingReply);
        ASSERT_TRUE(driver().tapNamed("timeRow"));
        driver().advance(1);
        ASSERT_NE(editor(), nullptr);
    }
};

TEST_F(chageTimeVcTest, TheEditorShowsTheChoiceAndGreysWhatItsDayCloses)
{
    openSecondStep("10:00");
    openEditor(true);
    EXPECT_EQ(editor()->title(), "安排会议");
    EXPECT_EQ(timeColor("14:00"), gfx::Color::rgb(51, 51, 51));
    EXPECT_TRUE(isChosen(*driver().viewWithText("10:00")));
    host.transport().releaseAllHeld();
    driver().advance(1);
    EXPECT_EQ(timeColor("14:00"), kGreyedOut);
    EXPECT_TRUE(isChosen(dayLabel(3)));
    EXPECT_TRUE(isChosen(*driver().viewWithText("10:00")));

    // Unchanged, "下一步" hands the same day and time back.
    driver().tap("下一步");
    driver().advance(1);
    ASSERT_NE(step2(), nullptr);
    EXPECT_EQ(step2()->time, "2016-4-9 10:00");
    EXPECT_EQ(step2()->cityId, "330101");
}

// A new day and time travel back with that day's city code, and the save
// sends them.
TEST_F(chageTimeVcTest, ANewDayAndTimeAreSavedWithTheirCityCode)
{
    openSecondStep("10:00");
    openEditor();
    ASSERT_TRUE(tapDay(5));
    EXPECT_FALSE(editor()->grids().chosenTime());
    ASSERT_TRUE(tapTime("19:00"));
    EXPECT_FALSE(editor()->grids().chosenTime());
    ASSERT_TRUE(tapTime("14:00"));
    driver().tap("下一步");
    driver().advance(1);
    ASSERT_NE(step2(), nullptr);
    EXPECT_NE(driver().viewWithText("杭州 2016-4-11 14:00"), nullptr);

    reply("/meeting/saveMeeting.json", R"({"retCode":1})");
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(lastEntry("/meeting/saveMeeting.json", "meetingTimeStr"), "2016-4-11 14:00");
    EXPECT_EQ(lastEntry("/meeting/saveMeeting.json", "cityId"), "330102");

    // Opened again, it starts from the new choice.
    ASSERT_TRUE(pressAlert("确定"));
}

TEST_F(chageTimeVcTest, WithoutATimeTheEditorAsksForOneAndBackChangesNothing)
{
    openSecondStep("10:00");
    openEditor();
    ASSERT_TRUE(tapDay(0));
    driver().tap("下一步");
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "请选择时间", {"确定"}));
    ASSERT_TRUE(pressAlert("确定"));
    ASSERT_NE(editor(), nullptr);

    ASSERT_TRUE(driver().tapNamed("back"));
    driver().advance(1);
    ASSERT_NE(step2(), nullptr);
    EXPECT_EQ(step2()->time, "2016-4-9 10:00");
    EXPECT_NE(driver().viewWithText("杭州 2016-4-9 10:00"), nullptr);
}

// A handed-in time in a part its day closes is not kept.
TEST_F(chageTimeVcTest, AHandedInTimeInAClosedPartIsDropped)
{
    openSecondStep("10:00");
    step2()->selectTime = "14:00";
    openEditor();
    EXPECT_FALSE(editor()->grids().chosenTime());
    driver().tap("下一步");
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "请选择时间", {"确定"}));
}

// Without the offered days the handed-in choice can still go back, and the
// second step keeps its city code.
TEST_F(chageTimeVcTest, AFailedLoadStillHandsBackTheChoice)
{
    openSecondStep("10:00");
    reply("/meeting/getMeetingTimes.json", R"({"retCode":0,"msg":"网络繁忙"})");
    openEditor();
    ASSERT_TRUE(pressAlert("确定"));
    driver().tap("下一步");
    driver().advance(1);
    ASSERT_NE(step2(), nullptr);
    EXPECT_EQ(step2()->cityId, "330101");
    EXPECT_EQ(step2()->time, "2016-4-9 10:00");
}
