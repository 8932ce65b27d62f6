#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "platform/TestFolder.h"
#include "support/DispatcherClient.h"
#include "support/HeadlessTour.h"
#include "support/MeetingEndToEnd.h"
#include "support/StandInProcess.h"

using namespace meetingEndToEnd;

// Both roles in the real headless application against one stand-in: the demo
// investor arranges a meeting with 云栖智算 for tomorrow 10:00 from the
// project's details on the home list; the project side signs in on its own
// phone, reads the invitation first among its system messages, finds the
// meeting first among the meetings to confirm and confirms it, after which it
// is among the confirmed ones; the investor, opening the application again,
// finds it among the unfinished meetings, where the server lists it as
// confirmed, and reads the confirmation first among its system messages.
TEST(MeetingsAcrossRolesEndToEnd, TheProjectSideConfirmsTheMeetingTheInvestorArranged)
{
    StandInProcess server;
    ASSERT_TRUE(server.isRunning()) << "standin-server did not start";
    TestFolder investorPhone;
    TestFolder projectPhone;
    const std::vector<std::pair<std::string, std::string>> china {{"TZ", "Asia/Shanghai"}};
    const ChinaDay tomorrow = chinaDayFromToday(1);
    const std::string shown = cardTime(tomorrow, "10:00");
    const std::string meets = std::to_string(tomorrow.year) + "-" + twoDigits(tomorrow.month) + "-" +
                              twoDigits(tomorrow.day) + " 10:00";
    std::string log;

    const std::string arranging = arrangedTour() + "expect-text " + shown + "\n";
    ASSERT_EQ(playHeadlessTour(investorPhone.path(), server.base(), arranging, log, china), 0) << log;

    const std::string confirming = firstSignInTour("13800000002") +
                                   "tap 消息\n"
                                   "tap 系统消息\n"
                                   "expect-text 新的会议邀约\n"
                                   "expect-text 投资人林嘉言（青岚创投）希望于" + meets +
                                   "与您面聊，地点：杭州市西湖区文三路90号，请及时确认。\n"
                                   "tap-name back\n"
                                   "tap 会议\n"
                                   "expect-text " + shown + "\n"
                                   "tap 确认会议\n"
                                   "alert-press 确定\n"
                                   "wait 1\n"
                                   "expect-no-text " + shown + "\n"
                                   "tap 已确认\n"
                                   "expect-text " + shown + "\n";
    ASSERT_EQ(playHeadlessTour(projectPhone.path(), server.base(), confirming, log, china), 0) << log;

    const std::string finding = "expect-text 我的\n"
                                "tap 会议\n"
                                "expect-text 未结束\n"
                                "expect-text " + shown + "\n"
                                "tap 消息\n"
                                "tap 系统消息\n"
                                "expect-text 会议已确认\n"
                                "expect-text 您与“云栖智算”" + meets + "的面聊已确认，请准时参加。\n";
    ASSERT_EQ(playHeadlessTour(investorPhone.path(), server.base(), finding, log, china), 0) << log;

    std::vector<fnd::Value> saves = requestsFor(server, "/meeting/saveMeeting.json");
    ASSERT_EQ(saves.size(), 1u);
    std::vector<fnd::Value> changes = requestsFor(server, "/meeting/updateMeeting.json");
    ASSERT_EQ(changes.size(), 1u);
    const fnd::Value& confirmation = changes[0];
    EXPECT_EQ(fnd::displayText(fnd::at(confirmation, "flag")), "1");
    EXPECT_EQ(fnd::displayText(fnd::at(confirmation, "status")), "2");
    EXPECT_EQ(fnd::displayText(fnd::at(confirmation, "investmentUid")), "u1001");
    EXPECT_EQ(fnd::displayText(fnd::at(confirmation, "uid")), "u2001");

    // What the investor's list was given: the arranged meeting, confirmed.
    const DispatcherClient client(server.port());
    const fnd::Value unfinished = client.call(
        "/meeting/getMeetings.json", {{"uid", "u1001"}, {"account", "13800000001"}, {"roleId", "1"},
                                      {"status", "unfinished"}, {"userType", "invest"}, {"pageNo", "1"}});
    fnd::Value arranged;
    for (const fnd::Value& meeting : fnd::at(unfinished, "data", "meetings"))
        if (fnd::at(meeting, "id") == fnd::at(confirmation, "id"))
            arranged = meeting;
    ASSERT_TRUE(arranged.is_object()) << unfinished.dump();
    EXPECT_EQ(fnd::intValue(fnd::at(arranged, "status")), 2);
    EXPECT_EQ(fnd::displayText(fnd::at(arranged, "statusStr")), "已确认");
    EXPECT_EQ(fnd::displayText(fnd::at(arranged, "projectId")), "p101");
}
