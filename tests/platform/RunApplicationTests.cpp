#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Host/RunApplication.h"
#include "UI/Application.h"
#include "UI/Button.h"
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

int run(TestHost& host, const std::string& tour, std::vector<std::string> arguments)
{
    const std::string path = host.dataFolder() + "/sample.tour";
    std::ofstream(path) << tour;
    std::vector<std::string> words{"lanjing"};
    for (std::string& argument : arguments)
        words.push_back(argument == "TOUR" ? path : argument);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    return host::runApplication(static_cast<int>(argv.size()), argv.data(),
                                [] { return std::make_shared<SampleDelegate>(); });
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
