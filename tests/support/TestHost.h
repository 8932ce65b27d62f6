#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Graphics/Geometry.h"
#include "Host/Driver.h"

namespace fnd {
class VirtualClock;
}
namespace ui {
class ApplicationDelegate;
class ViewController;
class Window;
} // namespace ui
class FakeReachability;
class ScriptedFetcher;
class ScriptedTransport;

// The world a screen test runs in: the virtual clock, a temporary data
// folder, the scripted transport and fetcher (API requests; pictures and
// pages), the fake reachability, background queues run inline on the main
// loop, the screen size, an empty picture library without camera, the
// application's screen openers (App/AppScreenOpeners.h) and a fresh
// application with a key window. Its end resets every process-wide
// service (fnd::ProcessReset), removes the data folder, and fails the test if
// a timer of the application outlives it.
//
//   TestHost host;
//   host.transport().on(matcher, ScriptedTransport::reply(R"({"retCode":1})"));
//   host.launch([] { return std::make_shared<AppDelegate>(); });
//   ASSERT_TRUE(host.driver().tap("立即体验"));
class TestHost {
public:
    using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

    explicit TestHost(gfx::Size screenSize = {375, 667});
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // Makes the delegate and launches it (finish launching, become active) with
    // a fresh key window and, as main() does, the application's home screens. Launching again first shuts the running application
    // down and keeps the data folder, as a relaunch of the phone's does.
    void launch(const DelegateFactory& factory);
    // Shows `screen` as the root of the host's window, made key (a screen tested alone).
    void show(std::shared_ptr<ui::ViewController> screen);

    host::Driver& driver() { return m_driver; }
    fnd::VirtualClock& clock() { return *m_clock; }
    ScriptedTransport& transport() { return *m_transport; }
    ScriptedFetcher& fetcher() { return *m_fetcher; }
    FakeReachability& reachability() { return *m_reachability; }
    const std::string& dataFolder() const { return m_dataFolder; }
    // The status the application asked to exit with, if it did.
    std::optional<int> exitStatus() const { return *m_exitStatus; }

private:
    void freshApplication();
    void shutDown();

    std::shared_ptr<fnd::VirtualClock> m_clock;
    std::shared_ptr<ScriptedTransport> m_transport;
    std::shared_ptr<ScriptedFetcher> m_fetcher;
    std::shared_ptr<FakeReachability> m_reachability;
    std::string m_dataFolder;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<std::optional<int>> m_exitStatus = std::make_shared<std::optional<int>>();
    size_t m_timersBefore = 0;
    host::Driver m_driver;
};
