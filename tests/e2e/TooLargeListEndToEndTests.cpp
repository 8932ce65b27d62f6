#include <optional>
#include <string>
#include <gtest/gtest.h>
#include <httplib.h>

#include "Foundation/Value.h"
#include "platform/TestFolder.h"
#include "support/HeadlessTour.h"
#include "support/ReplyLosingServer.h"
#include "support/RequestDecoder.h"
#include "support/StandInProcess.h"

namespace {

constexpr const char* kProjectList = "/project/query.json";

// A home list of `count` projects in one reply, as a server that does not
// page would send it.
std::string projectListOf(int count)
{
    fnd::Value projects = fnd::Value::array();
    for (int index = 0; index < count; ++index)
        projects.push_back({{"id", "p" + std::to_string(index)},
                            {"name", "项目" + std::to_string(index)},
                            {"intro", "一个做企业服务的早期项目，正在寻找天使轮投资"},
                            {"field", "企业服务"},
                            {"city", "北京"},
                            {"raund", "天使轮"},
                            {"amount", "500万"},
                            {"readNum", index}});
    return fnd::Value {{"retCode", 1}, {"msg", "成功"}, {"data", {{"projects", projects}}}}.dump();
}

} // namespace

// Signed in, the investor's home list gets 100,000 projects in one reply, far
// past the API's reply cap: the reply is refused whole, and the list, empty,
// says why instead of staying blank, its indicator ended.
TEST(TooLargeListEndToEnd, AHomeListPastTheReplyCapSaysWhyItIsEmpty)
{
    StandInProcess standIn;
    ASSERT_TRUE(standIn.isRunning()) << "standin-server did not start";
    const std::string projects = projectListOf(100000);
    // 16u << 20 is 16,777,216 bytes; this guards that the built reply really is that large.
    ASSERT_GT(projects.size(), 16u << 20);
    ReplyLosingServer between([&](const ReplyLosingServer::Request& request) -> std::optional<std::string> {
        // The action is read from the decoded "v" form field, not the URL. A request without it,
        // or one that fails to decode, is relayed unchanged.
        std::optional<std::string> v = request.formField("v");
        std::optional<DecodedRequest> decoded = v ? decodeRequestField(*v) : std::nullopt;
        if (decoded && decoded->action == kProjectList)
            return ReplyLosingServer::reply(200, projects);
        httplib::Client stand("127.0.0.1", standIn.port());
        // A POST is relayed with its body and content type; any other method goes on as a GET of
        // the same target.
        httplib::Result answer = request.method == "POST"
                                     ? stand.Post(request.target, request.body, request.header("Content-Type"))
                                     : stand.Get(request.target);
        if (!answer)
            return std::nullopt;
        return ReplyLosingServer::reply(answer->status, answer->body, answer->get_header_value("Content-Type"));
    });
    ASSERT_NE(between.port(), 0);
    TestFolder home;
    const std::string tour = firstSignInTour("13800000001") +
                             "expect-text 网络连接失败，下拉刷新重试\n"
                             "expect-no-text 抱歉,没有找到相关项目\n";
    std::string log;
    // Only the API base points at the relay, so only list replies are replaced.
    ASSERT_EQ(playHeadlessTour(home.path(), "http://127.0.0.1:" + std::to_string(between.port()), tour, log,
                               {{"LANJING_CHAT_BASE", standIn.base()},
                                {"LANJING_MAP_BASE", standIn.base()},
                                {"LANJING_PUSH_BASE", standIn.base()}}),
              0)
        << log;
    EXPECT_NE(log.find("larger than"), std::string::npos) << log;
}
