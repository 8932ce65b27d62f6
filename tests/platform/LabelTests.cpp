#include <gtest/gtest.h>

#include <memory>
#include <string>
#include "Graphics/Canvas.h"
#include "Graphics/TextLayout.h"
#include "UI/Label.h"
#include "UI/TextField.h"
#include "UI/TextView.h"

namespace {

using gfx::Color;

// Pixels of the label's text colour inside `rect`.
long inkIn(const gfx::Canvas& canvas, const gfx::Rect& rect, Color ink)
{
    long count = 0;
    for (double y = rect.minY(); y < rect.maxY(); y += 0.5)
        for (double x = rect.minX(); x < rect.maxX(); x += 0.5)
            if (canvas.pixelAt({x, y}) == ink)
                ++count;
    return count;
}

uint64_t layoutsMadeBy(const std::function<void()>& step)
{
    uint64_t before = gfx::TextLayout::madeCount();
    step();
    return gfx::TextLayout::madeCount() - before;
}

// A frame that changes nothing lays nothing out; each change of text, style
// or size lays the text out once, however many frames follow.
TEST(LabelLayout, FramesDrawFromOneLayoutPerChange)
{
    auto label = ui::Label::create({10, 10, 200, 30});
    label->setText("投资人认证后可以查看全部项目");
    gfx::Canvas canvas({240, 60});
    auto frame = [&] { label->render(canvas); };

    struct Step {
        const char* name;
        std::function<void()> change;
        uint64_t layouts;
    };
    const Step steps[] = {
        {"first frame", [] {}, 1},
        {"nothing changed", [] {}, 0},
        {"new text", [&] { label->setText("项目详情"); }, 1},
        {"same text again", [&] { label->setText("项目详情"); }, 0},
        {"new colour", [&] { label->setTextColor(gfx::Color::brown()); }, 0},
        {"new font", [&] { label->setFont(gfx::Font::boldSystem(15)); }, 1},
        {"new line count", [&] { label->setNumberOfLines(2); }, 1},
        {"new alignment", [&] { label->setTextAlignment(gfx::TextAlignment::Center); }, 1},
        {"wider", [&] { label->setFrame({10, 10, 220, 30}); }, 1},
        {"moved only", [&] { label->setFrame({0, 20, 220, 30}); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(layoutsMadeBy([&] {
                      frame();
                      frame();
                  }),
                  step.layouts);
    }
}

// A megabyte from the server in a label, a text field or a text view draws
// its start in the box like any other text.
TEST(LabelLayout, HugeTextDrawsItsStartInTheBox)
{
    const std::string unbroken(1 << 20, 'X');
    std::string chinese;
    while (chinese.size() < (1u << 20))
        chinese += "投资人认证项目";
    const Color ink = Color::rgb(0, 0, 255);
    for (const std::string* text : std::initializer_list<const std::string*>{&unbroken, &chinese}) {
        SCOPED_TRACE(text == &unbroken ? "unbroken" : "chinese");
        auto label = ui::Label::create({10, 10, 200, 30});
        label->setTextColor(ink);
        label->setText(*text);
        auto page = ui::Label::create({10, 50, 200, 300});
        page->setNumberOfLines(0);
        page->setTextColor(ink);
        page->setText(*text);
        auto field = ui::TextField::create({10, 360, 200, 30});
        field->setTextColor(ink);
        field->setText(*text);
        auto view = ui::TextView::create({10, 400, 200, 200});
        view->setTextColor(ink);
        view->setText(*text);

        gfx::Canvas canvas({220, 620});
        for (ui::View* shown : std::initializer_list<ui::View*>{label.get(), page.get(), field.get(), view.get()}) {
            shown->render(canvas);
            EXPECT_GT(inkIn(canvas, shown->frame(), ink), 0);
        }
        EXPECT_EQ(inkIn(canvas, {0, 0, 10, 620}, ink), 0) << "nothing spills left of the boxes";
        EXPECT_EQ(inkIn(canvas, {210, 0, 10, 620}, ink), 0) << "nothing spills right of the boxes";
    }
}

// A one-line label sized to its text (a button's title, sizeToFit) measures
// its text as it is, but a server's megabyte no wider than any screen.
TEST(LabelLayout, OneLineMeasureStopsPastAnyScreen)
{
    std::string chinese;
    while (chinese.size() < (1u << 20))
        chinese += "投资人认证项目";
    std::string words;
    while (words.size() < (1u << 20))
        words += "invest in ";
    struct Case {
        const char* name;
        std::string text;
        bool pastAnyScreen;
    };
    const Case cases[] = {
        {"short", "顾问 刘晓雯", false},
        {"a sentence", "The adviser will call you before the meeting starts", false},
        {"unbroken", std::string(1 << 20, 'X'), true},
        {"chinese", chinese, true},
        {"words", words, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = ui::Label::create();
        label->setNumberOfLines(1);
        label->setText(c.text);
        gfx::Size size = label->sizeThatFits({});
        if (c.pastAnyScreen) {
            EXPECT_LE(size.width, ui::Label::kWidestLine);
            EXPECT_GT(size.width, ui::Label::kWidestLine * 0.9);
        } else {
            EXPECT_EQ(size.width, gfx::measure(c.text, label->textStyle(), 0).size.width);
        }
        EXPECT_EQ(size.height, gfx::measure("X", label->textStyle(), 0).size.height);
    }
}

} // namespace

// A label keeps of a megabyte no more than a layout reads of it, and draws
// just as it draws the text's start: the same lines, the second one cut
// with its ellipsis, whatever follows past the part read.
TEST(LabelLayout, MegabyteKeepsWhatALayoutReadsAndDrawsAsItsStartDoes)
{
    std::string megabyte;
    while (megabyte.size() < (1u << 20))
        megabyte += "投资人认证项目";
    const std::string start = megabyte.substr(0, 3 * (gfx::TextLayout::kMaxLaidOutCharacters + 7));
    const Color ink = Color::rgb(0, 0, 255);
    gfx::Canvas huge({220, 60});
    gfx::Canvas shorter({220, 60});
    using Shown = std::pair<const std::string*, gfx::Canvas*>;
    for (auto [text, canvas] : {Shown {&megabyte, &huge}, Shown {&start, &shorter}}) {
        auto label = ui::Label::create({10, 10, 200, 40});
        label->setNumberOfLines(2);
        label->setTextColor(ink);
        label->setText(*text);
        EXPECT_LT(label->text().size(), 4 * gfx::TextLayout::kMaxLaidOutCharacters);
        EXPECT_EQ(text->compare(0, label->text().size(), label->text()), 0) << "the text's start is kept";
        label->render(*canvas);
    }
    long differing = 0;
    for (double y = 0; y < 60; y += 0.5)
        for (double x = 0; x < 220; x += 0.5)
            differing += huge.pixelAt({x, y}) != shorter.pixelAt({x, y});
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inkIn(huge, {10, 10, 200, 40}, ink), 0);
}
