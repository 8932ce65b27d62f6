#include <atomic>
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include <httplib.h>

#include "ServicePartner.h"
#include "e2e/HeadlessTourTest.h"
#include "platform/TestFolder.h"
#include "support/ReplyLosingServer.h"

// The real headless application whose messaging log-in is answered HTTP 500
// once, at sign-in or at a launch: the text the person types meanwhile shows
// its resend mark, then goes by itself once the log-in the application tries
// again two seconds later works; the service keeps it once and answers.
namespace {

constexpr const char* kLogInPath = "/chat/login.json";
constexpr const char* kQuestion = "请问路演日什么时候开始";
constexpr const char* kSecondQuestion = "会议怎么安排";

// Between the application and the stand-in's messaging service: every
// request is passed on, but the next `failingLogIns` log-ins are answered
// HTTP 500 without reaching it.
class FailingLogInLink {
public:
    explicit FailingLogInLink(int standInPort)
        : m_server([this, standInPort](const ReplyLosingServer::Request& request) {
              return relay(standInPort, request);
          })
    {
    }

    std::string base() const { return m_server.url(""); }
    int logIns() const { return m_logIns.load(); }
    std::atomic<int> failingLogIns{0};

private:
    std::optional<std::string> relay(int standInPort, const ReplyLosingServer::Request& request)
    {
        if (request.target == kLogInPath) {
            ++m_logIns;
            if (failingLogIns.fetch_sub(1) > 0)
                return ReplyLosingServer::reply(500, "internal error", "text/plain");
        }
        httplib::Client standIn("127.0.0.1", standInPort);
        standIn.set_read_timeout(60);
        httplib::Result answer = standIn.Post(request.target, request.body, request.header("Content-Type"));
        if (!answer)
            return std::nullopt;
        return ReplyLosingServer::reply(answer->status, answer->body, answer->get_header_value("Content-Type"));
    }

    std::atomic<int> m_logIns{0};
    // Last: its threads call relay() until it is gone.
    ReplyLosingServer m_server;
};

class MessagingLogInRetryEndToEnd : public HeadlessTourTest {
protected:
    // How many of the texts the service received from the project side are `text`.
    long received(const std::string& text)
    {
        httplib::Client http(server.base());
        auto result = http.Post("/chat/test/sent.json", fnd::Value{{"username", "lanjing_kefu"}}.dump(),
                                "application/json");
        const fnd::Value sent = result ? fnd::parseJSON(result->body).value_or(fnd::Value()) : fnd::Value();
        long count = 0;
        for (const fnd::Value& message : fnd::at(sent, "messages"))
            count += fnd::displayText(fnd::at(message, "body", "text")) == text ? 1 : 0;
        return count;
    }
};

// Opens the service chat, where `shown` is seen, and asks it while the log-in
// fails: the text shows its resend mark, then goes by itself and is answered.
std::string askWhileTheLogInFails(const std::string& shown, const std::string& question, const std::string& answer)
{
    return "tap 消息\n"
           "tap-name kefu\n"
           "expect-text " + shown + "\n"
           "type inputTextView " + question + "\n"
           "return inputTextView\n"
           "expect-text !\n"
           "expect-text " + answer + "\n"
           "expect-no-text !\n";
}

} // namespace

// At sign-in, then at the next launch, which also finds the first
// conversation kept.
TEST_F(MessagingLogInRetryEndToEnd, ATextTypedAfterAFailedLogInGoesOnceTheLogInTriedAgainWorks)
{
    TestFolder home;
    FailingLogInLink link(server.port());
    const Environment messaging{{"LANJING_CHAT_BASE", link.base()}};
    std::string log;

    link.failingLogIns = 1;
    ASSERT_EQ(playHeadlessTour(home.path(), server.base(),
                               firstSignInTour("13800000002")
                                   + askWhileTheLogInFails("岚鲸小秘书", kQuestion, kServiceOnRoadshows),
                               log, messaging),
              0)
        << log;
    EXPECT_EQ(link.logIns(), 2) << "the failed log-in and the one tried again";
    EXPECT_EQ(received(kQuestion), 1) << "kept once by the service";

    link.failingLogIns = 1;
    const std::string launch = "expect-text 我的\n" + askWhileTheLogInFails(kServiceOnRoadshows, kSecondQuestion,
                                                                            kServiceOnMeetings);
    ASSERT_EQ(playHeadlessTour(home.path(), server.base(), launch, log, messaging), 0) << log;
    EXPECT_EQ(link.logIns(), 4);
    EXPECT_EQ(received(kSecondQuestion), 1);
    // Ends the poll the link still holds for the application.
    server.stop();
}
