#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "UI/AlertController.h"
#include "UI/DriverAccess.h"
#include "UI/NavigationController.h"
#include "UI/View.h"
#include "UI/Window.h"

namespace {

class UIAlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fnd::Clock::install(clock);
        window->setRootViewController(ui::NavigationController::create(screen));
        window->makeKeyAndVisible();
        clock->advance(1);
    }
    void TearDown() override
    {
        // Close whatever a test left up so that no alert waits into the next test.
        while (ui::AlertController* alert = ui::AlertController::visibleAlert()) {
            alert->pressAction(size_t{0});
            clock->advance(1);
        }
        clock->advance(10);
        fnd::Clock::install(nullptr);
    }

    // "提示" / message / "确定"; a press is recorded in `pressed`.
    std::shared_ptr<ui::AlertController> failureAlert(const std::string& message)
    {
        auto alert = ui::AlertController::create("提示", message);
        alert->addAction({"确定", ui::AlertActionStyle::Default,
                          [this, message](const ui::AlertAction& action) { pressed.push_back(message + " " + action.title); }});
        return alert;
    }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::vector<std::string> pressed;
};

} // namespace

TEST_F(UIAlertTest, AlertAskedForWhileAnotherIsUpShowsAfterIt)
{
    auto first = failureAlert("第一个");
    auto second = failureAlert("第二个");
    screen->present(first, true);
    screen->present(second, true);
    clock->advance(1);
    EXPECT_EQ(ui::AlertController::visibleAlert(), first.get());
    EXPECT_EQ(ui::AlertController::queuedAlertCount(), 1u);

    EXPECT_TRUE(first->pressAction("确定"));
    clock->advance(1);
    EXPECT_EQ(pressed, std::vector<std::string>{"第一个 确定"});
    EXPECT_EQ(ui::AlertController::visibleAlert(), second.get());

    second->pressAction("确定");
    clock->advance(1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"第一个 确定", "第二个 确定"}));
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
}

TEST_F(UIAlertTest, ButtonClosesTheAlertBeforeItsHandlerRuns)
{
    auto alert = ui::AlertController::create("提示", "确认退出当前账号");
    bool closedFirst = false;
    int calls = 0;
    alert->addAction({"确认", ui::AlertActionStyle::Default, [&](const ui::AlertAction&) {
                          ++calls;
                          closedFirst = screen->navigationController()->presentedViewController() == nullptr
                              && ui::AlertController::visibleAlert() == nullptr;
                      }});
    alert->addAction({"取消", ui::AlertActionStyle::Default, {}});
    screen->present(alert, true);
    clock->advance(1);

    // Tapped like a person would: the button is found by its title.
    ui::View* button = window->viewWithVisibleText("确认");
    ASSERT_NE(button, nullptr);
    gfx::Point center = button->convertToWindow(button->bounds()).center();
    ui::DriverAccess::tap(*window, center);
    ui::DriverAccess::tap(*window, center); // a second tap while it closes does nothing
    EXPECT_EQ(calls, 0);
    clock->advance(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(closedFirst);
}

TEST_F(UIAlertTest, HandlerThatAsksForAnAlertQueuesBehindWaitingOnes)
{
    auto first = ui::AlertController::create("提示", "一");
    auto waiting = failureAlert("二");
    auto fromHandler = failureAlert("三");
    first->addAction({"确定", ui::AlertActionStyle::Default,
                      [this, fromHandler](const ui::AlertAction&) { screen->present(fromHandler, true); }});
    screen->present(first, true);
    screen->present(waiting, true);
    clock->advance(1);

    first->pressAction(size_t{0});
    clock->advance(1);
    EXPECT_EQ(ui::AlertController::visibleAlert(), waiting.get());
    waiting->pressAction(size_t{0});
    clock->advance(1);
    EXPECT_EQ(ui::AlertController::visibleAlert(), fromHandler.get());
}

TEST_F(UIAlertTest, WaitingAlertOfAScreenThatHasGoneIsDropped)
{
    auto first = failureAlert("一");
    screen->present(first, true);
    clock->advance(1);
    {
        auto leaving = ui::ViewController::create();
        screen->navigationController()->push(leaving, false);
        clock->advance(1);
        leaving->present(failureAlert("旧屏幕"), true);
        screen->navigationController()->pop(false);
        clock->advance(1);
    }
    first->pressAction(size_t{0});
    clock->advance(1);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    EXPECT_EQ(ui::AlertController::queuedAlertCount(), 0u);
}

TEST_F(UIAlertTest, AlertsOfAReplacedRootDoNotHoldUpTheNextScreensAlerts)
{
    screen->present(failureAlert("旧"), true);
    screen->present(failureAlert("旧二"), true);
    clock->advance(1);
    auto login = ui::ViewController::create();
    window->setRootViewController(login);
    screen.reset();
    auto fresh = failureAlert("新");
    login->present(fresh, true);
    clock->advance(1);
    EXPECT_EQ(ui::AlertController::visibleAlert(), fresh.get());
}

TEST_F(UIAlertTest, ActionSheetKeepsItsCancelButtonApartAtTheBottom)
{
    auto sheet = ui::AlertController::create("请选择", std::nullopt, ui::AlertStyle::ActionSheet);
    std::vector<std::string> chosen;
    for (const char* title : {"打开照相机", "从相册中选取"})
        sheet->addAction({title, ui::AlertActionStyle::Destructive, [&chosen](const ui::AlertAction& a) { chosen.push_back(a.title); }});
    sheet->addAction({"取消", ui::AlertActionStyle::Cancel, [&chosen](const ui::AlertAction& a) { chosen.push_back(a.title); }});
    screen->present(sheet, true);
    clock->advance(1);

    ui::View* cancel = window->viewWithVisibleText("取消");
    ui::View* album = window->viewWithVisibleText("从相册中选取");
    ASSERT_TRUE(cancel && album);
    gfx::Rect cancelFrame = cancel->convertToWindow(cancel->bounds());
    EXPECT_GT(cancelFrame.y(), album->convertToWindow(album->bounds()).maxY());
    EXPECT_LE(cancelFrame.maxY(), 667);
    ui::DriverAccess::tap(*window, album->convertToWindow(album->bounds()).center());
    clock->advance(1);
    EXPECT_EQ(chosen, std::vector<std::string>{"从相册中选取"});
}

TEST_F(UIAlertTest, DiscardedQueueReleasesWhatWaitingHandlersHold)
{
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    auto waiting = ui::AlertController::create("提示", "等待中");
    waiting->addAction({"确定", ui::AlertActionStyle::Default, [held](const ui::AlertAction&) {}});
    held.reset();
    screen->present(failureAlert("在屏幕上"), true);
    screen->present(std::move(waiting), true);
    clock->advance(1);
    ASSERT_EQ(ui::AlertController::queuedAlertCount(), 1u);

    ui::AlertController::discardQueuedAlerts();
    EXPECT_EQ(ui::AlertController::queuedAlertCount(), 0u);
    EXPECT_TRUE(watch.expired());
}
