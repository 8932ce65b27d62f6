#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "Chat/Message.h"
#include "Core/customPickerView.h"
#include "Foundation/Log.h"
#include "Host/Driver.h"
#include "Host/EscapeKey.h"
#include "Meetings/makeSureConferenceVC.h"
#include "Messages/ChatViewController.h"
#include "Messages/MessageVC.h"
#include "Profile/perseonInformationVc.h"
#include "Projects/ProjectDetailsOpener.h"
#include "Projects/projectDetailsVC.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/searchKeyWordVC.h"
#include "Projects/searchProjectVC.h"
#include "UI/AlertController.h"
#include "UI/NavigationController.h"
#include "support/ScreenTest.h"

namespace {

class EscapeKeyTest : public ScreenTest {};

} // namespace

// The pushed screens whose swipe back is off: Esc presses their back control,
// as a tap does, and their own handler takes them off.
TEST_F(EscapeKeyTest, GoesBackFromEveryPushedScreen)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> make;
    };
    const Case cases[] = {
        {"search results", [] { return searchKeyWordVC::create(); }},
        {"search", [] { return searchProjectVC::create(); }},
        {"project details",
         [] {
             ProjectDetailsHandOver handOver;
             handOver.pmd = std::make_shared<projectDetailsMd>();
             return projectDetailsVC::create(std::move(handOver));
         }},
        {"arranging, step 2", [] { return makeSureConferenceVC::create(); }},
        {"个人资料", [] { return perseonInformationVc::create(); }},
        {"系统消息", [] { return MessageVC::create(); }},
        {"the chat", [] { return ChatViewController::create("kefu01", chat::ConversationType::Chat); }},
    };
    fnd::LogCapture quiet([](const std::string&) {});
    signIn(user(1));
    storeServiceAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::NavigationController& navigation = show(ui::ViewController::create());
        // As the application's tab bar has its navigation controllers.
        navigation.setInteractivePopGestureEnabled(false);
        ASSERT_TRUE(driver().push(c.make()));
        driver().advance(1);
        ASSERT_EQ(navigation.viewControllers().size(), 2u);

        const host::Outcome escaped = host::pressEscape(driver());
        driver().advance(1);
        EXPECT_TRUE(escaped) << escaped.message();
        EXPECT_EQ(navigation.viewControllers().size(), 1u);
    }
}

// An open picker sheet closes through its own "取消", choosing nothing; the
// screen under it stays.
TEST_F(EscapeKeyTest, ClosesAnOpenPickerSheetWithoutAChoice)
{
    fnd::LogCapture quiet([](const std::string&) {});
    auto screen = ui::ViewController::create();
    ui::NavigationController& navigation = show(ui::ViewController::create());
    ASSERT_TRUE(driver().push(screen));
    driver().advance(1);
    auto sheet = customPickerView::create(screen->view()->bounds());
    sheet->setArray({"北京", "上海"});
    bool chosen = false;
    sheet->setBlock([&chosen](const std::string&) { chosen = true; });
    screen->view()->addSubview(sheet);
    driver().drain();

    EXPECT_TRUE(host::pressEscape(driver()));
    driver().advance(1);
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(navigation.viewControllers().size(), 2u);
}

// Esc presses an alert's cancel: its cancel-style button, else "取消", else
// the only button of a one-button notice, which would otherwise block every
// click until pressed. An alert with buttons to choose between and none to
// cancel stays; the screen under an alert stays in every case.
TEST_F(EscapeKeyTest, PressesTheCancelOrTheOnlyButtonOfAnAlert)
{
    using Style = ui::AlertActionStyle;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Style>> buttons;
        const char* pressed; // nullptr: Esc refused and the alert stays
    };
    const Case cases[] = {
        {"one button", {{"确定", Style::Default}}, "确定"},
        {"a cancel-style button", {{"放弃", Style::Cancel}, {"确定", Style::Default}}, "放弃"},
        {"a button titled 取消", {{"确定", Style::Default}, {"取消", Style::Default}}, "取消"},
        {"two choices, no cancel", {{"拨打", Style::Default}, {"删除", Style::Destructive}}, nullptr},
    };
    fnd::LogCapture quiet([](const std::string&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = ui::ViewController::create();
        ui::NavigationController& navigation = show(ui::ViewController::create());
        ASSERT_TRUE(driver().push(screen));
        driver().advance(1);
        std::vector<std::string> pressed;
        auto alert = ui::AlertController::create("提示", "已提交");
        for (const auto& [title, style] : c.buttons)
            alert->addAction({title, style, [&pressed](const ui::AlertAction& action) { pressed.push_back(action.title); }});
        screen->present(alert, true);
        driver().advance(1);

        const host::Outcome escaped = host::pressEscape(driver());
        driver().advance(1);
        EXPECT_EQ(static_cast<bool>(escaped), c.pressed != nullptr) << escaped.message();
        EXPECT_EQ(pressed, c.pressed ? std::vector<std::string>{c.pressed} : std::vector<std::string>{});
        EXPECT_EQ(ui::AlertController::visibleAlert() != nullptr, c.pressed == nullptr);
        EXPECT_EQ(navigation.viewControllers().size(), 2u);
        if (c.pressed == nullptr) {
            ASSERT_TRUE(pressAlert(c.buttons.front().first));
        }
    }
}
