#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "Foundation/Log.h"
#include "Host/EscapeKey.h"
#include "Host/KeyboardInput.h"
#include "UI/AlertController.h"
#include "UI/NavigationController.h"
#include "UI/Pasteboard.h"
#include "UI/TabBarController.h"
#include "UI/TextField.h"
#include "UI/Window.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

// The window's Esc key means "back / close": it presses the back control of
// the screen on top (inside a tab bar too, and whether or not the screen lets
// a swipe go back), or the cancel button of a sheet on screen, as a tap does;
// where there is none, nothing happens and the log says why.
TEST(HostEscapeKey, PressesTheBackControlOrTheSheetsCancelAsATapDoes)
{
    struct Case {
        const char* name;
        bool inTabs;
        bool pushed;
        bool sheet;
        size_t screensAfter;
        bool refused;
    };
    const Case cases[] = {
        {"a pushed screen", false, true, false, 1, false},
        {"a pushed screen in a tab bar, its swipe off", true, true, false, 1, false},
        {"an action sheet over a pushed screen", false, true, true, 2, false},
        {"the first screen: no back control", true, false, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        fnd::LogCapture quiet([](const std::string&) {});
        auto navigation = SampleScreen::createInNavigation();
        if (c.inTabs) {
            auto tabs = ui::TabBarController::create();
            tabs->setViewControllers({navigation});
            host.show(tabs);
        } else {
            host.show(navigation);
        }
        if (c.pushed) {
            ASSERT_TRUE(host.driver().tap("下一页"));
            host.driver().advance(0.5);
        }
        navigation->setInteractivePopGestureEnabled(false);
        std::vector<std::string> pressed;
        if (c.sheet) {
            auto sheet = ui::AlertController::create(std::nullopt, std::nullopt, ui::AlertStyle::ActionSheet);
            for (auto [title, style] : {std::pair{"拍照", ui::AlertActionStyle::Default}, {"取消", ui::AlertActionStyle::Cancel}})
                sheet->addAction({title, style, [&pressed](const ui::AlertAction& action) { pressed.push_back(action.title); }});
            navigation->topViewController()->present(sheet, true);
            host.driver().advance(0.5);
        }

        const host::Outcome escaped = host::pressEscape(host.driver());
        host.driver().advance(0.5);
        EXPECT_EQ(static_cast<bool>(escaped), !c.refused) << escaped.message();
        EXPECT_EQ(navigation->viewControllers().size(), c.screensAfter);
        EXPECT_FALSE(host.driver().currentAlert().has_value());
        EXPECT_EQ(pressed, c.sheet ? std::vector<std::string>{"取消"} : std::vector<std::string>{});
    }
}

// The window's paste shortcut puts what was last copied (the desktop's
// clipboard there) into the focused field as one edit where the caret is, as
// the phone's paste does; with nothing copied, or no field focused, nothing
// changes.
TEST(HostPasteKey, PutsTheCopiedTextIntoTheFocusedFieldAtItsCaret)
{
    struct Case {
        const char* name;
        const char* copied;
        bool focused;
        const char* textAfter;
    };
    const Case cases[] = {
        {"copied text, a field focused", "岚鲸 42", true, "投资岚鲸 42"},
        {"nothing copied", "", true, "投资"},
        {"copied text, no field focused", "岚鲸 42", false, "投资"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        auto window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        auto field = ui::TextField::create({10, 100, 300, 40});
        window->addSubview(field);
        field->setText("投资");
        if (c.focused)
            field->becomeFirstResponder();
        ui::Pasteboard::general().setString(c.copied);

        host::pasteIntoFocusedInput();
        EXPECT_EQ(field->text(), c.textAfter);
        window->endEditing(true);
    }
}
