#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Graphics/Canvas.h"
#include "UI/TextCaret.h"
#include "UI/TextField.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/TestHost.h"

namespace {

// A screen of text inputs, shown in a test host's window.
class CaretTest : public ::testing::Test {
public:
    void SetUp() override
    {
        host.show(screen);
        screen->view()->layoutIfNeeded();
    }

    template <typename Input>
    std::shared_ptr<Input> add(const gfx::Rect& frame)
    {
        auto input = Input::create(frame);
        screen->view()->addSubview(input);
        return input;
    }

    struct Ink {
        double left = 1e9;
        double right = -1e9;
        double top = 1e9;
        double bottom = -1e9;
        bool found() const { return right >= left; }
    };
    // Where pixels that `matches` lie inside `area` of the drawn window, in points.
    Ink inkIn(const gfx::Rect& area, const std::function<bool(gfx::Color)>& matches)
    {
        gfx::Canvas canvas(host.driver().window()->bounds().size, 2);
        ui::renderWindow(*host.driver().window(), canvas);
        Ink ink;
        for (double y = area.minY(); y < area.maxY(); y += 0.5) {
            for (double x = area.minX(); x < area.maxX(); x += 0.5) {
                if (!matches(canvas.pixelAt({x, y})))
                    continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x + 0.5);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y + 0.5);
            }
        }
        return ink;
    }
    Ink caretIn(const ui::View& input)
    {
        return inkIn(host.driver().frameInWindow(input), [](gfx::Color c) { return c == ui::TextCaret::kColor; });
    }
    // The text's ink (anything but the white ground) within the rows from
    // `top` to `bottom` of the input.
    Ink textIn(const ui::View& input, double top, double bottom)
    {
        gfx::Rect frame = host.driver().frameInWindow(input);
        return inkIn({frame.x(), top, frame.width(), bottom - top}, [](gfx::Color c) { return c != gfx::Color::white(); });
    }

    TestHost host;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
};

} // namespace

// The focused input shows a caret where the next character goes: after the
// typed text (left-aligned, centred, hidden behind bullets, wrapped onto a
// second line), at the start of an empty input; an input without the focus
// shows none.
TEST_F(CaretTest, TheFocusedInputShowsACaretWhereTheNextCharacterGoes)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::TextInput>(CaretTest&)> make;
        std::string typed;
    };
    const Case cases[] = {
        {"text field", [](CaretTest& t) { return t.add<ui::TextField>({20, 100, 300, 40}); }, "abc"},
        {"Chinese and emoji", [](CaretTest& t) { return t.add<ui::TextField>({20, 100, 300, 40}); }, "投资人😀"},
        {"centred field",
         [](CaretTest& t) {
             auto field = t.add<ui::TextField>({20, 100, 300, 40});
             field->setTextAlignment(gfx::TextAlignment::Center);
             return field;
         },
         "北京"},
        {"secure field",
         [](CaretTest& t) {
             auto field = t.add<ui::TextField>({20, 100, 300, 40});
             field->setSecureTextEntry(true);
             return field;
         },
         "1234"},
        {"text view, two lines",
         [](CaretTest& t) {
             auto view = t.add<ui::TextView>({20, 100, 120, 120});
             view->setFont(gfx::Font::system(17));
             return view;
         },
         "第一行的文字很长会换到第二行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ui::TextInput> input = c.make(*this);
        ASSERT_TRUE(host.driver().tap(*input));
        const gfx::Rect frame = host.driver().frameInWindow(*input);
        Ink empty = caretIn(*input);
        ASSERT_TRUE(empty.found()) << "an empty focused input shows its caret";
        if (input->textAlignment() == gfx::TextAlignment::Left) {
            EXPECT_LT(empty.left, frame.minX() + 8);
        }

        ASSERT_TRUE(host.driver().type(*input, c.typed));
        Ink caret = caretIn(*input);
        ASSERT_TRUE(caret.found());
        EXPECT_LE(caret.right - caret.left, ui::TextCaret::kWidth + 0.5);
        input->resignFirstResponder();
        EXPECT_FALSE(caretIn(*input).found());
        // On the last line, right after its last character: no ink past the
        // caret, and the ink before it within half a character's width.
        Ink line = textIn(*input, caret.top, caret.bottom);
        ASSERT_TRUE(line.found());
        EXPECT_GE(caret.left, line.right - 1);
        EXPECT_LT(caret.left, line.right + input->font().size / 2);
        Ink all = textIn(*input, frame.minY(), frame.maxY());
        EXPECT_GT(caret.bottom, all.bottom - input->font().size / 2) << "the caret stands on the last line";
        input->removeFromSuperview();
    }
}

// Headless the caret is steady and nothing wakes the window for it. In the
// window it blinks twice a second, stays shown while the person types, and
// stops waking the window once the input loses the focus.
TEST_F(CaretTest, TheCaretBlinksOnlyInTheWindowAndOnlyWhileFocused)
{
    auto field = add<ui::TextField>({20, 100, 300, 40});
    ui::Window& window = *host.driver().window();
    ASSERT_TRUE(host.driver().tap(*field));
    auto idle = [&](double seconds) {
        caretIn(*field);
        window.clearNeedsRender();
        host.driver().advance(seconds);
        return !window.needsRender();
    };
    EXPECT_TRUE(idle(2));
    EXPECT_TRUE(caretIn(*field).found());

    ui::TextCaret::setBlinks(true);
    field->setNeedsDisplay();
    EXPECT_TRUE(caretIn(*field).found());
    host.driver().advance(0.5);
    EXPECT_TRUE(window.needsRender());
    EXPECT_FALSE(caretIn(*field).found());
    host.driver().advance(0.5);
    EXPECT_TRUE(caretIn(*field).found());
    host.driver().advance(0.5);
    ASSERT_FALSE(caretIn(*field).found());
    ASSERT_TRUE(host.driver().type(*field, "a"));
    EXPECT_TRUE(caretIn(*field).found()) << "typing shows the caret at once";
    host.driver().advance(0.4);
    EXPECT_TRUE(caretIn(*field).found()) << "and keeps it for a full half second";

    field->resignFirstResponder();
    host.driver().advance(0.5);
    EXPECT_TRUE(idle(2)) << "no blink without the focus";
    EXPECT_FALSE(caretIn(*field).found());
    ui::TextCaret::setBlinks(false);
}
