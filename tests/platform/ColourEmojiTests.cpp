#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include "Graphics/Canvas.h"
#include "UI/Label.h"
#include "UI/TextField.h"
#include "UI/TextView.h"

namespace {

// Pixels whose channels lie far apart: colour, where black text on white
// gives only greys.
long colouredPixels(const gfx::Canvas& canvas)
{
    gfx::ImagePtr image = canvas.snapshot();
    long count = 0;
    for (uint32_t pixel : image->pixels()) {
        const int red = static_cast<int>((pixel >> 16) & 0xff);
        const int green = static_cast<int>((pixel >> 8) & 0xff);
        const int blue = static_cast<int>(pixel & 0xff);
        if (std::max({red, green, blue}) - std::min({red, green, blue}) > 60)
            ++count;
    }
    return count;
}

std::shared_ptr<ui::View> labelShowing(const std::string& text)
{
    auto label = ui::Label::create({0, 0, 200, 40});
    label->setText(text);
    return label;
}

std::shared_ptr<ui::View> textFieldShowing(const std::string& text)
{
    auto field = ui::TextField::create({0, 0, 200, 40});
    field->setText(text);
    return field;
}

std::shared_ptr<ui::View> textViewShowing(const std::string& text)
{
    auto view = ui::TextView::create({0, 0, 200, 40});
    view->setFont(gfx::Font::system(17));
    view->setText(text);
    return view;
}

} // namespace

// Emoji in black text come out in the colour emoji font's colours in every
// view that shows text: a face from the emoji blocks, and a sun that is an
// emoji only by the variation selector after it.
TEST(ColourEmoji, LabelsTextFieldsAndTextViewsDrawEmojiInColour)
{
    struct Kind {
        const char* name;
        std::function<std::shared_ptr<ui::View>(const std::string&)> make;
    };
    const Kind kinds[] = {
        {"label", labelShowing},
        {"text field", textFieldShowing},
        {"text view", textViewShowing},
    };
    for (const Kind& kind : kinds) {
        for (const std::string text : {"😊", "☀️", "你好😂"}) {
            SCOPED_TRACE(std::string(kind.name) + " showing " + text);
            gfx::Canvas canvas({200, 40}, 2);
            canvas.fillRect({0, 0, 200, 40}, gfx::Color::white());
            kind.make(text)->render(canvas);
            EXPECT_GT(colouredPixels(canvas), 100);
        }
    }

    // Plain text stays black on white.
    gfx::Canvas canvas({200, 40}, 2);
    canvas.fillRect({0, 0, 200, 40}, gfx::Color::white());
    labelShowing("你好 abc 123")->render(canvas);
    EXPECT_EQ(colouredPixels(canvas), 0);
}
