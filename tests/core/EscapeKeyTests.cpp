#include <functional>
#include <memory>
#include <string>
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
