#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/TestFolder.h"
#include "support/HeadlessTour.h"
#include "support/MeetingEndToEnd.h"
#include "support/ReplyLosingServer.h"
#include "support/RequestDecoder.h"
#include "support/StandInProcess.h"

using namespace meetingEndToEnd;

namespace {

constexpr const char* kSaveMeeting = "/meeting/saveMeeting.json";

// Between the application and the stand-in: each API request is passed on
// and its answer passed back, except that the answer to `lostAction` never
// comes back. The stand-in acts on that request; the connection then closes.
ReplyLosingServer::Handler losingTheReplyTo(int standInPort, std::string lostAction)
{
    return [standInPort, lostAction](const ReplyLosingServer::Request& request) -> std::optional<std::string> {
        httplib::Client standIn("127.0.0.1", standInPort);
        httplib::Result answer = request.method == "POST"
                                     ? standIn.Post(request.target, request.body, request.header("Content-Type"))
                                     : standIn.Get(request.target);
        std::optional<std::string> v = request.formField("v");
        std::optional<DecodedRequest> decoded = v ? decodeRequestField(*v) : std::nullopt;
        if (!answer || (decoded && decoded->action == lostAction))
            return std::nullopt;
        return ReplyLosingServer::reply(answer->status, answer->body, answer->get_header_value("Content-Type"));
    };
}

} // namespace

// One tap on "提交" whose reply is lost after the stand-in made the meeting:
// the meeting is made once, not again by a resend, no success is claimed and
// no retry invited: the person is told the outcome is unknown, and the
// meetings tab, when they look, shows the one meeting the server holds.
TEST(LostReplyEndToEnd, SubmittingAMeetingWhoseReplyIsLostMakesOneMeeting)
{
    StandInProcess standIn;
    ASSERT_TRUE(standIn.isRunning()) << "standin-server did not start";
    ReplyLosingServer between(losingTheReplyTo(standIn.port(), kSaveMeeting));
    ASSERT_NE(between.port(), 0);
    TestFolder home;
    const std::string shown = cardTime(chinaDayFromToday(1), "10:00");
    const std::string tour = arrangingTour() +
                             "expect-text 网络异常，请稍后刷新查看结果\n"
                             "expect-no-text 网络连接失败，请稍后重试\n"
                             "wait 3\n"
                             "expect-no-text 安排会议成功\n"
                             "expect-text 提交\n"
                             "tap-name back\n"
                             "expect-text 选择开始时间\n"
                             "tap-name back\n"
                             "expect-text 项目计划书\n"
                             "tap-name naviBack\n"
                             "tap 会议\n"
                             "expect-text 未结束\n"
                             "expect-text " + shown + "\n";
    const std::string apiBase = "http://127.0.0.1:" + std::to_string(between.port());
    std::string log;
    ASSERT_EQ(playHeadlessTour(home.path(), apiBase, tour, log,
                               {{"LANJING_CHAT_BASE", standIn.base()},
                                {"LANJING_MAP_BASE", standIn.base()},
                                {"LANJING_PUSH_BASE", standIn.base()},
                                {"TZ", "Asia/Shanghai"}}),
              0)
        << log;

    EXPECT_EQ(requestsFor(standIn, kSaveMeeting).size(), 1u) << "the meeting was asked for more than once";
    EXPECT_NE(log.find("not sent again"), std::string::npos) << log;
}
