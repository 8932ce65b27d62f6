/*
 * Checks the shared ui::Application: the order of delegate life-cycle calls, URL opening with and
 * without an installed opener, the exit hook, and which window is the key window.
 * RecordingDelegate records each callback's name in order. TearDown resets the shared instance
 * through DriverAccess, so a delegate, opener or hook set in one test does not reach the next.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "UI/Application.h"
#include "UI/DriverAccess.h"
#include "UI/Window.h"

namespace {

class RecordingDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(ui::Application&, const fnd::Value&) override { return note("launch"); }
    void applicationWillResignActive(ui::Application&) override { note("resign"); }
    void applicationDidEnterBackground(ui::Application& app) override
    {
        note("background");
        // Clearing the badge here is why the badge of 5, set before launch, reads 0 at the end of
        // the life-cycle test.
        app.setApplicationIconBadgeNumber(0);
    }
    void applicationWillEnterForeground(ui::Application&) override { note("foreground"); }
    void applicationDidBecomeActive(ui::Application&) override { note("active"); }
    void applicationWillTerminate(ui::Application&) override { note("terminate"); }

    bool note(const std::string& call)
    {
        calls.push_back(call);
        // Returns true, so didFinishLaunchingWithOptions reports a successful launch.
        return true;
    }
    std::vector<std::string> calls;
};

class UIApplicationTest : public ::testing::Test {
protected:
    void TearDown() override { ui::DriverAccess::resetApplication(ui::Application::shared()); }
};

} // namespace

TEST_F(UIApplicationTest, LifeCycleCallsComeInThePlatformsOrder)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    ui::Application& app = ui::Application::shared();
    app.setDelegate(delegate);
    app.setApplicationIconBadgeNumber(5);
    // Launch gives launch then active. Entering the background gives resign then background, and
    // the foreground gives foreground then active.
    app.launch();
    app.enterBackground();
    app.enterBackground(); // already in the background: nothing more
    app.enterForeground();
    app.terminate();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"launch", "active", "resign", "background", "foreground",
                                                          "active", "terminate"}));
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

TEST_F(UIApplicationTest, OpenedUrlsAreRecordedAndHandedToTheOpener)
{
    ui::Application& app = ui::Application::shared();
    EXPECT_TRUE(app.openURL("tel://4008000000")); // headless: recorded counts as opened
    std::vector<std::string> desktop;
    // Once an opener is set, openURL returns whatever the opener returns.
    app.setURLOpener([&desktop](const std::string& url) {
        desktop.push_back(url);
        return false;
    });
    EXPECT_FALSE(app.openURL("http://127.0.0.1/update"));
    // An empty URL is refused without being recorded and never reaches the opener.
    EXPECT_FALSE(app.openURL(""));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel://4008000000", "http://127.0.0.1/update"}));
    EXPECT_EQ(desktop, std::vector<std::string>{"http://127.0.0.1/update"});
}

TEST_F(UIApplicationTest, ExitGoesThroughTheInstalledHook)
{
    std::vector<int> statuses;
    // exit hands the status to the hook, so the call returns and the test keeps running.
    ui::Application::shared().setExitHandler([&statuses](int status) { statuses.push_back(status); });
    ui::Application::shared().exit(0);
    EXPECT_EQ(statuses, std::vector<int>{0});
}

TEST(UIWindowKey, LastWindowMadeKeyIsTheKeyWindow)
{
    auto first = ui::Window::create();
    auto second = ui::Window::create();
    first->makeKeyAndVisible();
    EXPECT_EQ(ui::Window::keyWindow(), first.get());
    second->makeKeyAndVisible();
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_FALSE(first->isKeyWindow());
    // Destroying the key window does not make first the key window again; keyWindow then reports
    // none.
    second.reset();
    EXPECT_EQ(ui::Window::keyWindow(), nullptr);
}
