#include <chrono>
#include <memory>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Core/AppDelegate.h"
#include "App/IVtabbarVC.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Host/FramePump.h"
#include "SignInApp.h"
#include "UI/Window.h"
#include "platform/HttpTestServer.h"
#include "support/LaunchHost.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// Short, so that the tests wait for it in real time without being slow.
constexpr double kLogInTimeout = 0.5;
constexpr const char* kVersionCheck = "/user/checkAppVersion.json";
constexpr const char* kUpToDate = R"({"retCode":1,"data":{"updateType":0}})";

// For one test, the application's messaging client talks over real HTTP to a
// service that takes the connection and never answers, with a short time-out.
class SilentMessagingService {
public:
    SilentMessagingService() : m_savedTimeout(chat::Client::shared().timeout())
    {
        EXPECT_NE(m_listener.port(), 0);
        // A failed log-in keeps the session it finds, so start without one
        // (through the transport installed so far, the test's hub).
        EXPECT_TRUE(chat::Client::shared().logout(false).ok());
        chat::Client::shared().setTransport(std::make_shared<chat::HttpTransport>(m_listener.url("")));
        chat::Client::shared().setTimeout(kLogInTimeout);
    }
    ~SilentMessagingService()
    {
        chat::Client::shared().setTransport(nullptr);
        chat::Client::shared().setTimeout(m_savedTimeout);
    }

private:
    SilentListener m_listener;
    double m_savedTimeout;
    fnd::LogCapture m_quiet{[](const std::string&) { }};
};

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

} // namespace

// The launch waits for the messaging log-in before choosing the root (step 7)
// and running the version check (step 9), but the window draws meanwhile.
// What came first is read from the order of events, not from the clock: on a
// busy machine the first frame may come late, but still within the wait.
TEST(LaunchMessagingWait, FirstFrameIsDrawnBeforeTheSilentServiceTimesOutAndLaterStepsFollowInOrder)
{
    LaunchHost world;
    SilentMessagingService silent;
    world.leaveGuide();
    world.storeUser(3);
    bool versionAsked = false;
    std::optional<bool> rootWhenVersionAsked;
    world.host().transport().on(actionIs(kVersionCheck), [&](const ScriptedTransport::Request&) {
        versionAsked = true;
        rootWhenVersionAsked = AppDelegate::current()->window->rootViewController() != nullptr;
        return net::HttpResult::fromStatus(200, kUpToDate);
    });
    struct Frame {
        bool logInEnded;
        bool hasRoot;
        bool versionAsked;
    };
    std::vector<Frame> frames;
    bool logInEnded = false;
    fnd::LogCapture logInEnd{[&logInEnded](const std::string& line) {
        if (line.rfind("chat: login ", 0) == 0)
            logInEnded = true;
    }};
    host::FramePump pump([&](const gfx::Canvas&, const gfx::Rect&) {
        ui::Window* window = ui::Window::keyWindow();
        frames.push_back({logInEnded, window && window->rootViewController(), versionAsked});
    });

    const SteadyClock::time_point start = SteadyClock::now();
    world.launch();
    const double launchSeconds = secondsSince(start);

    ASSERT_TRUE(logInEnded) << "the log-in did not end by its time-out";
    ASSERT_FALSE(frames.empty()) << "no frame was drawn while the log-in waited";
    EXPECT_FALSE(frames.front().logInEnded) << "the first frame came after the log-in ended";
    EXPECT_FALSE(frames.front().hasRoot) << "the root was chosen before the log-in ended";
    EXPECT_FALSE(frames.front().versionAsked) << "the version check ran before the log-in ended";
    EXPECT_GE(launchSeconds, kLogInTimeout * 0.9) << "the launch did not wait for the log-in";
    EXPECT_FALSE(chat::Client::shared().isLoggedIn());
    EXPECT_NE(dynamic_cast<IVtabbarVC*>(AppDelegate::current()->window->rootViewController()), nullptr);
    EXPECT_EQ(rootWhenVersionAsked, true) << "the version check ran before the root was chosen";
}

// The wait lets input through; the sign-in screen keeps its gate closed until
// the sign-in has finished.
TEST(SignInMessagingWait, TapOnSignInDuringTheWaitSendsNoSecondSignIn)
{
    SignInApp app;
    SilentMessagingService silent;
    app.reply("/user/login.json",
              R"({"retCode":1,"msg":"登录成功","data":{"user":{"uid":"u1001","account":"13800000001","roleId":3,)"
              R"("checkStatus":2,"huanxinId":"hx1001","huanxinPass":"pw1001"}}})");
    app.reply("/project/getDict.json", R"({"retCode":1,"data":{}})");
    ASSERT_TRUE(app.driver().type("phoneNumber", "13800000001"));
    ASSERT_TRUE(app.driver().type("passWord", "1234"));
    // The loop turns only while the log-in waits; tap again at its first turn.
    std::optional<bool> secondTapLanded;
    int frames = 0;
    const fnd::RunLoop::ObserverId tapper = fnd::RunLoop::main().addTurnObserver([&] {
        if (!secondTapLanded)
            secondTapLanded = static_cast<bool>(app.driver().tap("登录"));
    });
    host::FramePump pump([&frames](const gfx::Canvas&, const gfx::Rect&) { ++frames; });

    ASSERT_TRUE(app.driver().tap("登录"));
    fnd::RunLoop::main().removeTurnObserver(tapper);

    EXPECT_EQ(secondTapLanded, true);
    EXPECT_GE(frames, 1) << "the sign-in screen was not drawn while the log-in waited";
    EXPECT_EQ(app.sent("/user/login.json").size(), 1u);
    EXPECT_NE(dynamic_cast<IVtabbarVC*>(app.window().rootViewController()), nullptr);
    EXPECT_FALSE(chat::Client::shared().isLoggedIn());
    EXPECT_FALSE(chat::Client::shared().isAutoLogin());
}
