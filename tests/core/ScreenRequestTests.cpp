#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "UI/Button.h"
#include "UI/ViewController.h"
#include "support/ScreenTest.h"

namespace {

constexpr const char* kAction = "/project/getDetails.json";
constexpr const char* kNoAnswerToast = "网络连接失败，请稍后重试";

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
        ZVUser::getProjectDetailWithId("p101", ScreenRequest(*this)
                                                   .holding(gate)
                                                   .onSuccess([this](const fnd::Value&) { ++successes; })
                                                   .onFailure([this](const fnd::Value&) { ++failures; })
                                                   .onSettled([this](RequestOutcome outcome) {
                                                       outcomes.push_back(outcome);
                                                       gateOpenWhenSettled = gate.isOpen();
                                                   }));
    }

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
// that ends without an answer shows the one failure toast. A reply (even a
// failure, which has its alert), another status, and anything the screen sent
// by itself show none.
TEST_F(ScreenRequestTest, OnlyAPersonsRequestLeftWithoutAnswerShowsTheFailureToast)
{
    struct Case {
        const char* name;
        std::function<void(ScreenRequestTest&)> script;
        bool tapped;
        double wait;
        bool toast;
    };
    const double timeOut = NetworkRequest::requestTimeout();
    const Case cases[] = {
        {"tap, transport failure", [](ScreenRequestTest& t) { t.failTransport(kAction); }, true, 0, true},
        {"tap, no answer", [](ScreenRequestTest& t) { t.holdReplies(); }, true, timeOut, true},
        {"tap, success", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":1})"); }, true, 0, false},
        {"tap, failure reply", [](ScreenRequestTest& t) { t.reply(kAction, R"({"retCode":0,"msg":"项目不存在"})"); },
         true, 0, false},
        {"tap, status 500", [](ScreenRequestTest& t) { t.reply(kAction, "{}", 500); }, true, 0, false},
        {"by itself, transport failure", [](ScreenRequestTest& t) { t.failTransport(kAction); }, false, 0, false},
        {"by itself, no answer", [](ScreenRequestTest& t) { t.holdReplies(); }, false, timeOut, false},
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

        if (driver().currentAlert()) {
            EXPECT_TRUE(pressAlert("确定"));
        }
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
