/*
 * Checks the shared control helpers. It covers a font setter that takes effect only on certain
 * screen widths, colour setters that take components plus an integer alpha, a hex colour parser,
 * text measurement for labels and the toast helper, a logger for collections, and a view that
 * centres a message. Each test runs a table of cases, with SCOPED_TRACE naming the failing entry.
 * The measuring tests compare against measureSystem, which gives the reference size for a text in
 * the system font.
 */
#include <string>
#include <cstdint>
#include <gtest/gtest.h>
#include "ControlsTestWindow.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/backgroudview.h"
#include "Core/colorHelper.h"
#include "Core/helperTool.h"
#include "Graphics/TextLayout.h"
#include "UI/Label.h"

namespace {

using SharedControls = ControlsTestWindow;

// Lays the text out in the system font at the given size, left aligned and word wrapped, in a box
// of the given width and 1000 high, and returns only the resulting size.
gfx::Size measureSystem(const std::string& text, double size, double width)
{
    gfx::TextStyle style{gfx::Font::system(size), gfx::TextAlignment::Left, gfx::LineBreak::WordWrap, 0};
    return gfx::measure(text, style, width, 1000).size;
}

} // namespace

// The font applies on 320, 375 and 414 wide screens only; elsewhere the old font stays.
TEST_F(SharedControls, SetTextFontOnlyOnTheThreePhoneWidths)
{
    struct Case { double width; bool applies; };
    // 360 lies between the listed widths and 768 lies well above them, so only an exact match on
    // 320, 375 or 414 changes the font.
    const Case cases[] = {{320, true}, {375, true}, {414, true}, {360, false}, {768, false}};
    // Bold 11 differs from system 15 in both weight and size, so either outcome is told apart by
    // one comparison.
    const gfx::Font before = gfx::Font::boldSystem(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The width is set before the controls exist and before setTextFont runs; the height stays
        // 667, so only the width decides the case.
        ui::Screen::main().setSize({c.width, 667});
        auto label = CustomLabel::create({0, 0, 100, 20});
        auto button = CustomButton::create();
        // The starting font is set explicitly so a case that must leave the font alone has a known
        // value to compare with.
        label->setFont(before);
        button->titleLabel().setFont(before);

        label->setTextFont(15);
        button->setTextFont(15);

        // For example, width 375 expects system 15, while width 360 expects bold 11 to survive.
        gfx::Font expected = c.applies ? gfx::Font::system(15) : before;
        EXPECT_EQ(label->font(), expected);
        EXPECT_EQ(button->titleLabel().font(), expected);
    }
}

TEST_F(SharedControls, ColourSettersTakeComponentsAndIntegerAlpha)
{
    struct Case { const char* name; int32_t p; gfx::Color expected; };
    // Alpha is an integer, not a fraction. 1 gives opaque and 0 gives transparent. The two
    // extremes show the value is clamped into that range: INT32_MAX stays opaque, and INT32_MIN
    // does not wrap round to opaque.
    const Case cases[] = {
        {"p = 1 is the opaque theme red", 1, HouseColors::themeRed},
        {"p = 0 is fully transparent", 0, gfx::Color{233, 79, 63, 0}},
        {"a huge p stays opaque", INT32_MAX, HouseColors::themeRed},
        {"a negative p is transparent", INT32_MIN, gfx::Color{233, 79, 63, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = CustomLabel::create();
        auto button = CustomButton::create();
        // All six setters get the same arguments, so one expected colour per case checks every one
        // of them.
        label->setTextColorWithR(233, 79, 63, c.p);
        label->setBackGroundColorWithR(233, 79, 63, c.p);
        label->setBorderColorWithR(233, 79, 63, c.p);
        button->setTextColorWithR(233, 79, 63, c.p);
        button->setBackGroundColorWithR(233, 79, 63, c.p);
        button->setBorderColorWithR(233, 79, 63, c.p);

        EXPECT_EQ(label->textColor(), c.expected);
        EXPECT_EQ(label->backgroundColor(), c.expected);
        EXPECT_EQ(label->borderColor(), c.expected);
        // The button's text colour is read for the Normal state, the one the setter is expected to
        // set.
        EXPECT_EQ(button->titleColor(ui::ControlState::Normal), c.expected);
        EXPECT_EQ(button->backgroundColor(), c.expected);
        EXPECT_EQ(button->borderColor(), c.expected);
    }
}

TEST(ColorHelper, ColorWithHexRGBReadsTheLeadingHexNumber)
{
    // The leading '#' is optional, and reading stops at the first non-hex character: "12FFzz"
    // reads as 0x12FF, giving rgb(0, 0x12, 0xFF). Only the low 24 bits count, so "AB123456" drops
    // AB. "0x10" reads as 16. Text with no hex digits, including "" and "#", gives black.
    struct Case { const char* text; gfx::Color expected; };
    const Case cases[] = {
        {"#E94F3F", gfx::Color::rgb(233, 79, 63)},
        {"E94F3F", gfx::Color::rgb(233, 79, 63)},
        {"#FFFFFF", gfx::Color::white()},
        {"1", gfx::Color::rgb(0, 0, 1)},
        {"xyz", gfx::Color::black()},
        {"0x10", gfx::Color::rgb(0, 0, 16)},
        {"", gfx::Color::black()},
        {"#", gfx::Color::black()},
        {"12FFzz", gfx::Color::rgb(0, 0x12, 0xFF)},
        {"AB123456", gfx::Color::rgb(0x12, 0x34, 0x56)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorHelper::colorWithHexRGB(c.text), c.expected);
    }
}

// The measuring box is the screen's width less a margin (20 for the label,
// 38 for the toast's helper): a long run of one letter fills the box's width
// to within one letter, and wraps onto more lines than one.
TEST_F(SharedControls, MeasuringWrapsWithinTheScreenLessItsMargin)
{
    // Two hundred copies of a wide letter with no spaces exceed one line at any screen width, so
    // the text must wrap at letter boundaries.
    const std::string longText(200, 'w');
    const double width = ui::Screen::main().bounds().width();
    struct Case {
        const char* name;
        gfx::Size measured;
        double fontSize;
        double margin;
    };
    // The label's case pairs its separate width and height helpers; the toast helper returns a
    // rectangle, of which only the size is checked here.
    const Case cases[] = {
        {"label width", {CustomLabel::calculatewidth(longText), CustomLabel::calculateheight(longText)}, 14, 20},
        {"toast helper", helperTool::calculateheight(longText, 17).size, 17, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One letter's size is the tolerance: breaking between letters leaves each line short of
        // the box by less than one letter.
        const gfx::Size letter = measureSystem("w", c.fontSize, width);
        EXPECT_LE(c.measured.width, width - c.margin);
        EXPECT_GT(c.measured.width, width - c.margin - letter.width);
        // A height above two letter heights means the text took at least three lines.
        EXPECT_GT(c.measured.height, letter.height * 2);
    }
    // The label's height helper measures at size 16, not at the 14 used for its width.
    EXPECT_EQ(CustomLabel::calculateheight("w"), measureSystem("w", 16, width).height);
    // The helper's rectangle always starts at the origin, and an empty text measures zero by zero.
    EXPECT_EQ(helperTool::calculateheight(longText, 17).origin, (gfx::Point{0, 0}));
    EXPECT_EQ(helperTool::calculateheight("", 17).size, (gfx::Size{0, 0}));
}

TEST(HelperToolLog, LogDicGivesReadableTextForNonEmptyCollectionsOnly)
{
    helperTool tool;
    struct Case { const char* name; fnd::Value value; };
    const Case empties[] = {
        {"empty dictionary", fnd::Value::object()},
        {"empty array", fnd::Value::array()},
        {"null", fnd::Value()},
        {"a text is no collection", fnd::Value("岚鲸")},
    };
    for (const Case& c : empties) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tool.logDic(c.value), std::nullopt);
    }
    auto text = tool.logDic(fnd::Value{{"name", "岚鲸小秘书"}, {"count", 2}});
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("岚鲸小秘书"), std::string::npos);
    EXPECT_EQ(text->find("\\u"), std::string::npos);
}

TEST_F(SharedControls, BackgroudviewCentresItsMessage)
{
    auto view = backgroudview::create({0, 0, 300, 200}, "暂无数据");
    ASSERT_EQ(view->subviews().size(), 1u);
    // The single subview must be a label; a null cast stops the test before the frame checks.
    auto* label = dynamic_cast<ui::Label*>(view->subviews()[0].get());
    ASSERT_NE(label, nullptr);
    // The label is sized to its text at system 17 within the screen width less 20, and centred on
    // the view: (150, 100) is half of 300 by 200.
    gfx::Size measured = measureSystem("暂无数据", 17, ui::Screen::main().bounds().width() - 20);
    EXPECT_EQ(label->frame().size, measured);
    EXPECT_EQ(label->center(), (gfx::Point{150, 100}));
    EXPECT_EQ(label->textColor(), gfx::Color::rgb(51, 51, 51));
    EXPECT_EQ(label->font(), gfx::Font::boldSystem(15));
}
