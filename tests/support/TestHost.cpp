/*
 * Sets up the process-wide world for a screen test and takes it down again. The constructor
 * installs a virtual clock, scripted network doubles, fake reachability and a fresh temporary data
 * root. It also runs dispatch queues inline and makes a fresh application with a key window.
 * launch() and show() drive the application, then drain the clock so the work they queued has run
 * before the test looks. The destructor shuts the application down and lets settle time pass. It
 * then compares the main loop's timer count with the one taken at construction, and resets
 * process-wide services before deleting the data folder.
 */
#include "support/TestHost.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "App/AppScreenOpeners.h"
#include "App/HomeScreens.h"
#include "Foundation/Clock.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/DriverAccess.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Net/Fetcher.h"
#include "Net/Reachability.h"
#include "Net/Transport.h"
#include "UI/Application.h"
#include "UI/DriverAccess.h"
#include "UI/Keyboard.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "support/FakeReachability.h"
#include "support/ScriptedFetcher.h"
#include "support/ScriptedTransport.h"

namespace {

// Long enough for every animation completion and pending screen change left
// behind to run, so what they hold is let go before the next test.
constexpr double kSettleSeconds = 60;

std::string makeDataFolder()
{
    // mkdtemp replaces the XXXXXX in place with a unique name and creates the folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "lanjing-host-XXXXXX").string();
    // Without a folder of its own a test would write into the real data folder.
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

} // namespace

TestHost::TestHost(gfx::Size screenSize)
    : m_clock(std::make_shared<fnd::VirtualClock>())
    , m_transport(std::make_shared<ScriptedTransport>())
    , m_fetcher(std::make_shared<ScriptedFetcher>())
    , m_reachability(std::make_shared<FakeReachability>())
    , m_dataFolder(makeDataFolder())
{
    // Counted before anything is installed, so timers left by earlier code are not blamed on this
    // application.
    m_timersBefore = fnd::DriverAccess::timerCount(fnd::RunLoop::main());
    // Whatever an earlier test outside a host left behind.
    fnd::ProcessReset::resetAll();
    fnd::Clock::install(m_clock);
    fnd::Paths::setRoot(m_dataFolder);
    net::Transport::install(m_transport);
    net::Fetcher::install(m_fetcher);
    net::Reachability::install(m_reachability);
    // Background work then runs without a second thread, so a drained clock leaves nothing still
    // running elsewhere.
    fnd::DispatchQueue::setRunsInline(true);
    ui::Screen::main().setSize(screenSize);
    installScreenOpeners();
    freshApplication();
}

TestHost::~TestHost()
{
    shutDown();
    fnd::RunLoop::main().setCurrentMode(fnd::RunLoop::Mode::Default);
    const size_t leftover = fnd::DriverAccess::timerCount(fnd::RunLoop::main());
    // Only an increase fails the test: 3 timers before and 5 now reports "2 timer(s)".
    if (leftover > m_timersBefore)
        ADD_FAILURE() << leftover - m_timersBefore
                      << " timer(s) outlived the application: a screen's timers must stop with the screen";

    // Services are reset before the folder goes, so nothing installed by the test still points
    // into it.
    fnd::ProcessReset::resetAll();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataFolder, ignored);
}

void TestHost::freshApplication()
{
    ui::Application& application = ui::Application::shared();
    ui::DriverAccess::resetApplication(application);
    // The handler keeps only a weak reference, so an exit requested after the host is gone writes
    // nowhere.
    std::weak_ptr<std::optional<int>> status = m_exitStatus;
    application.setExitHandler([status](int code) {
        if (auto slot = status.lock())
            *slot = code;
    });
    m_window = ui::Window::create(ui::Screen::main().bounds());
    m_window->setBackgroundColor(gfx::Color::white());
    m_window->makeKeyAndVisible();
}

void TestHost::shutDown()
{
    // Work already due runs first, so the shutdown does not cut off tasks the test left queued.
    m_clock->drain();
    if (ui::View* focused = ui::View::firstResponder())
        focused->resignFirstResponder();
    ui::Keyboard::shared().hide();
    ui::DriverAccess::resetApplication(ui::Application::shared());
    // Dropping the window lets go of the screen tree it holds, before the settle time runs what is
    // left behind.
    m_window.reset();
    m_clock->advance(kSettleSeconds);
}

void TestHost::launch(const DelegateFactory& factory)
{
    // A delegate already set means an earlier launch; that application is shut down and replaced
    // by a fresh one with a new window.
    if (ui::Application::shared().delegate()) {
        shutDown();
        freshApplication();
    }
    installHomeScreens();
    ui::Application& application = ui::Application::shared();
    application.setDelegate(factory());
    application.launch();
    // The clock is drained so the work the launch queued has run before the test continues.
    m_clock->drain();
}

void TestHost::show(std::shared_ptr<ui::ViewController> screen)
{
    m_window->setRootViewController(std::move(screen));
    m_window->makeKeyAndVisible();
    // As after launch, the drain lets the new root's queued work run before the test looks at it.
    m_clock->drain();
}
