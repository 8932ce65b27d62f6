#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/Files.h"
#include "Foundation/UserDefaults.h"
#include "Host/RunApplication.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

namespace {

// Opens the sample screen in its own window, with a "退出" button that leaves with status 3.
class SampleDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(ui::Application&, const fnd::Value&) override
    {
        auto navigation = SampleScreen::createInNavigation();
        auto quit = ui::Button::create(ui::ButtonType::Custom, {20, 300, 100, 44});
        quit->setTitle("退出");
        quit->setTitleColor(gfx::Color::black());
        quit->addAction([](ui::Button&) { ui::Application::shared().exit(3); });
        navigation->topViewController()->view()->addSubview(quit);
        m_window = ui::Window::create();
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<ui::Window> m_window;
};

// Whether the setting launch stores is on disk, as a frame's drawing and a
// later step of the tour find it.
struct DiskLooks {
    std::optional<bool> whenDrawn;
    std::optional<bool> atTheNextStep;
};
DiskLooks g_looks;

bool settingOnDisk()
{
    const fnd::FileRead file = fnd::readWholeFile(fnd::UserDefaults::filePath());
    return file.contents && file.contents->find("wifi") != std::string::npos;
}

// Looks at the disk the first time it is drawn.
class DiskLookingView : public ui::View {
public:
    DiskLookingView() : View({0, 400, 100, 100}) {}

protected:
    void draw(gfx::Canvas&, const gfx::Rect&) override
    {
        if (!g_looks.whenDrawn)
            g_looks.whenDrawn = settingOnDisk();
    }
};

// Stores a setting as it launches, as the push client stores its device id;
// its "看看" button looks at the disk and leaves with status 3.
class StoringDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunchingWithOptions(ui::Application&, const fnd::Value&) override
    {
        fnd::UserDefaults::standard().setObject("wifi", "network");
        auto screen = ui::ViewController::create();
        screen->view()->setBackgroundColor(gfx::Color::white());
        screen->view()->addSubview(std::make_shared<DiskLookingView>());
        auto look = ui::Button::create(ui::ButtonType::Custom, {20, 300, 100, 44});
        look->setTitle("看看");
        look->setTitleColor(gfx::Color::black());
        look->addAction([](ui::Button&) {
            g_looks.atTheNextStep = settingOnDisk();
            ui::Application::shared().exit(3);
        });
        screen->view()->addSubview(look);
        m_window = ui::Window::create();
        m_window->setRootViewController(screen);
        m_window->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<ui::Window> m_window;
};

int run(TestHost& host, const std::string& tour, std::vector<std::string> arguments,
        const host::DelegateFactory& makeDelegate = [] { return std::make_shared<SampleDelegate>(); })
{
    const std::string path = host.dataFolder() + "/sample.tour";
    std::ofstream(path) << tour;
    std::vector<std::string> words{"lanjing"};
    for (std::string& argument : arguments)
        words.push_back(argument == "TOUR" ? path : argument);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return host::runApplication(static_cast<int>(argv.size()), argv.data(), makeDelegate);
}

} // namespace

TEST(HostRunApplication, HeadlessTourStatusComesFromTheTourOrTheApplicationsExit)
{
    struct Case {
        const char* name;
        std::string tour;
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {"tour passes", "tap 点我\nexpect-text 1\n", {"--headless", "--tour", "TOUR"}, 0},
        {"tour fails", "tap 点我\nexpect-text 7\n", {"--headless", "--tour", "TOUR"}, 1},
        {"application exits midway", "tap 退出\nexpect-text 7\n", {"--headless", "--tour", "TOUR"}, 3},
        {"missing tour file", "", {"--headless", "--tour", "/nonexistent/tour"}, 1},
        {"headless without a tour", "", {"--headless"}, 2},
        {"unknown argument", "", {"--fullscreen"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        EXPECT_EQ(run(host, c.tour, c.arguments), c.status);
    }
}

// What launch stores waits in memory while the first frame is drawn, so its
// disk waits never delay that frame, and is on disk once the loop runs after
// it; a tour that draws no frame has it written when it ends.
TEST(HostRunApplication, SettingsStoredAtLaunchAreWrittenRightAfterTheFirstFrame)
{
    {
        TestHost host;
        g_looks = {};
        EXPECT_EQ(run(host, "frame\nwait 0.05\ntap 看看\n", {"--headless", "--tour", "TOUR"},
                      [] { return std::make_shared<StoringDelegate>(); }), 3);
        EXPECT_EQ(g_looks.whenDrawn, false) << "the first frame waited for the setting's write";
        EXPECT_EQ(g_looks.atTheNextStep, true) << "the setting was not written after the first frame";
    }
    {
        TestHost host;
        g_looks = {};
        EXPECT_EQ(run(host, "tap 看看\n", {"--headless", "--tour", "TOUR"},
                      [] { return std::make_shared<StoringDelegate>(); }), 3);
        EXPECT_EQ(g_looks.atTheNextStep, false);
        EXPECT_TRUE(settingOnDisk()) << "without a frame, the setting was never written";
    }
}
