#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Foundation/RunLoop.h"
#include "Net/HttpTransport.h"
#include "UI/Button.h"
#include "UI/ViewController.h"
#include "platform/HttpTestServer.h"
#include "support/Patience.h"
#include "support/RealApiServer.h"
#include "support/ScreenTest.h"

namespace {

constexpr const char* kAction = "/project/getDetails.json";
constexpr const char* kNoAnswerToast = "网络连接失败，请稍后重试";
constexpr const char* kUnknownToast = "网络异常，请稍后刷新查看结果";
constexpr const char* kCollect = "/collection/modify.json";

// A change: the collect of a project.
void collect(replyBlock block)
{
    ZVUser::collectModifyWithProjectId("p101", "", std::move(block));
}

// A screen with one gated request, sent by its button or by the screen
// itself, and a record of what it heard.
class GatedScreen : public ui::ViewController {
public:
    static std::shared_ptr<GatedScreen> create() { return std::shared_ptr<GatedScreen>(new GatedScreen()); }

    void viewDidLoad() override
    {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->setFrame({20, 200, 120, 44});
        button->setTitle("提交");
        button->addAction([this](ui::Button&) { submit(); });
        view()->addSubview(button);
    }

    // Sends once per open gate, as a submit button does.
    void submit()
    {
        if (!gate.isOpen())
            return;
        send(ScreenRequest(*this)
                                                   .holding(gate)
                                                   .onSuccess([this](const fnd::Value&) { ++successes; })
                                                   .onFailure([this](const fnd::Value&) { ++failures; })
                                                   .onSettled([this](RequestOutcome outcome) {
                                                       outcomes.push_back(outcome);
                                                       gateOpenWhenSettled = gate.isOpen();
                                                   }));
    }

    // The facade operation the button sends: a read unless a test sets a change.
    std::function<void(replyBlock)> send = [](replyBlock block) {
        ZVUser::getProjectDetailWithId("p101", std::move(block));
    };
    RequestGate gate;
    int successes = 0;
    int failures = 0;
    bool gateOpenWhenSettled = false;
    std::vector<RequestOutcome> outcomes;

private:
    GatedScreen() = default;
};

class ScreenRequestTest : public ScreenTest {
public:
    void SetUp() override
    {
        screen = GatedScreen::create();
        show(screen);
    }

    std::shared_ptr<GatedScreen> screen;
};

} // namespace

// Every outcome settles exactly once and opens the gate; only a reply reaches
// the bodies, and only a failure reply shows the alert.
TEST_F(ScreenRequestTest, EveryOutcomeSettlesOnceAndReopensTheGate)
{
    struct Case {
        const char* name;
        std::function<void(ScreenRequestTest&)> script;
        double wait;
        int successes;
        int failures;
        const char* alertMessage; // nullptr: no alert
        RequestOutcome outcome;
    };
    const Case cases[] = {
        {"success", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":1})"); }, 0, 1, 0, nullptr,
         RequestOutcome::Replied},
        {"failure reply", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":0,"msg":"项目不存在"})"); }, 0, 0,
         1, "项目不存在", RequestOutcome::Replied},
        {"not JSON", [](ScreenRequestTest& t) { t.reply(kAction, "<html>"); }, 0, 0, 1, nullptr,
         RequestOutcome::Replied},
        {"status 500", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":1})", 500); }, 0, 0, 0, nullptr,
         RequestOutcome::Refused},
        {"transport failure", [](ScreenRequestTest& t) { t.failTransport(kAction); }, 0, 0, 0, nullptr,
         RequestOutcome::TransportFailure},
        {"no answer", [](ScreenRequestTest& t) { t.holdReplies(); }, NetworkRequest::requestTimeout(), 0, 0, nullptr,
         RequestOutcome::TimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRequestTest& test = *this;
        c.script(test);
        screen->submit();
        screen->submit(); // a second tap while in flight sends nothing
        driver().drain();
        if (c.wait > 0) {
            driver().advance(c.wait - 0.5);
            EXPECT_FALSE(screen->gate.isOpen()) << "the gate opened before the time-out";
            driver().advance(0.5);
        }
        EXPECT_EQ(sent(kAction).size(), 1u);
        EXPECT_EQ(screen->successes, c.successes);
        EXPECT_EQ(screen->failures, c.failures);
        EXPECT_EQ(screen->outcomes, std::vector<RequestOutcome>{c.outcome});
        EXPECT_TRUE(screen->gateOpenWhenSettled);
        EXPECT_TRUE(screen->gate.isOpen());
        if (c.alertMessage) {
            EXPECT_TRUE(alertShows("提示", c.alertMessage, {"确定"}));
            EXPECT_TRUE(pressAlert("确定"));
        } else {
            EXPECT_TRUE(noAlert());
        }

        // Fresh state for the next case.
        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().drain();
        host.transport().clearRequests();
        screen->successes = screen->failures = 0;
        screen->outcomes.clear();
    }
}

// A person who tapped learns that nothing happened: a request they started
// that ends without a reply they can read (no answer, another status, a body
// that is no JSON object, a refusal without words) shows the one failure
// toast. A refusal in the server's words shows its alert instead; a success
// shows nothing; and anything the screen sent by itself fails quietly.
TEST_F(ScreenRequestTest, OnlyAPersonsRequestLeftWithoutAReadableReplyShowsTheFailureToast)
{
    struct Case {
        const char* name;
        std::function<void(ScreenRequestTest&)> script;
        bool tapped;
        double wait;
        bool toast;
        const char* alertMessage; // nullptr: no alert
    };
    const double timeOut = NetworkRequest::requestTimeout();
    const Case cases[] = {
        {"tap, transport failure", [](ScreenRequestTest& t) { t.failTransport(kAction); }, true, 0, true, nullptr},
        {"tap, no answer", [](ScreenRequestTest& t) { t.holdReplies(); }, true, timeOut, true, nullptr},
        {"tap, success", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":1})"); }, true, 0, false, nullptr},
        {"tap, failure reply", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":0,"msg":"项目不存在"})"); },
         true, 0, false, "项目不存在"},
        {"tap, status 500", [](ScreenRequestTest& t) { t.reply(kAction, "{}", 500); }, true, 0, true, nullptr},
        {"tap, failure reply with an empty msg", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":0,"msg":""})"); },
         true, 0, true, nullptr},
        {"by itself, transport failure", [](ScreenRequestTest& t) { t.failTransport(kAction); }, false, 0, false,
         nullptr},
        {"by itself, no answer", [](ScreenRequestTest& t) { t.holdReplies(); }, false, timeOut, false, nullptr},
        {"by itself, status 502", [](ScreenRequestTest& t) { t.reply(kAction, "<html>502</html>", 502); }, false, 0,
         false, nullptr},
        {"by itself, not JSON", [](ScreenRequestTest& t) { t.reply(kAction, "<html>"); }, false, 0, false, nullptr},
        {"by itself, failure reply without msg", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":0})"); },
         false, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(*this);
        if (c.tapped) {
            ASSERT_TRUE(driver().tap("提交"));
        } else {
            screen->submit();
            driver().drain();
        }
        if (c.wait > 0) {
            driver().advance(c.wait - 0.5);
            EXPECT_EQ(driver().viewWithText(kNoAnswerToast), nullptr) << "shown while the request may still be answered";
            driver().advance(0.5);
        }
        ASSERT_EQ(screen->outcomes.size(), 1u);
        EXPECT_EQ(driver().viewWithText(kNoAnswerToast) != nullptr, c.toast);
        if (c.alertMessage) {
            EXPECT_TRUE(alertShows("提示", c.alertMessage, {"确定"}));
            EXPECT_TRUE(pressAlert("确定"));
        } else {
            EXPECT_TRUE(noAlert());
        }

        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().advance(2);
        screen->outcomes.clear();
    }
}

// The server has no request id to tell a resend by: when a change went out
// and its answer was lost, it may have been made, and the person who tapped
// is sent to look rather than invited to try again; every list then counts
// as outdated. A read that loses its answer simply failed.
TEST_F(ScreenRequestTest, AChangeWhoseAnswerWasLostSaysItsOutcomeIsUnknown)
{
    struct Case {
        const char* name;
        bool change;
        bool tapped;
        bool answersNever;
        const char* toast; // nullptr: none
        RequestOutcome outcome;
    };
    const Case cases[] = {
        {"tapped change, reply lost", true, true, false, kUnknownToast, RequestOutcome::ReplyLost},
        {"tapped change, no answer", true, true, true, kUnknownToast, RequestOutcome::ReplyLost},
        {"change by itself, reply lost", true, false, false, nullptr, RequestOutcome::ReplyLost},
        {"tapped read, reply lost", false, true, false, kNoAnswerToast, RequestOutcome::TransportFailure},
    };
    loseReply(kCollect);
    loseReply(kAction);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->send = c.change ? std::function<void(replyBlock)>(collect) : GatedScreen::create()->send;
        holdReplies(c.answersNever);
        const long lostBefore = ScreenRequest::lostReplyCount();
        if (c.tapped) {
            ASSERT_TRUE(driver().tap("提交"));
        } else {
            screen->submit();
        }
        driver().drain();
        if (c.answersNever)
            driver().advance(NetworkRequest::requestTimeout());
        EXPECT_EQ(screen->outcomes, std::vector<RequestOutcome> {c.outcome});
        EXPECT_TRUE(screen->gate.isOpen());
        for (const char* toast : {kUnknownToast, kNoAnswerToast})
            EXPECT_EQ(driver().viewWithText(toast) != nullptr, c.toast == toast) << toast;
        EXPECT_EQ(ScreenRequest::lostReplyCount(), lostBefore + (c.change ? 1 : 0));
        EXPECT_TRUE(noAlert());

        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().advance(2);
        screen->outcomes.clear();
    }
}

// A reply that comes after the time-out changes nothing: the request has
// settled, and the gate may already serve a new request.
TEST_F(ScreenRequestTest, AReplyAfterTheTimeOutIsDropped)
{
    reply(kAction, R"({"retCode":1})");
    holdReplies();
    screen->submit();
    driver().advance(NetworkRequest::requestTimeout());
    ASSERT_EQ(screen->outcomes, std::vector<RequestOutcome>{RequestOutcome::TimedOut});
    host.transport().releaseAllHeld();
    driver().drain();
    EXPECT_EQ(screen->successes, 0);
    EXPECT_EQ(screen->outcomes.size(), 1u);
}

// The request keeps its screen alive: a screen let go while its request is on
// the way still gets its reply, and is freed once the request has settled.
TEST_F(ScreenRequestTest, TheScreenLivesUntilItsRequestSettles)
{
    reply(kAction, R"({"retCode":1})");
    holdReplies();
    screen->submit();
    std::weak_ptr<GatedScreen> weak = screen;
    screen.reset();
    show(ui::ViewController::create());
    ASSERT_FALSE(weak.expired());
    host.transport().releaseAllHeld();
    driver().drain();
    EXPECT_TRUE(weak.expired());
}

// An operation that is not sent (nobody signed in) still settles.
TEST_F(ScreenRequestTest, AnOperationNotSentSettlesAsNotSent)
{
    std::vector<RequestOutcome> outcomes;
    ZVUser::cancleMeetingWithId("m1", "u2", ScreenRequest(*screen).onSettled([&](RequestOutcome outcome) {
        outcomes.push_back(outcome);
    }));
    driver().drain();
    EXPECT_TRUE(sent("/meeting/updateMeeting.json").empty());
    EXPECT_EQ(outcomes, std::vector<RequestOutcome>{RequestOutcome::NotSent});
}

// A reply past the API's cap is not read, but the request went out whole: a
// change the server may have made is told as one whose answer was lost, its
// outcome unknown; a read as no answer. Over real HTTP, through the
// application's own transport and its cap.
TEST_F(ScreenRequestTest, AReplyPastTheCapToAChangeSaysItsOutcomeIsUnknown)
{
    HttpTestServer server;
    server.server().Post("/mainDispatcher/dispatcher.htm", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Connection", "close");
        streamReply(response, net::HttpTransport::kMaximumReplyBytes + 1);
    });
    ASSERT_TRUE(server.start());
    RealApiServer api(server.url(""));
    const std::function<void(replyBlock)> read = screen->send;
    struct Case {
        const char* name;
        bool change;
        const char* toast;
        RequestOutcome outcome;
    };
    const Case cases[] = {
        {"a change", true, kUnknownToast, RequestOutcome::ReplyLost},
        {"a read", false, kNoAnswerToast, RequestOutcome::TransportFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->send = c.change ? std::function<void(replyBlock)>(collect) : read;
        ASSERT_TRUE(driver().tap("提交"));
        ASSERT_TRUE(fnd::RunLoop::main().runUntil([this] { return !screen->outcomes.empty(); }, patience::seconds(60)))
            << "the reply did not end";
        EXPECT_EQ(screen->outcomes, std::vector<RequestOutcome>{c.outcome});
        for (const char* toast : {kUnknownToast, kNoAnswerToast})
            EXPECT_EQ(driver().viewWithText(toast) != nullptr, c.toast == toast) << toast;
        EXPECT_EQ(screen->successes + screen->failures, 0) << "a reply past the cap reached a body";
        driver().advance(2);
        screen->outcomes.clear();
    }
}
