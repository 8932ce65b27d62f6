/*
 * For two screens with a counted text area, the feedback form and the introduction editor, types
 * five characters and checks that the "5/50" counter and the text view both stay at least 10
 * points inside the window's left and right sides. Each case signs in and pushes its screen over a
 * plain root, the way the personal centre would push it.
 */
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "Profile/fankuiVc.h"
#include "Profile/perInfoChange.h"
#include "UI/Window.h"
#include "profile/ProfileTest.h"

namespace {

class LimitedTextEntryTest : public ProfileTest {};

} // namespace

// Regression: the counter ("9/50") touched the screen's right edge and the
// text started flush with its left edge.
TEST_F(LimitedTextEntryTest, TextAndCounterKeepOffTheScreensSides)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ViewController>()> open;
    };
    const Case cases[] = {
        {"feedback", [] { return fankuiVc::create(); }},
        {"introduction editor", [] {
             auto editor = perInfoChange::create();
             editor->setUsrinfo("说点什么吧");
             return editor;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(user(1));
        pushOverCentre(c.open());
        ASSERT_TRUE(driver().type("textView", "看好硬科技"));
        // The counter is found by its text, so it is only found if the count follows the five
        // typed characters.
        ui::View* counter = driver().viewWithText("5/50");
        ui::View* text = driver().viewNamed("textView");
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(text, nullptr);
        // Margins are measured against the window width, using frames converted to window
        // coordinates, so how deeply the views are nested does not matter.
        const double width = driver().window()->bounds().width();
        EXPECT_GE(width - host::Driver::frameInWindow(*counter).maxX(), 10) << "the right-aligned count ends here";
        EXPECT_GE(host::Driver::frameInWindow(*text).minX(), 10);
        EXPECT_GE(width - host::Driver::frameInWindow(*text).maxX(), 10);
    }
}
