/*
 * Checks gfx::measure, Canvas::drawText, TextLayout and TextLayoutCache against one another: text
 * is drawn at scale 2 onto white canvases, inkOf finds the box of every non-white pixel, and that
 * box must agree with the size measurement reported. The style helper defaults to word wrap, no
 * line limit and left alignment, and lineHeight takes one Han character's height as the natural
 * line height. Cases cover wrapping, line and height limits, tail ellipses, alignment, malformed
 * input, megabyte texts held to kMaxLaidOutCharacters, paragraph styles, and when the cache reuses
 * a layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include "Graphics/Canvas.h"
#include "Graphics/TextLayout.h"
#include "support/RepeatedText.h"

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Font;
using gfx::LineBreak;
using gfx::Rect;
using gfx::Size;
using gfx::TextAlignment;
using gfx::TextStyle;

// The bounding box, in points, of every pixel that is not pure white.
struct InkBox {
    // Starts inverted so the first ink pixel sets all four edges; while pixels is 0 the edges mean
    // nothing, which is why tests assert pixels first.
    double minX = 1e9;
    double minY = 1e9;
    double maxX = -1e9;
    double maxY = -1e9;
    long pixels = 0;
};

// Scans the snapshot row by row and widens the box for each pixel whose packed value is not
// 0xffffffff, so antialiased edges count as ink.
InkBox inkOf(const Canvas& canvas)
{
    gfx::ImagePtr image = canvas.snapshot();
    InkBox box;
    for (int y = 0; y < image->pixelHeight(); ++y) {
        for (int x = 0; x < image->pixelWidth(); ++x) {
            if (image->pixels()[static_cast<size_t>(y * image->pixelWidth() + x)] == 0xffffffff)
                continue;
            // Pixel indices become points by dividing by the scale; the max edges use x + 1 and y
            // + 1 so the box covers the whole pixel, e.g. at scale 2 column 21 spans 10.5 to 11
            // points.
            box.minX = std::min(box.minX, x / canvas.scale());
            box.minY = std::min(box.minY, y / canvas.scale());
            box.maxX = std::max(box.maxX, (x + 1) / canvas.scale());
            box.maxY = std::max(box.maxY, (y + 1) / canvas.scale());
            ++box.pixels;
        }
    }
    return box;
}

std::unique_ptr<Canvas> whiteCanvas(Size size)
{
    // Scale 2 and an opaque white fill, so inkOf sees only what drawText adds.
    auto canvas = std::make_unique<Canvas>(size, 2);
    canvas->fillRect({0, 0, size.width, size.height}, Color::white());
    return canvas;
}

TextStyle style(Font font, LineBreak lineBreak = LineBreak::WordWrap, long lines = 0,
                TextAlignment alignment = TextAlignment::Left)
{
    return {font, alignment, lineBreak, lines};
}

double lineHeight(Font font)
{
    // One Han character on a 1000-point width is exactly one line, taken as the natural line
    // height.
    return gfx::measure("投", style(font), 1000).size.height;
}

TEST(TextLayout, MeasuredTextDrawnInItsMeasuredRectStaysInside)
{
    struct Case {
        const char* name;
        std::string text;
        TextStyle style;
        double maxWidth;
        double maxHeight;
    };
    // A maxHeight of 1e6 is no limit in practice; only the height limit case caps height, at 50
    // points, while narrow widths force wrapping or cutting in the rest.
    const Case cases[] = {
        {"latin label", "Investors 2024", style(Font::system(17)), 300, 1e6},
        {"chinese wrapping", "投资人认证后可以查看全部项目的详细资料和商业计划书", style(Font::system(15)), 120, 1e6},
        {"mixed wrapping", "岚鲸 helps start-up projects meet investors 快速对接", style(Font::system(14)), 110, 1e6},
        {"bold", "已收藏 Bookmarked", style(Font::boldSystem(18)), 300, 1e6},
        {"centred", "居中的标题 centred title", style(Font::system(16), LineBreak::WordWrap, 0, TextAlignment::Center), 90, 1e6},
        {"right aligned", "右对齐 right", style(Font::system(16), LineBreak::WordWrap, 0, TextAlignment::Right), 70, 1e6},
        {"tail one line", "这是一个非常非常长的项目名称会被截断", style(Font::system(15), LineBreak::TailTruncation, 1), 100, 1e6},
        {"tail two lines", "这是一个非常非常长的项目简介文字，超过两行的部分会被省略号代替", style(Font::system(13), LineBreak::TailTruncation, 2), 100, 1e6},
        {"word wrap line limit", "one two three four five six seven eight", style(Font::system(15), LineBreak::WordWrap, 2), 80, 1e6},
        {"height limit", "高度只够两行的文字会被截掉后面的部分内容", style(Font::system(15)), 90, 50},
        {"paragraphs cut", "第一段\n第二段\n第三段", style(Font::system(15), LineBreak::TailTruncation, 2), 200, 1e6},
        {"centred tail", "居中显示的很长很长的标题会被截断", style(Font::system(15), LineBreak::TailTruncation, 1, TextAlignment::Center), 100, 1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::TextMetrics metrics = gfx::measure(c.text, c.style, c.maxWidth, c.maxHeight);
        ASSERT_GT(metrics.size.width, 0);
        // Measurement must keep within both limits before its size is used as a drawing rect.
        EXPECT_LE(metrics.size.width, c.maxWidth);
        EXPECT_LE(metrics.size.height, c.maxHeight);

        Rect measured{{10, 10}, metrics.size};
        // 10 points of margin on the left and top and more room right and below, so ink spilling
        // out of the measured rect lands on the canvas and is caught.
        auto canvas = whiteCanvas({c.maxWidth + 20, metrics.size.height + 40});
        canvas->drawText(c.text, measured, c.style, Color::black());
        InkBox ink = inkOf(*canvas);
        ASSERT_GT(ink.pixels, 0);
        EXPECT_GE(ink.minX, measured.minX());
        EXPECT_GE(ink.minY, measured.minY());
        EXPECT_LE(ink.maxX, measured.maxX());
        EXPECT_LE(ink.maxY, measured.maxY());
    }
}

TEST(TextLayout, LeftAlignedTextDrawsTheSameInItsFrameAndInItsMeasuredRect)
{
    // A label draws in its own frame, laid out from the frame's width; sizing
    // the label to the measured size must not change a single pixel.
    const std::string text = "投资人认证后可以查看全部项目 and their plans";
    const TextStyle tail = style(Font::system(15), LineBreak::TailTruncation, 2);
    const double width = 130;
    gfx::TextMetrics metrics = gfx::measure(text, tail, width);
    // The text must really be cut, so the ellipsis line is part of what is compared.
    ASSERT_TRUE(metrics.truncated);

    auto inFrame = whiteCanvas({160, 100});
    // Same width as the measurement; only the rect's height differs between the two draws.
    inFrame->drawText(text, {10, 10, width, 80}, tail, Color::black());
    auto inMeasured = whiteCanvas({160, 100});
    inMeasured->drawText(text, {{10, 10}, metrics.size}, tail, Color::black());
    // Comparing the raw pixel buffers demands an exact match, not just the same ink box.
    EXPECT_EQ(inFrame->snapshot()->pixels(), inMeasured->snapshot()->pixels());
}

TEST(TextLayout, ChineseIsSetInTheCJKFont)
{
    // Every Han character of the CJK font is one em wide; a fallback box
    // for a missing glyph is not, and draws only a thin outline.
    const Font font = Font::system(20);
    gfx::TextMetrics metrics = gfx::measure("投资人", style(font), 1000);
    // Three characters at 20 points are exactly 60 wide; a fallback glyph of another width would
    // break the equality.
    EXPECT_EQ(metrics.size.width, 3 * font.size);

    Rect rect{{4, 4}, metrics.size};
    auto canvas = whiteCanvas({80, 40});
    canvas->drawText("投资人", rect, style(font), Color::black());
    InkBox ink = inkOf(*canvas);
    EXPECT_GT(ink.pixels, 600);
    EXPECT_GE(ink.minX, rect.minX());
    EXPECT_LE(ink.maxX, rect.maxX());
}

TEST(TextLayout, LimitsCountLinesAndReportTruncation)
{
    const Font font = Font::system(15);
    const double line = lineHeight(font);
    const std::string longChinese = "这是一个非常非常长的项目简介文字超过三行的部分会被省略号代替或者直接截掉";
    struct Case {
        const char* name;
        std::string text;
        TextStyle style;
        double maxWidth;
        double maxHeight;
        long lines;
        bool truncated;
    };
    // Han characters are one em, 15 points here, so width 100 holds 6 of the 36 in longChinese (90
    // ≤ 100 < 105) and it wraps freely to 6 lines; a maxWidth of 0 is no width limit, one line. A
    // box of half a line still keeps the first line, so its reported height is one line, taller
    // than the box.
    const Case cases[] = {
        {"empty text", "", style(font), 100, 1e6, 0, false},
        {"fits on one line", "标题", style(font), 100, 1e6, 1, false},
        {"no width limit", longChinese, style(font), 0, 1e6, 1, false},
        {"wraps freely", longChinese, style(font), 100, 1e6, 6, false},
        {"word wrap line limit", longChinese, style(font, LineBreak::WordWrap, 2), 100, 1e6, 2, true},
        {"tail line limit", longChinese, style(font, LineBreak::TailTruncation, 3), 100, 1e6, 3, true},
        {"height limit", longChinese, style(font), 100, 2.5 * line, 2, true},
        {"tail height limit", longChinese, style(font, LineBreak::TailTruncation), 100, 2.5 * line, 2, true},
        {"first line kept in a short box", longChinese, style(font), 100, line / 2, 1, true},
        {"hard line breaks", "一\n二\n三", style(font), 100, 1e6, 3, false},
        {"paragraphs over the limit", "一\n二\n三", style(font, LineBreak::TailTruncation, 2), 100, 1e6, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::TextMetrics metrics = gfx::measure(c.text, c.style, c.maxWidth, c.maxHeight);
        EXPECT_EQ(metrics.lineCount, c.lines);
        EXPECT_EQ(metrics.truncated, c.truncated);
        // Height follows the line count within a point; empty text is 0 lines and 0 high.
        EXPECT_NEAR(metrics.size.height, c.lines * line, 1.0);
    }
}

TEST(TextLayout, TailTruncationMarksTheCutWithAnEllipsis)
{
    // A cut at a paragraph end still shows the ellipsis, not a silent cut.
    const TextStyle tail = style(Font::system(15), LineBreak::TailTruncation, 2);
    const TextStyle plain = style(Font::system(15));
    // Cut after the second paragraph, the last shown line is 二二 with an ellipsis; as the widest
    // line it sets the width, equal to measuring 二二… plainly.
    EXPECT_EQ(gfx::measure("一\n二二\n三", tail, 200).size.width, gfx::measure("二二…", plain, 200).size.width);

    // Inside a paragraph the last line is filled up to the ellipsis.
    const TextStyle oneLine = style(Font::system(15), LineBreak::TailTruncation, 1);
    // Ten one-em characters need 150 of the 100 points; the line keeps five characters and the
    // ellipsis, the same width as 一二三四五… measured plainly.
    gfx::TextMetrics cut = gfx::measure("一二三四五六七八九十", oneLine, 100);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(cut.size.width, gfx::measure("一二三四五…", plain, 200).size.width);
}

TEST(TextLayout, BoldIsWiderThanRegular)
{
    for (const char* text : {"Investors", "投资人"}) {
        SCOPED_TRACE(text);
        double regular = gfx::measure(text, style(Font::system(17)), 1000).size.width;
        double bold = gfx::measure(text, style(Font::boldSystem(17)), 1000).size.width;
        if (std::string(text) == "投资人")
            EXPECT_EQ(bold, regular); // Han characters keep their one-em advance
        else
            EXPECT_GT(bold, regular);
    }
}

TEST(TextLayout, AlignmentPlacesLinesInTheRect)
{
    struct Case {
        const char* name;
        std::string text;
        TextAlignment alignment;
    };
    const std::string longTitle = "Investors 投资人 meet start-up projects 创业项目";
    const Case cases[] = {
        {"left", "对齐", TextAlignment::Left},
        {"centre", "对齐", TextAlignment::Center},
        {"right", "对齐", TextAlignment::Right},
        {"centre truncated", longTitle, TextAlignment::Center},
        {"right truncated", longTitle, TextAlignment::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle aligned = style(Font::system(20), LineBreak::TailTruncation, 1, c.alignment);
        // The measured width is the drawn line's width, truncated titles included.
        double width = gfx::measure(c.text, aligned, 200).size.width;
        // Expected left edge of the line within the 200-point rect: for 对齐 at 20 points, 40 wide,
        // centre gives (200 - 40) / 2 = 80 and right gives 160, both offset by the rect's x of 10.
        double left = c.alignment == TextAlignment::Left ? 0
            : c.alignment == TextAlignment::Center       ? (200 - width) / 2
                                                         : 200 - width;
        auto canvas = whiteCanvas({220, 40});
        canvas->drawText(c.text, {10, 5, 200, 30}, aligned, Color::black());
        InkBox ink = inkOf(*canvas);
        ASSERT_GT(ink.pixels, 0);
        // Ink must start at or after the expected edge and within 3 points of it, and end within 3
        // points before the line's right edge; 0.01 absorbs rounding.
        EXPECT_GE(ink.minX, 10 + left - 0.01);
        EXPECT_LT(ink.minX, 10 + left + 3);
        EXPECT_LE(ink.maxX, 10 + left + width + 0.01);
        EXPECT_GT(ink.maxX, 10 + left + width - 3);
    }
}

TEST(TextLayout, HostileTextAndSizesAreHandled)
{
    struct Case {
        const char* name;
        std::string text;
        double fontSize;
        double maxWidth;
    };
    // Malformed UTF-8, a NUL kept by the length-taking string constructor, font sizes of zero and
    // below, and NaN, infinite and near-zero widths.
    const Case cases[] = {
        {"invalid utf-8", std::string("ab\xff\xfe") + "投", 15, 100},
        {"cut utf-8 sequence", std::string("投资\xe4\xba"), 15, 100},
        {"embedded nul", std::string("a\0b", 3), 15, 100},
        {"zero font size", "文字", 0, 100},
        {"negative font size", "文字", -4, 100},
        {"nan width", "文字", 15, std::nan("")},
        {"infinite width", "文字", 15, 1.0 / 0.0},
        {"tiny width", "文字文字", 15, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::TextMetrics metrics = gfx::measure(c.text, style(Font::system(c.fontSize)), c.maxWidth);
        // These cases check only that measurement stays sane, width not negative and at least one
        // line, and that drawing returns.
        EXPECT_GE(metrics.size.width, 0);
        EXPECT_GE(metrics.lineCount, 1);
        auto canvas = whiteCanvas({50, 50});
        canvas->drawText(c.text, {0, 0, 50, 50}, style(Font::system(c.fontSize)), Color::black());
    }
    // Invalid bytes show as the replacement character, one per bad byte.
    EXPECT_EQ(gfx::measure("a\xff", style(Font::system(15)), 0).size,
              gfx::measure("a\uFFFD", style(Font::system(15)), 0).size);
}

// Server text of any length: what is shaped follows what the box shows, so a
// megabyte costs no more than a screenful.
TEST(TextLayout, HugeTextIsShapedOnlyAsFarAsTheBoxShows)
{
    const size_t megabyte = 1 << 20;
    const std::string unbroken = filledTo("X", megabyte);
    const std::string chinese = filledTo("投资人认证项目", megabyte);
    const std::string words = filledTo("invest in ", megabyte);
    struct Case {
        const char* name;
        const std::string& text;
        TextStyle style;
        Size box;
        // Upper bound on shapedBytes: a few kilobytes for one line, more for a page, and a
        // multiple of kMaxLaidOutCharacters when height is unlimited.
        size_t mostShapedBytes;
    };
    const Case cases[] = {
        {"one-line label, unbroken", unbroken, style(Font::system(17), LineBreak::TailTruncation, 1), {345, 30}, 4096},
        {"one-line label, chinese", chinese, style(Font::system(17), LineBreak::TailTruncation, 1), {345, 30}, 4096},
        {"page of text, unbroken", unbroken, style(Font::system(13)), {238, 400}, 16384},
        {"page of text, chinese", chinese, style(Font::system(13)), {238, 400}, 16384},
        {"page of text, words", words, style(Font::system(13)), {238, 400}, 16384},
        {"tail-cut page, unbroken", unbroken, style(Font::system(13), LineBreak::TailTruncation), {238, 400}, 16384},
        // Measuring for sizeToFit: no height limit, so the bound on characters holds.
        {"unlimited height, unbroken", unbroken, style(Font::system(13)), {238, 1e6},
         8 * gfx::TextLayout::kMaxLaidOutCharacters},
        {"unlimited height, chinese", chinese, style(Font::system(13)), {238, 1e6},
         8 * gfx::TextLayout::kMaxLaidOutCharacters},
        {"no width limit", words, style(Font::system(13)), {0, 1e6}, 8 * gfx::TextLayout::kMaxLaidOutCharacters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built directly rather than through measure, so shapedBytes can be read.
        gfx::TextLayout layout(c.text, c.style, c.box.width, c.box.height);
        EXPECT_GT(layout.shapedBytes(), 0u);
        EXPECT_LE(layout.shapedBytes(), c.mostShapedBytes);
        // Every case is cut: by the box, or, with unlimited height, by the character bound.
        EXPECT_TRUE(layout.metrics().truncated);
        // Width 0 means no width limit and height 1e6 none in practice, so those checks are
        // skipped.
        if (c.box.width > 0) {
            EXPECT_LE(layout.metrics().size.width, c.box.width);
        }
        if (c.box.height < 1e6) {
            EXPECT_LE(layout.metrics().size.height, c.box.height);
        }

        // A zero-width box draws into a 400-point canvas; only the start of the text has to leave
        // ink.
        auto canvas = whiteCanvas({c.box.width > 0 ? c.box.width : 400, 60});
        canvas->drawText(layout, {0, 0}, Color::black());
        EXPECT_GT(inkOf(*canvas).pixels, 0) << "the start of the text shows";
    }
}

TEST(TextLayout, UnbreakableWordBreaksBetweenItsCharacters)
{
    // Each line takes as many whole characters as fit, however long the word.
    const TextStyle plain = style(Font::system(15));
    // One X's advance taken from ten, so rounding per glyph is averaged out.
    const double advance = gfx::measure("XXXXXXXXXX", plain, 0).size.width / 10;
    // 10.5 advances fit ten X but not eleven, so every line holds exactly ten.
    const double width = 10.5 * advance;
    for (size_t length : {10u, 11u, 95u, 1000u, 5000u}) {
        SCOPED_TRACE(length);
        gfx::TextMetrics metrics = gfx::measure(std::string(length, 'X'), plain, width);
        // Ceiling of length / 10: 11 gives 2 lines, 95 gives 10, 5000 gives 500.
        long expectedLines = static_cast<long>((length + 9) / 10);
        EXPECT_EQ(metrics.lineCount, expectedLines);
        // The reference text has expectedLines hard lines of one X, measured with no width limit,
        // so wrapped lines must be exactly as tall as hard ones.
        std::string oneXALine = filledTo("X\n", 2 * static_cast<size_t>(expectedLines - 1)) + "X";
        EXPECT_EQ(metrics.size.height, gfx::measure(oneXALine, plain, 0).size.height);
        EXPECT_LE(metrics.size.width, width);
        EXPECT_FALSE(metrics.truncated);
    }
}

TEST(TextLayout, LongTextWrapsAsItsParagraphsDo)
{
    // Lines laid out a few at a time join up as one layout's would: a long
    // text's height is the sum of its paragraphs' heights.
    const TextStyle plain = style(Font::system(14));
    const std::string paragraphs[] = {
        filledTo("岚鲸帮助创业项目对接投资人。", 600),
        "",
        filledTo("Investors read every plan, then meet the founders. ", 900),
        filledTo("混合 mixed 文字 text ", 700),
    };
    std::string text;
    double height = 0;
    for (const std::string& paragraph : paragraphs) {
        // Paragraphs join with a newline; the empty one becomes a blank line between its
        // neighbours.
        text += (text.empty() ? "" : "\n") + paragraph;
        // Each paragraph is measured alone at the same width; the empty one measures as a space,
        // since a blank line still takes a line's height.
        height += gfx::measure(paragraph.empty() ? " " : paragraph, plain, 200).size.height;
    }
    gfx::TextMetrics metrics = gfx::measure(text, plain, 200);
    // Within 4 points of the sum: laying long paragraphs out in pieces must not add or lose lines
    // where the pieces meet.
    EXPECT_NEAR(metrics.size.height, height, 4.0);
    EXPECT_LE(metrics.size.width, 200);
    EXPECT_FALSE(metrics.truncated);
}

TEST(TextLayout, TextPastTheCharacterBoundEndsInAnEllipsis)
{
    // 投 is three bytes in UTF-8, so the text runs 100 characters past what a layout lays out.
    const std::string text = filledTo("投", 3 * (gfx::TextLayout::kMaxLaidOutCharacters + 100));
    const TextStyle tail = style(Font::system(14), LineBreak::TailTruncation);
    // A one-em character at 14 points is 14 wide, so 280 / 14 = 20 a line and the bound's
    // characters fill kMaxLaidOutCharacters / 20 lines.
    gfx::TextMetrics cut = gfx::measure(text, tail, 280);
    EXPECT_TRUE(cut.truncated);
    // Every line but the last holds 20 characters; the last ends in "…".
    EXPECT_EQ(cut.lineCount, static_cast<long>(gfx::TextLayout::kMaxLaidOutCharacters / 20));
}

TEST(TextLayout, ACacheLaysOutOncePerChange)
{
    gfx::TextLayoutCache cache;
    const TextStyle plain = style(Font::system(14));
    // madeCount counts layouts built in the whole process, so the test reads differences from
    // before.
    uint64_t before = gfx::TextLayout::madeCount();
    cache.layout("投资人", plain, {100, 20});
    // Same text, style and box: served from the cache, no new layout.
    cache.layout("投资人", plain, {100, 20});
    EXPECT_EQ(gfx::TextLayout::madeCount(), before + 1);
    // A new width, new text and a bold font each miss, three more layouts, four in all.
    cache.layout("投资人", plain, {120, 20});
    cache.layout("投资", plain, {120, 20});
    cache.layout("投资", style(Font::boldSystem(14)), {120, 20});
    EXPECT_EQ(gfx::TextLayout::madeCount(), before + 4);
}

} // namespace

// A paragraph style's line height is the natural one times the multiple, kept
// within the bounds; every line of a text takes it.
TEST(TextLayout, ParagraphLineHeightsComeFromTheMultipleWithinTheBounds)
{
    const Font font = Font::system(14);
    // Measured sizes are whole points: the natural line is read off three lines.
    const double natural = gfx::measure("投\n资\n人", style(font), 300).size.height / 3;
    struct Case { const char* name; gfx::ParagraphStyle paragraph; double perLine; };
    // The 20 multiple lands far above 25 and is held at 25, the 0.1 multiple falls below 15 and is
    // raised to it, and negative values are ignored, leaving the natural height.
    const Case cases[] = {
        {"no style", {}, natural},
        {"a multiple", {.lineHeightMultiple = 1.5}, natural * 1.5},
        {"a multiple capped by the maximum",
         {.lineHeightMultiple = 20, .minimumLineHeight = 15, .maximumLineHeight = 25}, 25},
        {"a multiple raised to the minimum", {.lineHeightMultiple = 0.1, .minimumLineHeight = 15}, 15},
        {"bounds without a multiple", {.minimumLineHeight = natural + 4}, natural + 4},
        {"unusable values are no style", {.lineHeightMultiple = -2, .maximumLineHeight = -1}, natural},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle styled = style(font);
        // Set on a fresh copy from style, so each case starts with no other paragraph settings.
        styled.paragraph = c.paragraph;
        gfx::TextMetrics metrics = gfx::measure("投\n资\n人", styled, 300);
        EXPECT_EQ(metrics.lineCount, 3);
        EXPECT_NEAR(metrics.size.height, 3 * c.perLine, 1.5);
        // A box two styled lines high shows two lines.
        EXPECT_EQ(gfx::measure("投\n资\n人", styled, 300, 2 * c.perLine + 1).lineCount, 2);
    }
}

// The extra height of a line lies above its text: drawn with the style, the
// ink of a one-line text sits lower by that much.
TEST(TextLayout, AParagraphsExtraLineHeightLiesAboveTheText)
{
    const Font font = Font::system(14);
    TextStyle tall = style(font);
    // A minimum 10 points above the natural height makes the line taller than its text.
    tall.paragraph = {.minimumLineHeight = lineHeight(font) + 10};
    auto plainCanvas = whiteCanvas({100, 60});
    plainCanvas->drawText("投", {0, 0, 100, 60}, style(font), Color::black());
    auto tallCanvas = whiteCanvas({100, 60});
    tallCanvas->drawText("投", {0, 0, 100, 60}, tall, Color::black());
    // The gain is read from measure, so the check below ties drawing to measurement.
    const double gained = gfx::measure("投", tall, 100).size.height - lineHeight(font);
    EXPECT_GE(gained, 10);
    // Both canvases draw one character from the same top; the tall one's ink starts lower by the
    // gain, within a point.
    EXPECT_NEAR(inkOf(*tallCanvas).minY - inkOf(*plainCanvas).minY, gained, 1);
}

// The first line of every paragraph starts the indent in, and only that line:
// a paragraph of one-em characters long enough to be laid out in several
// pieces loses one line's room once, not once per piece.
TEST(TextLayout, TheFirstLineOfEachParagraphIsIndented)
{
    const Font font = Font::system(14);
    const TextStyle plain = style(font);
    TextStyle indented = plain;
    indented.paragraph.firstLineHeadIndent = 20;
    // Ten one-em characters, 140 points at 14, so exactly ten fit on an unindented line.
    const double width = gfx::measure("中中中中中中中中中中", plain, 0).size.width; // ten to a line
    const std::string paragraph = repeated("中", 400);
    EXPECT_EQ(gfx::measure(paragraph, plain, width).lineCount, 40);
    // Indent 20 leaves 120 points on the first line, eight characters; the other 392 take 40
    // lines, 41 in all.
    EXPECT_EQ(gfx::measure(paragraph, indented, width).lineCount, 41);
    // Each paragraph is indented once, so two paragraphs take 82 lines.
    EXPECT_EQ(gfx::measure(paragraph + "\n" + paragraph, indented, width).lineCount, 82);

    auto canvas = whiteCanvas({200, 60});
    // Both lines are first lines of their paragraphs, so all the ink moves 20 points right.
    canvas->drawText("中\n中", {0, 0, width, 60}, indented, Color::black());
    auto unindented = whiteCanvas({200, 60});
    unindented->drawText("中\n中", {0, 0, width, 60}, plain, Color::black());
    EXPECT_NEAR(inkOf(*canvas).minX - inkOf(*unindented).minX, 20, 0.5);
}

// A justified paragraph stretches every line but its last to the box's width.
TEST(TextLayout, JustifiedLinesFillTheWidthButTheLast)
{
    const TextStyle plain = style(Font::system(14));
    TextStyle justified = plain;
    justified.paragraph.justified = true;
    const std::string text = "a bb ccc dddd eeeee ffffff ggggggg hhhhhhhh iii jj k";
    const double width = 120;
    // The ragged layout must wrap into more than two lines and leave its widest line short of the
    // box, or justifying would change nothing measurable.
    gfx::TextMetrics ragged = gfx::measure(text, plain, width);
    ASSERT_GT(ragged.lineCount, 2);
    ASSERT_LT(ragged.size.width, width - 1);
    // Justified, the widest line is exactly the box width, and stretching never moves where lines
    // break.
    EXPECT_EQ(gfx::measure(text, justified, width).size.width, width);
    EXPECT_EQ(gfx::measure(text, justified, width).lineCount, ragged.lineCount);
    // A text that fits on one line has only a last line, which stays unstretched.
    EXPECT_EQ(gfx::measure("a bb", justified, width).size.width, gfx::measure("a bb", plain, width).size.width);
}

// A kept layout is compared by what a layout reads of its text: texts of
// megabytes that differ only past it share one, while a text that ends
// within it is another layout (no ellipsis for what does not go on).
TEST(TextLayout, ACacheComparesOnlyWhatTheLayoutReads)
{
    gfx::TextLayoutCache cache;
    const TextStyle tail = style(Font::system(14), LineBreak::TailTruncation);
    // Exactly the characters a layout reads, so longer and other differ only beyond what is read.
    const std::string start = repeated("投", gfx::TextLayout::kMaxLaidOutCharacters);
    const std::string longer = start + filledTo("甲", 1 << 20);
    const std::string other = start + filledTo("乙", 1 << 19);
    uint64_t before = gfx::TextLayout::madeCount();
    // Both are cut, and the second is served from the first's entry: one layout made.
    EXPECT_TRUE(cache.layout(longer, tail, {280, 40}).metrics().truncated);
    EXPECT_TRUE(cache.layout(other, tail, {280, 40}).metrics().truncated);
    EXPECT_EQ(gfx::TextLayout::madeCount(), before + 1);
    // start ends inside what is read, so its key differs and a second layout is made.
    cache.layout(start, tail, {280, 40});
    EXPECT_EQ(gfx::TextLayout::madeCount(), before + 2);
}
