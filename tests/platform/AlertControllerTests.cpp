/*
 * Tests ui::AlertController on a virtual clock. An alert presented while another is up waits in a
 * shared queue, and the queued alerts show one at a time in order. A button closes its alert
 * before its handler runs, and queued alerts of a screen that has gone are dropped. A long text is
 * cut at a limit and scrolls inside a box that fits the window. Each test presents on a screen
 * inside a navigation controller in a 375 by 667 window and advances the clock so that
 * presentations and dismissals finish. TearDown presses through any alerts left so that none
 * carries into the next test.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "UI/AlertController.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Keyboard.h"
#include "UI/Label.h"
#include "UI/TextField.h"
#include "UI/ScrollView.h"
#include "UI/DriverAccess.h"
#include "UI/NavigationController.h"
#include "UI/View.h"
#include "UI/Window.h"
#include "support/RepeatedText.h"
#include "support/ViewQueries.h"
#include "support/VirtualClockTest.h"

namespace {

class UIAlertTest : public VirtualClockTest {
protected:
    void SetUp() override
    {
        VirtualClockTest::SetUp();
        // The navigation controller gives screen the navigationController() that the push, pop and
        // presentedViewController checks use.
        window->setRootViewController(ui::NavigationController::create(screen));
        window->makeKeyAndVisible();
        clock->advance(1);
    }
    void TearDown() override
    {
        // Close whatever a test left up so that no alert waits into the next test.
        while (ui::AlertController* alert = ui::AlertController::visibleAlert()) {
            // Pressing the first action closes the shown alert, and the advance brings up the next
            // queued one, so the loop ends only when none is left.
            alert->pressAction(size_t{0});
            clock->advance(1);
        }
        VirtualClockTest::TearDown();
    }

    // "提示" / message / "确定"; a press is recorded in `pressed`.
    std::shared_ptr<ui::AlertController> failureAlert(const std::string& message)
    {
        auto alert = ui::AlertController::create("提示", message);
        alert->addAction({"确定", ui::AlertActionStyle::Default,
                          [this, message](const ui::AlertAction& action) { pressed.push_back(message + " " + action.title); }});
        return alert;
    }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::vector<std::string> pressed;
};

} // namespace

TEST_F(UIAlertTest, AlertAskedForWhileAnotherIsUpShowsAfterIt)
{
    auto first = failureAlert("第一个");
    auto second = failureAlert("第二个");
    // The first alert is up when this one is presented, so it goes into the queue instead of onto
    // the screen.
    screen->present(first, true);
    screen->present(second, true);
    clock->advance(1);
    EXPECT_EQ(ui::AlertController::visibleAlert(), first.get());
    EXPECT_EQ(ui::AlertController::queuedAlertCount(), 1u);

    // Pressing the first alert runs its handler and, after the advance, brings the queued alert
    // up.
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
    // The handler records whether, at the moment it runs, nothing is presented on the navigation
    // controller and no alert is visible.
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
    // The handler has not run yet: it waits until the clock lets the alert close.
    EXPECT_EQ(calls, 0);
    clock->advance(1);
    EXPECT_EQ(calls, 1);
    // closedFirst shows the alert had gone, with nothing presented, before the handler ran.
    EXPECT_TRUE(closedFirst);
}

TEST_F(UIAlertTest, HandlerThatAsksForAnAlertQueuesBehindWaitingOnes)
{
    auto first = ui::AlertController::create("提示", "一");
    auto waiting = failureAlert("二");
    auto fromHandler = failureAlert("三");
    // The handler presents while `waiting` is already queued, so `fromHandler` lines up behind it
    // instead of ahead of it.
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
        // The pushed screen presents its alert while `first` is up, so that alert is queued;
        // popping the screen leaves the queue holding the alert of a screen that has gone.
        screen->navigationController()->push(leaving, false);
        clock->advance(1);
        leaving->present(failureAlert("旧屏幕"), true);
        screen->navigationController()->pop(false);
        clock->advance(1);
    }
    // Closing `first` would bring the queued alert up, but it has been dropped and the queue is
    // empty.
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
    // The old screen's shown and queued alerts must not hold up the new root's alert, which shows
    // after one advance.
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
    // The Cancel style marks the button that the sheet lays out apart from the others.
    sheet->addAction({"取消", ui::AlertActionStyle::Cancel, [&chosen](const ui::AlertAction& a) { chosen.push_back(a.title); }});
    screen->present(sheet, true);
    clock->advance(1);

    ui::View* cancel = window->viewWithVisibleText("取消");
    ui::View* album = window->viewWithVisibleText("从相册中选取");
    ASSERT_TRUE(cancel && album);
    gfx::Rect cancelFrame = cancel->convertToWindow(cancel->bounds());
    // Its top lies below the bottom of the album button and its bottom within the 667-point
    // window.
    EXPECT_GT(cancelFrame.y(), album->convertToWindow(album->bounds()).maxY());
    EXPECT_LE(cancelFrame.maxY(), 667);
    // Only the tapped action's handler runs; the camera and cancel handlers record nothing.
    ui::DriverAccess::tap(*window, album->convertToWindow(album->bounds()).center());
    clock->advance(1);
    EXPECT_EQ(chosen, std::vector<std::string>{"从相册中选取"});
}

TEST_F(UIAlertTest, DiscardedQueueReleasesWhatWaitingHandlersHold)
{
    // After the reset below, the int is owned only by the handler's capture, so the weak pointer
    // expires exactly when that handler is destroyed.
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    auto waiting = ui::AlertController::create("提示", "等待中");
    waiting->addAction({"确定", ui::AlertActionStyle::Default, [held](const ui::AlertAction&) {}});
    held.reset();
    screen->present(failureAlert("在屏幕上"), true);
    // An alert is already up, so `waiting` is queued; it is moved in so the test keeps no
    // reference to it.
    screen->present(std::move(waiting), true);
    clock->advance(1);
    ASSERT_EQ(ui::AlertController::queuedAlertCount(), 1u);

    // Discarding the queue must destroy the queued alert's actions and with them the captured int.
    ui::AlertController::discardQueuedAlerts();
    EXPECT_EQ(ui::AlertController::queuedAlertCount(), 0u);
    EXPECT_TRUE(watch.expired());
}

// However long the server's text, the alert fits the screen: its title and
// buttons stay on it, the message scrolls inside the box, and every button
// can be tapped to close it.
TEST_F(UIAlertTest, LongTextScrollsInsideAnAlertThatFitsTheScreen)
{
    struct Case {
        const char* name;
        std::optional<std::string> title;
        std::string message;
        std::vector<std::string> buttons;
        ui::AlertStyle style;
    };
    const std::string stackTrace = repeated("java.lang.NullPointerException\n\tat com.server.Dispatcher.handle(Dispatcher.java:42)\n", 40);
    // The cases cover long messages under one, two and three buttons, a megabyte with nowhere to
    // wrap, a long title and an action sheet.
    const Case cases[] = {
        {"stack trace", "提示", stackTrace, {"确定"}, ui::AlertStyle::Alert},
        {"480-character message", "提示", repeated("服务器繁忙，请稍后再试。", 40), {"确定"}, ui::AlertStyle::Alert},
        {"600-character forced update", "提示", repeated("新版本修复了若干问题并优化了体验。", 35), {"退出", "立刻更新"},
         ui::AlertStyle::Alert},
        {"megabyte without a break", "提示", std::string(1 << 20, 'X'), {"忽略版本", "立刻更新"}, ui::AlertStyle::Alert},
        {"long title", repeated("标题", 300), "内容", {"确定"}, ui::AlertStyle::Alert},
        {"three stacked buttons", "提示", repeated("说明文字", 300), {"一", "二", "三"}, ui::AlertStyle::Alert},
        {"action sheet", "请选择", repeated("说明文字", 400), {"打开照相机", "从相册中选取", "取消"},
         ui::AlertStyle::ActionSheet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = ui::AlertController::create(c.title, c.message, c.style);
        std::vector<std::string> chosen;
        for (const std::string& title : c.buttons)
            alert->addAction({title, title == "取消" ? ui::AlertActionStyle::Cancel : ui::AlertActionStyle::Default,
                              [&chosen](const ui::AlertAction& action) { chosen.push_back(action.title); }});
        screen->present(alert, true);
        clock->advance(1);
        ASSERT_EQ(ui::AlertController::visibleAlert(), alert.get());

        const gfx::Rect screenArea = window->bounds();
        std::vector<ui::Button*> buttons = buttonsIn(*alert->view());
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (ui::Button* button : buttons) {
            gfx::Rect placed = button->convertToWindow(button->bounds());
            // The top-left and bottom-right corners must both lie inside the window.
            EXPECT_TRUE(screenArea.contains(placed.origin) && screenArea.contains({placed.maxX(), placed.maxY()}))
                << button->currentTitle() << " is off the screen";
            // Hit-testing the centre must return the button itself, so no scroll view or other
            // view lies over it.
            EXPECT_EQ(window->hitTest(placed.center()), button) << button->currentTitle() << " cannot be tapped";
        }
        if (c.title) {
            ui::View* title = alert->view()->viewWithVisibleText(*c.title);
            ASSERT_TRUE(title);
            EXPECT_GE(title->convertToWindow(title->bounds()).minY(), 0) << "the title starts on the screen";
        }
        // The message shows as far as an alert shows text (see the next test).
        ui::View* message = alert->view()->findView([&c](const ui::View& view) {
            auto* label = dynamic_cast<const ui::Label*>(&view);
            return label && label->text().starts_with(c.message.substr(0, 12));
        });
        ASSERT_TRUE(message);
        // The message label sits directly in a scroll view, which is what lets a long text scroll
        // inside the box.
        auto* text = dynamic_cast<ui::ScrollView*>(message->superview());
        ASSERT_TRUE(text);
        EXPECT_LE(text->frame().height(), text->contentSize().height);
        // Dragging to the largest offset and letting the clock run must leave the view there, with
        // the last line in view.
        text->dragTo(text->maximumContentOffset());
        clock->advance(1);
        EXPECT_EQ(text->contentOffset(), text->maximumContentOffset()) << "the end of the text can be read";

        // Tapping the last button must run its action alone and close the alert.
        ui::Button* last = buttons.back();
        ui::DriverAccess::tap(*window, last->convertToWindow(last->bounds()).center());
        clock->advance(1);
        EXPECT_EQ(chosen, std::vector<std::string>{last->currentTitle()});
        EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
    }
}

// A short alert keeps the look it had: no empty room, nothing to scroll.
TEST_F(UIAlertTest, ShortTextNeedsNoScrolling)
{
    auto alert = failureAlert("验证码错误");
    screen->present(alert, true);
    clock->advance(1);
    ui::View* message = alert->view()->viewWithVisibleText("验证码错误");
    ASSERT_TRUE(message);
    auto* text = dynamic_cast<ui::ScrollView*>(message->superview());
    ASSERT_TRUE(text);
    // Equal heights mean the scroll view shows all of its content and has nothing to scroll.
    EXPECT_EQ(text->frame().height(), text->contentSize().height);
    // The content ends 20 points below the message label, the only room below a short text.
    EXPECT_EQ(text->contentSize().height, message->frame().maxY() + 20);
}

// The keyboard goes down when an alert shows, as on the phone: otherwise it
// would lie over the buttons of a tall alert, which then could not be tapped.
TEST_F(UIAlertTest, AlertTakesTheKeyboardDown)
{
    auto field = ui::TextField::create({20, 100, 200, 30});
    screen->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());

    auto alert = failureAlert(repeated("服务器繁忙，请稍后再试。", 200));
    screen->present(alert, true);
    clock->advance(1);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(field->isFirstResponder());
    // The tall alert's last button must take the tap now that the keyboard is down.
    ui::Button* button = buttonsIn(*alert->view()).back();
    ui::DriverAccess::tap(*window, button->convertToWindow(button->bounds()).center());
    clock->advance(1);
    // The recorded text is the whole message the alert was made with, not the cut text it shows.
    EXPECT_EQ(pressed, std::vector<std::string>{repeated("服务器繁忙，请稍后再试。", 200) + " 确定"});
}

// A server's text longer than anyone reads in an alert is cut, with a mark:
// laying out more would cost the frame that shows it.
TEST_F(UIAlertTest, OverlongTextIsCutWithAnEllipsis)
{
    struct Case {
        const char* name;
        std::string message;
        std::string shown;
    };
    // kLongestText copies of one CJK character, exactly as long as an alert shows.
    const std::string longest = repeated("投", ui::AlertView::kLongestText);
    // One character past the limit shows kLongestText characters and then U+2026. The megabyte of
    // X, 1048576 bytes, likewise shows kLongestText X's and the mark. In the emoji case both emoji
    // are dropped, leaving kLongestText - 1 characters before the mark.
    const Case cases[] = {
        {"at the limit", longest, longest},
        {"one past the limit", longest + "资", longest + "\u2026"},
        {"a megabyte", std::string(1 << 20, 'X'), std::string(ui::AlertView::kLongestText, 'X') + "\u2026"},
        {"emoji across the limit", repeated("投", ui::AlertView::kLongestText - 1) + "😀😀",
         repeated("投", ui::AlertView::kLongestText - 1) + "\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = failureAlert(c.message);
        screen->present(alert, true);
        clock->advance(1);
        // message() still returns the full text; only the shown label is cut.
        EXPECT_EQ(alert->message(), c.message) << "the alert keeps the whole message";
        EXPECT_TRUE(alert->view()->viewWithVisibleText(c.shown));
        // Each alert is closed before the next case, so the next one is not queued behind it.
        alert->pressAction(size_t{0});
        clock->advance(1);
    }
}
