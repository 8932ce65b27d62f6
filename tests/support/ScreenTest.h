#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Core/personLog.h"
#include "Foundation/Log.h"
#include "Host/Driver.h"
#include "support/RequestDecoder.h"
#include "support/RequestEntries.h"
#include "support/ScopedTimeZone.h"
#include "support/ScriptedTransport.h"
#include "support/TestHost.h"

namespace ui {
class NavigationController;
class View;
class ViewController;
} // namespace ui

// The fixture of screen tests: a test host (virtual clock, scripted API
// server, temporary data folder, fresh window) with the time zone pinned to
// UTC+8, and short ways to script replies by action, read the requests a
// screen sent, show it, and check what the user sees.
//
//   class SomeScreenTest : public ScreenTest {};
//   TEST_F(SomeScreenTest, SendsTheCodeAndCounts)
//   {
//       reply("/user/getAuthCode.json", R"({"retCode":1})");
//       show(loginVC::create());
//       ASSERT_TRUE(driver().tap("获取验证码"));
//       EXPECT_EQ(sent("/user/getAuthCode.json").size(), 1u);
//   }
class ScreenTest : public ::testing::Test {
public:

    host::Driver& driver() { return host.driver(); }

    // Every later request for `action` gets this reply (a later rule wins).
    void reply(const std::string& action, std::string body, long status = 200);
    // Every later request for `action` fails in transport, as a refused connection does.
    void failTransport(const std::string& action);
    // Every later request for `action` goes out and its reply is lost.
    void loseReply(const std::string& action);
    // Replies wait until released (see ScriptedTransport), so tests can answer out of order.
    void holdReplies(bool holds = true);

    // The requests sent for `action` so far, read back as the server reads them, oldest first.
    std::vector<DecodedRequest> sent(const std::string& action);
    // The value of `key` in the last request for `action`; nullopt when none was sent or it lacks the key.
    std::optional<std::string> lastEntry(const std::string& action, const std::string& key);
    // The value of `key` in request `index` (oldest first) for `action`; one
    // not sent, or without the key, fails the test and reads as "" (see RequestEntries.h).
    std::string entry(const std::string& action, size_t index, const std::string& key);

    // Shows `screen` in a navigation controller at the window's root.
    ui::NavigationController& show(std::shared_ptr<ui::ViewController> screen);
    // The screen on top of the shown navigation controller.
    ui::ViewController* topScreen() const;

    // Stores `user` under "USER", as sign-in does.
    static void signIn(const personLog& user);
    // Stores the customer-service account under "huanxinVO", as sign-in does.
    static void storeServiceAccount(const std::string& serviceId = "kefu01", const std::string& avatar = "");
    // An approved user of that role: uid "u1001", account "13800000001".
    static personLog user(int32_t roleId);

    // The alert on screen has this title, message and buttons.
    ::testing::AssertionResult alertShows(const std::string& title, const std::string& message,
                                          const std::vector<std::string>& buttons);
    ::testing::AssertionResult noAlert();
    // Presses a button of the alert on screen and lets its closing animation end.
    ::testing::AssertionResult pressAlert(const std::string& button);

    // Taps the view named `name`, chooses "从相册中选取" in the sheet that opens
    // and picks the picture library's first picture (set one with
    // ui::PictureLibrary::shared().setPictures first).
    ::testing::AssertionResult pickFromLibrary(const std::string& name);

    // The interface file binds every listed outlet to a view of the expected
    // class and names exactly `actions`.
    struct Outlet {
        std::string name;
        bool (*isExpectedKind)(ui::View& view);
    };
    template <typename Kind>
    static Outlet outlet(std::string name)
    {
        return {std::move(name), [](ui::View& view) { return dynamic_cast<Kind*>(&view) != nullptr; }};
    }
    void expectInterface(const std::string& subsystem, const std::string& name, const std::vector<Outlet>& outlets,
                         const std::vector<std::string>& actions);

    ScopedTimeZone timeZone;
    std::vector<std::string> logLines;
    fnd::LogCapture capture {[this](const std::string& line) { logLines.push_back(line); }};
    TestHost host;

private:
    std::shared_ptr<ui::NavigationController> m_navigation;
};
