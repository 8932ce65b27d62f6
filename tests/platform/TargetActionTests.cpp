/*
 * Checks which handler methods addTarget and tap recognizers accept, and that the chosen handler
 * receives the sender. Concepts test at compile time that a handler taking the sender's class, a
 * base or a subclass binds, and that unrelated classes fail to compile. A subclass can only be
 * checked at run time: on a control that is not that subclass, binding dies in debug builds and
 * logs in release builds. The fixture gives a window, a shared Handler for weak targets, and tap,
 * which hits a view's centre in window coordinates.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "UI/Button.h"
#include "UI/DriverAccess.h"
#include "UI/Label.h"
#include "UI/LongPressGestureRecognizer.h"
#include "UI/Switch.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/Window.h"
#include "support/VirtualClockTest.h"

namespace {

// A button class of a screen's own, as a cell's "collect" button might be.
class CustomButton : public ui::Button {
public:
    static std::shared_ptr<CustomButton> create()
    {
        // The constructor is private, so make_shared cannot reach it and new is used inside
        // create.
        return std::shared_ptr<CustomButton>(new CustomButton());
    }
    // Read by onCustom to show that the handler got the CustomButton object itself.
    std::string badge = "custom";

private:
    CustomButton() : ui::Button(ui::ButtonType::Custom, {0, 0, 60, 40}) {}
};

// Records which of its handlers ran and what it was given.
struct Handler {
    void onButton(ui::Button& button) { calls.push_back("button " + button.currentTitle()); }
    void onControl(ui::Control&) { calls.push_back("control"); }
    void onView(ui::View& view) { calls.push_back(view.isUserInteractionEnabled() ? "view" : "?"); }
    void onCustom(CustomButton& button) { calls.push_back("custom " + button.badge); }
    // A non-null view shows the recognizer was still attached when its handler ran.
    void onRecognizer(ui::GestureRecognizer& recognizer) { calls.push_back(recognizer.view() ? "recognizer" : "?"); }
    std::vector<std::string> calls;
};

// The concept only asks whether the call compiles, so a negated static_assert proves a binding is
// refused at compile time.
template <typename Sender, typename Method>
concept BindsOn = requires(Sender& sender, std::weak_ptr<Handler> target, Method method) {
    sender.addTarget(target, method);
};
template <typename Method>
concept MakesTapRecognizer = requires(std::weak_ptr<Handler> target, Method method) {
    ui::TapGestureRecognizer::create(target, method);
};

// What can be known when compiling is refused then: an argument type that is
// neither the sender's class, a base of it, nor a subclass of it.
static_assert(BindsOn<ui::Button, void (Handler::*)(ui::Button&)>);
static_assert(BindsOn<ui::Button, void (Handler::*)(ui::Control&)>);
// Allowed when compiling because a Button may be a CustomButton; the tests below check it at run
// time.
static_assert(BindsOn<ui::Button, void (Handler::*)(CustomButton&)>);
static_assert(!BindsOn<ui::Button, void (Handler::*)(ui::Label&)>);
static_assert(!BindsOn<ui::Button, void (Handler::*)(ui::Switch&)>);
// The check also runs the other way: a Switch sender does not bind a Button handler.
static_assert(!BindsOn<ui::Switch, void (Handler::*)(ui::Button&)>);
static_assert(MakesTapRecognizer<void (Handler::*)(ui::TapGestureRecognizer&)>);
static_assert(MakesTapRecognizer<void (Handler::*)(ui::GestureRecognizer&)>);
static_assert(!MakesTapRecognizer<void (Handler::*)(ui::LongPressGestureRecognizer&)>);
static_assert(!MakesTapRecognizer<void (Handler::*)(ui::Button&)>);

class TargetActionTest : public VirtualClockTest {
protected:
    // Converting bounds to window coordinates lets the tap land on the view wherever it is nested.
    void tap(ui::View& view) { ui::DriverAccess::tap(*window, view.convertToWindow(view.bounds()).center()); }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<Handler> handler = std::make_shared<Handler>();
};

} // namespace

TEST_F(TargetActionTest, AHandlerOfTheControlsClassOrABaseGetsTheControl)
{
    auto button = CustomButton::create();
    // Read back by onButton as "button 收藏".
    button->setTitle("收藏");
    window->addSubview(button);
    button->addTarget(std::weak_ptr<Handler>(handler), &Handler::onButton);
    button->addTarget(std::weak_ptr<Handler>(handler), &Handler::onControl);
    button->addTarget(std::weak_ptr<Handler>(handler), &Handler::onView);
    // The control is a CustomButton, so a handler taking one binds.
    button->addTarget(std::weak_ptr<Handler>(handler), &Handler::onCustom);
    tap(*button);
    // One call per handler per tap, in the order the targets were added.
    EXPECT_EQ(handler->calls, (std::vector<std::string>{"button 收藏", "control", "view", "custom custom"}));
}

TEST_F(TargetActionTest, AHandlerTakingASubclassIsRefusedOnAControlOfAnotherClass)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 60, 40});
    window->addSubview(button);
    std::vector<std::string> lines;
    {
        fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
        // In debug builds the binding dies with this message; in release builds the statement runs
        // and the binding is refused with a log line.
        EXPECT_DEBUG_DEATH(button->addTarget(std::weak_ptr<Handler>(handler), &Handler::onCustom),
                           "own class or a base");
    }
    // In either build, the tap after a refused binding must reach no handler.
    tap(*button);
    EXPECT_TRUE(handler->calls.empty()) << "a plain button must never reach a CustomButton handler";
#ifdef NDEBUG
    // Only release builds survive to log, so only they can check the one line naming CustomButton.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("CustomButton"), std::string::npos);
#endif
}

TEST_F(TargetActionTest, ARecognizerHandlerMayTakeTheRecognizersBaseClass)
{
    auto portrait = ui::View::create({10, 10, 60, 60});
    window->addSubview(portrait);
    portrait->addGestureRecognizer(
        ui::TapGestureRecognizer::create(std::weak_ptr<Handler>(handler), &Handler::onRecognizer));
    tap(*portrait);
    EXPECT_EQ(handler->calls, std::vector<std::string>{"recognizer"});
}
