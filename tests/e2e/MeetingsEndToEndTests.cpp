#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "platform/TestFolder.h"
#include "support/HeadlessTour.h"
#include "support/MeetingEndToEnd.h"
#include "support/StandInProcess.h"

using namespace meetingEndToEnd;

// The demo investor, in the real headless application against the stand-in,
// arranges a meeting with 云栖智算 for tomorrow 10:00 (from the project's
// details opened from the home list, to which saving returns), finds it first among
// the unfinished meetings, opens its place on the map, cancels it and finds
// it among the ended meetings. The phone is set to China's zone, so the list
// shows the meeting at 10:00.
TEST(MeetingsEndToEnd, TheInvestorArrangesFindsMapsAndCancelsAMeeting)
{
    StandInProcess server;
    ASSERT_TRUE(server.isRunning()) << "standin-server did not start";
    TestFolder home;
    const ChinaDay day = chinaDayFromToday(1);
    const std::string shown = cardTime(day, "10:00");
    const std::string tour = arrangedTour() +
                             "expect-text 未结束\n"
                             "expect-text " + shown + "\n"
                             "tap 查看地图\n"
                             "expect-no-text 取消会议\n"
                             "expect-text 杭州市西湖区文三路90号\n"
                             "tap-name naviBack\n"
                             "expect-text 取消会议\n"
                             "tap 取消会议\n"
                             "alert-press 确认\n"
                             "wait 1\n"
                             "expect-no-text " + shown + "\n"
                             "tap 已结束\n"
                             "wait 1\n"
                             "expect-text " + shown + "\n";
    std::string log;
    ASSERT_EQ(playHeadlessTour(home.path(), server.base(), tour, log, {{"TZ", "Asia/Shanghai"}}), 0) << log;

    std::vector<fnd::Value> saves = requestsFor(server, "/meeting/saveMeeting.json");
    ASSERT_EQ(saves.size(), 1u);
    const fnd::Value& save = saves[0];
    EXPECT_EQ(fnd::displayText(fnd::at(save, "projectId")), "p101");
    EXPECT_EQ(fnd::displayText(fnd::at(save, "projectUid")), "u2001");
    EXPECT_EQ(fnd::displayText(fnd::at(save, "investmentUid")), "u1001");
    EXPECT_EQ(fnd::displayText(fnd::at(save, "cityId")), "330100");
    EXPECT_EQ(fnd::displayText(fnd::at(save, "type")), "1");
    EXPECT_EQ(fnd::displayText(fnd::at(save, "meetingTimeStr")), sentTime(day, "10:00"));

    std::vector<fnd::Value> changes = requestsFor(server, "/meeting/updateMeeting.json");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(fnd::displayText(fnd::at(changes[0], "flag")), "5");
    EXPECT_EQ(fnd::displayText(fnd::at(changes[0], "projectUid")), "u2001");
    EXPECT_NE(fnd::displayText(fnd::at(changes[0], "id")).rfind("m", 0), std::string::npos);
}
