/*
 * Tests that colour spans recolour only the characters they cover and leave measured sizes
 * unchanged, for direct canvas drawing and for Label. inkIn samples a rect at pixel centres and
 * sorts non-white pixels into red-leaning or dark grey. Each case names a rect that must hold only
 * red and one that must hold only dark ink. Both rects stay 1 point clear of the span boundary,
 * where antialiasing mixes colours.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "Graphics/Canvas.h"
#include "Graphics/TextLayout.h"
#include "UI/Label.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"

namespace {

using gfx::Color;
using gfx::ColorSpan;
using gfx::Font;
using gfx::Rect;
using gfx::TextStyle;

// 233 - max(79, 63) = 154 exceeds 60, so this ink counts as red.
constexpr Color kRed = Color::rgb(233, 79, 63);
// Its channels differ by 0 (under 30) and peak at 51 (under 200), so this ink counts as dark.
constexpr Color kInk = Color::rgb(51, 51, 51);

// Counts the drawn pixels of `rect` by the colour they lean to.
struct Ink {
    int red = 0;
    int dark = 0;
};

Ink inkIn(const gfx::Canvas& canvas, const Rect& rect)
{
    Ink ink;
    // One device pixel in points (0.5 at scale 2); starting half a step in samples pixel centres.
    const double step = 1 / canvas.scale();
    for (double y = rect.minY() + step / 2; y < rect.maxY(); y += step) {
        for (double x = rect.minX() + step / 2; x < rect.maxX(); x += step) {
            Color pixel = canvas.pixelAt({x, y});
            // Pixels that fit neither rule, such as blended edges, are counted in neither.
            if (pixel == Color::white())
                continue;
            int high = std::max({pixel.r, pixel.g, pixel.b});
            int low = std::min({pixel.r, pixel.g, pixel.b});
            if (pixel.r - std::max(pixel.g, pixel.b) > 60)
                ++ink.red;
            else if (high - low < 30 && high < 200)
                ++ink.dark;
        }
    }
    return ink;
}

double widthOf(const std::string& text, const TextStyle& style)
{
    return gfx::measure(text, style, 0).size.width;
}

} // namespace

// Each case draws the text in kInk with one red span and looks at where the
// red and the dark ink landed: `redPart` holds only red ink, `darkPart` only dark.
TEST(TextColorSpans, ColourTheirCharactersOnlyAndChangeNoMeasure)
{
    const TextStyle plain(Font::system(20), gfx::TextAlignment::Left, gfx::LineBreak::TailTruncation, 1);
    const double amountWidth = widthOf("500万", plain);
    const double fullWidth = widthOf("500万/北京/A轮", plain);
    // This character lies outside the Basic Multilingual Plane, so in UTF-16 it is a surrogate
    // pair.
    const double pairWidth = widthOf("𠮷", plain);
    const double pairLineWidth = widthOf("𠮷字", plain);
    const TextStyle twoLines(Font::system(20), gfx::TextAlignment::Left, gfx::LineBreak::TailTruncation, 2);
    // One line's height, used as each band's height and as the top of the second line.
    const double line = gfx::measure("投", twoLines, 0).size.height;
    // Five characters plus 1 point, so each line holds five and the span {5, 2} covers the first
    // two of line two.
    const double fiveChars = widthOf("一二三四五", twoLines) + 1;

    struct Case {
        const char* name;
        std::string text;
        TextStyle style;
        double width;
        ColorSpan span;
        Rect redPart;
        Rect darkPart;
    };
    const Case cases[] = {
        {"the amount of an amount line, counted in characters", "500万/北京/A轮", plain, 300, {0, 4, kRed},
         {0, 0, amountWidth - 1, line}, {amountWidth + 1, 0, fullWidth - amountWidth - 1, line}},
        {"a span past the end stops there", "500万/北京/A轮", plain, 300, {4, 100, kRed},
         {amountWidth + 1, 0, fullWidth - amountWidth - 1, line}, {0, 0, amountWidth - 1, line}},
        {"a boundary inside a surrogate pair takes the whole pair", "𠮷字", plain, 300, {1, 1, kRed},
         {0, 0, pairWidth - 1, line}, {pairWidth + 1, 0, pairLineWidth - pairWidth - 1, line}},
        {"the cut last line of a truncated text keeps its span", "一二三四五六七八九十一二三四五六七八九十", twoLines,
         fiveChars, {5, 2, kRed}, {0, line, widthOf("六七", twoLines) - 1, line},
         {widthOf("六七", twoLines) + 1, line, fiveChars - widthOf("六七", twoLines) - 2, line}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle coloured = c.style;
        coloured.colorSpans = {c.span};
        // Adding the span must change no measured size.
        EXPECT_EQ(gfx::measure(c.text, coloured, c.width).size, gfx::measure(c.text, c.style, c.width).size);

        gfx::Canvas canvas({320, 80}, 2);
        // White ground, so inkIn skips every pixel no text covered.
        canvas.fillRect({0, 0, 320, 80}, Color::white());
        canvas.drawText(c.text, {0, 0, c.width, 80}, coloured, kInk);
        Ink inRedPart = inkIn(canvas, c.redPart);
        Ink inDarkPart = inkIn(canvas, c.darkPart);
        EXPECT_GT(inRedPart.red, 20);
        EXPECT_EQ(inRedPart.dark, 0);
        EXPECT_GT(inDarkPart.dark, 20);
        EXPECT_EQ(inDarkPart.red, 0);
    }
}

TEST(TextColorSpans, ALabelDrawsItsSpansAndANewTextDropsThem)
{
    auto window = ui::Window::create({0, 0, 320, 60});
    window->setBackgroundColor(Color::white());
    auto label = ui::Label::create({0, 0, 320, 60});
    label->setFont(Font::system(20));
    label->setTextColor(kInk);
    window->addSubview(label);
    label->setText("500万/北京/A轮");
    // Four characters from 0, "500万", in red.
    label->setColorSpans({{0, 4, kRed}});

    gfx::Canvas canvas({320, 60}, 2);
    ui::renderWindow(*window, canvas);
    // Measured with the label's own style so the boundary matches what was drawn.
    const double amountWidth = widthOf("500万", label->textStyle());
    EXPECT_GT(inkIn(canvas, {0, 0, amountWidth - 1, 60}).red, 20);
    EXPECT_EQ(inkIn(canvas, {amountWidth + 1, 0, 320 - amountWidth - 1, 60}).red, 0);

    // A reused label shows the next row's text without the last row's colours.
    label->setText("80万/上海/天使轮");
    // setText drops the spans, so a reused label carries none to the next text.
    EXPECT_TRUE(label->colorSpans().empty());
    gfx::Canvas next({320, 60}, 2);
    ui::renderWindow(*window, next);
    EXPECT_EQ(inkIn(next, {0, 0, 320, 60}).red, 0);

    // The same text with its spans again colours it again.
    label->setText("80万/上海/天使轮");
    // Set after setText, because setting the text would drop spans set before it.
    label->setColorSpans({{0, 3, kRed}});
    gfx::Canvas again({320, 60}, 2);
    ui::renderWindow(*window, again);
    EXPECT_GT(inkIn(again, {0, 0, 320, 60}).red, 20);
}
