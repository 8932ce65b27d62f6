#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Core/JYZTextView.h"
#include "Foundation/Value.h"
#include "Meetings/beizhuVC.h"
#include "Meetings/changeAddressVC.h"
#include "Profile/fankuiVc.h"
#include "Profile/perInfoChange.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/RepeatedText.h"
#include "support/ScreenTest.h"

namespace {

// The four editors of at most 50 units, each with its own rules around the
// shared entry.
struct Editor {
    const char* name;
    std::function<std::shared_ptr<ui::ViewController>()> open;
    // A paste of 51 units or more is refused whole.
    bool refusesLongPaste = false;
    // After a cut the counter shows the bare length ("50"), not "50/50".
    bool cutShowsBareLength = false;
};

const Editor kEditors[] = {
    {"remark", [] { return beizhuVC::create(); }},
    {"meeting feedback", [] { return changeAddressVC::create(); }},
    {"feedback", [] { return fankuiVc::create(); }, true},
    {"introduction", [] {
         auto editor = perInfoChange::create();
         editor->setUsrinfo("说点什么吧");
         return editor;
     }, false, true},
};

class LimitedTextEntryTest : public ScreenTest {
public:
    // The editor pushed over a plain screen, as its openers push it.
    void open(const Editor& editor)
    {
        signIn(user(1));
        show(ui::ViewController::create()).push(editor.open(), false);
        driver().advance(1);
    }
    std::string text() { return driver().viewNamed<JYZTextView>("textView")->text(); }
    std::string counter() { return driver().text(*driver().viewNamed("numLabel")); }
};

} // namespace

// Fifty UTF-16 units at most, counted as the phone counts them and cut on a
// whole character, typed one character at a time or pasted at once; each
// editor starts at "0/50" and follows every change.
TEST_F(LimitedTextEntryTest, TheCounterCountsAndTheCutKeepsWholeCharacters)
{
    const std::string a49 = repeated("a", 49);
    struct Case {
        const char* name;
        bool paste;
        std::string entered;
        std::string kept;
        const char* counter;
    };
    const Case cases[] = {
        {"nothing", false, "", "", "0/50"},
        {"one character", false, "x", "x", "1/50"},
        {"fifty typed", false, repeated("a", 50), repeated("a", 50), "50/50"},
        {"fifty pasted", true, repeated("a", 50), repeated("a", 50), "50/50"},
        {"the fifty-first typed", false, repeated("b", 51), repeated("b", 50), "50/50"},
        {"a paste of sixty", true, repeated("c", 60), repeated("c", 50), "50/50"},
        {"a long paste", true, repeated("c", 80), repeated("c", 50), "50/50"},
        {"an emoji typed across units 50 and 51", false, a49 + "😀", a49, "49/50"},
        {"an emoji pasted across units 50 and 51", true, a49 + "😀", a49, "49/50"},
        {"an emoji typed after Chinese across units 50 and 51", false, repeated("简", 49) + "😀",
         repeated("简", 49), "49/50"},
        {"an emoji typed on units 49 and 50", false, repeated("a", 48) + "😀", repeated("a", 48) + "😀", "50/50"},
        {"an emoji pasted on units 49 and 50", true, repeated("d", 48) + "😀", repeated("d", 48) + "😀", "50/50"},
        {"Chinese typed counts one each", false, repeated("投", 50) + "资", repeated("投", 50), "50/50"},
        {"Chinese pasted, 51", true, repeated("会", 51), repeated("会", 50), "50/50"},
        {"Chinese pasted, 55", true, repeated("备", 55), repeated("备", 50), "50/50"},
    };
    for (const Editor& editor : kEditors) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(editor.name) + ": " + c.name);
            open(editor);
            EXPECT_EQ(counter(), "0/50");
            if (!c.entered.empty()) {
                ASSERT_TRUE(c.paste ? driver().paste("textView", c.entered) : driver().type("textView", c.entered));
            }
            const bool overLimit = fnd::utf16Length(c.entered) > 50;
            if (editor.refusesLongPaste && c.paste && overLimit) {
                EXPECT_EQ(text(), "");
                EXPECT_EQ(counter(), "0/50");
                continue;
            }
            EXPECT_EQ(text(), c.kept);
            EXPECT_EQ(counter(), editor.cutShowsBareLength && overLimit
                                     ? std::to_string(fnd::utf16Length(c.kept))
                                     : std::string(c.counter));
        }
    }
}

// The counter ("9/50") keeps off the screen's right edge and the text off
// both sides.
TEST_F(LimitedTextEntryTest, TextAndCounterKeepOffTheScreensSides)
{
    for (const Editor& editor : kEditors) {
        SCOPED_TRACE(editor.name);
        open(editor);
        ASSERT_TRUE(driver().type("textView", "看好硬科技"));
        ui::View* counter = driver().viewWithText("5/50");
        ui::View* text = driver().viewNamed("textView");
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(text, nullptr);
        const double width = driver().window()->bounds().width();
        EXPECT_GE(width - host::Driver::frameInWindow(*counter).maxX(), 10) << "the right-aligned count ends here";
        EXPECT_GE(host::Driver::frameInWindow(*text).minX(), 10);
        EXPECT_GE(width - host::Driver::frameInWindow(*text).maxX(), 10);
    }
}
