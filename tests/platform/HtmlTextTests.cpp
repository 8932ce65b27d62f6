#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "UI/HtmlText.h"
#include "platform/NestedPages.h"
#include "support/PageReadingChecks.h"
#include "support/ProcessFigures.h"
#include "support/RepeatedText.h"

TEST(HtmlText, KeepsTheReadableTextOfAPage)
{
    struct Case { const char* name; std::string html; std::string text; };
    const Case cases[] = {
        {"paragraphs become lines", "<p>用户协议</p><p>第一条  内容</p>", "用户协议\n第一条 内容"},
        {"head, scripts and styles are dropped",
         "<html><head><title>t</title><style>p{}</style></head><body><script>x()</script>正文</body></html>", "正文"},
        {"inline tags keep words together", "<div>A <b>bold</b> word</div>", "A bold word"},
        {"broken markup still reads", "<p>one<p>two<br>three", "one\ntwo\nthree"},
        {"plain text passes", "just text", "just text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::htmlToText(c.html), c.text);
    }
}

TEST(HtmlText, TellsHeadingsParagraphsListItemsAndPicturesApart)
{
    using Kind = ui::HtmlBlockKind;
    struct Case { const char* name; std::string html; std::vector<ui::HtmlBlock> blocks; };
    const Case cases[] = {
        {"headings keep their level", "<h1>协议</h1><h3>一、账号</h3><p>正文</p>",
         {{Kind::Heading, 1, "", 0, "协议", ""}, {Kind::Heading, 3, "", 0, "一、账号", ""}, {Kind::Paragraph, 0, "", 0, "正文", ""}}},
        {"bullets and numbers", "<ul><li>甲</li><li>乙</li></ul><ol><li>一</li><li>二</li></ol>",
         {{Kind::ListItem, 0, "\u2022", 1, "甲", ""}, {Kind::ListItem, 0, "\u2022", 1, "乙", ""},
          {Kind::ListItem, 0, "1.", 1, "一", ""}, {Kind::ListItem, 0, "2.", 1, "二", ""}}},
        {"a nested list is one level deeper", "<ul><li>外<ol><li>内</li></ol>后</li></ul>",
         {{Kind::ListItem, 0, "\u2022", 1, "外", ""}, {Kind::ListItem, 0, "1.", 2, "内", ""}, {Kind::ListItem, 0, "", 1, "后", ""}}},
        {"an item's second paragraph has no marker", "<ol><li><p>第一段</p><p>第二段</p></li></ol>",
         {{Kind::ListItem, 0, "1.", 1, "第一段", ""}, {Kind::ListItem, 0, "", 1, "第二段", ""}}},
        {"an item outside a list", "<li>孤项</li>", {{Kind::ListItem, 0, "\u2022", 1, "孤项", ""}}},
        {"text around a block is a paragraph of its own", "<div>前<p>中</p>后</div>",
         {{Kind::Paragraph, 0, "", 0, "前", ""}, {Kind::Paragraph, 0, "", 0, "中", ""}, {Kind::Paragraph, 0, "", 0, "后", ""}}},
        {"a line break stays inside its block", "<p>一行<br>二行</p>", {{Kind::Paragraph, 0, "", 0, "一行\n二行", ""}}},
        {"a picture between two texts", "<p>地图<img src=\"/navi/map.svg?a=1&amp;b=2\" alt=\"x\">地址</p>",
         {{Kind::Paragraph, 0, "", 0, "地图", ""}, {Kind::Image, 0, "", 0, "", "/navi/map.svg?a=1&b=2"},
          {Kind::Paragraph, 0, "", 0, "地址", ""}}},
        {"a picture in a list item", "<ul><li><img src=\"a.png\"></li></ul>", {{Kind::Image, 0, "", 1, "", "a.png"}}},
        {"a picture without an address", "<img alt=\"x\"><img src=\"\">", {}},
        {"nothing readable", "<html><head><title>t</title></head><body> <script>x()</script> </body></html>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::htmlBlocks(c.html), c.blocks);
    }
    EXPECT_EQ(ui::htmlToText("<h2>条款</h2><ol><li>一</li><li>二</li></ol><img src=\"a.png\">"), "条款\n1. 一\n2. 二");
}

// Markup a browser reads in ways of its own reads as a browser shows it:
// elements ended by what follows, tags where no tag is read (comments, a
// script's text, attribute values), references, hidden and raw text.
TEST(HtmlText, OrdinaryMarkupReadsAsABrowserShowsIt)
{
    struct Case { const char* name; std::string html; std::string text; };
    const Case cases[] = {
        {"paragraphs without end tags", "<p>一<p>二", "一\n二"},
        {"list items without end tags", "<ul><li>甲<li>乙</ul>", "\u2022 甲\n\u2022 乙"},
        {"an item ends at the next past a division", "<ol><li><div>甲<li>乙</ol>", "1. 甲\n2. 乙"},
        {"terms and definitions", "<dl><dt>词<dd>释义<dt>词二</dl>", "词\n释义\n词二"},
        {"table rows and cells", "<table><tr><td>格<td>格<tr><td>行二</table>后", "格 格\n行二\n后"},
        {"a paragraph in a cell ends with it", "<table><tr><td><p>甲</td><td>乙</table>", "甲\n乙"},
        {"cells outside a table mean nothing", "<td>甲<td>乙", "甲乙"},
        {"links without end tags", "<a href=\"#\">一<a href=\"#\">二", "一二"},
        {"a heading ended by another level's end tag", "<h1>标题</h2>正文", "标题\n正文"},
        {"an end tag of a paragraph never opened", "一</p>二", "一\n二"},
        {"tags inside comments", "<!-- <div><div> -->文字<!-->甲<!--->乙<!-- x --!>丙", "文字甲乙丙"},
        {"tags inside a script", "<script>s += \"<div></script\";</script >文字", "文字"},
        {"a '>' inside an attribute value", "<div title=\"a>b\"><div title='<c>'>x</div></div>", "x"},
        {"a '<' that starts no tag", "1 < 2 <3 <>", "1 < 2 <3 <>"},
        {"references", "&lt;p&gt; &amp; &#20013;&#x6587;&#0; &copy &unknown; &#x110000;",
         "<p> & 中文\uFFFD \u00A9 &unknown; \uFFFD"},
        {"titles, styles and templates hide their text",
         "<title>标题</title><style>p{}</style><template><p>隐<template>藏</template>起</template>正文", "正文"},
        {"a text area and an example show theirs as written", "<textarea>&lt;x&gt;</textarea><xmp><b>&lt;</xmp>",
         "<x><b>&lt;"},
        {"plain text to the end", "<plaintext><p>原样</p>", "<p>原样</p>"},
        {"a drawing's text and its character data", "<svg><path d=\"M0 0\"/><text>图</text><![CDATA[甲]]></svg>"
                                                     "<![CDATA[乙]]>丙", "图甲丙"},
        {"a block ends a drawing", "<svg><g><p>段</p>后", "段\n后"},
        {"bytes that are no UTF-8", "a\xff" "b", "a\uFFFDb"},
        {"a NUL byte", std::string("a\0b", 3), "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::htmlToText(c.html), c.text);
        EXPECT_EQ(checkPageReading(c.html).broken, "");
    }
}

// Pages that ended the process or parsed for minutes when the parser built
// their tree read their words at once.
TEST(HtmlText, HostilePagesReadTheirWords)
{
    for (const NestedPage& page : hostilePages()) {
        SCOPED_TRACE(page.name);
        const std::string text = ui::htmlToText(page.html);
        EXPECT_TRUE(text.ends_with(kDeepestWords)) << text.substr(text.size() - std::min<size_t>(text.size(), 40));
    }
}

// However the markup nests, reading a page keeps its rules: a bounded
// stack, steps linear in its length, memory linear in its length, and its
// text once and in order. Twice the page costs twice the steps.
TEST(HtmlText, AnyPageReadsInStepsLinearInItsLengthWithinTheNestingBound)
{
    std::vector<NestedPage> pages = hostilePages(200'000);
    // The nested pages of a few hundred kilobytes; the others read at the cap elsewhere.
    for (NestedPage& page : nestedPages()) {
        if (page.html.size() < 1'000'000)
            pages.push_back(std::move(page));
    }
    pages.push_back({"closed nested div", repeated("<div>", 20000) + kDeepestWords + repeated("</div>", 20000)});
    pages.push_back({"nested tables", repeated("<table><tr><td>", 5000) + kDeepestWords});
    pages.push_back({"nested bold", repeated("<b>", 20000) + kDeepestWords});
    pages.push_back({"unended comments", repeated("<!-- a --!> <!--", 20000) + kDeepestWords});
    pages.push_back({"an item search past many divisions", "<section>" + repeated("<div>", 126) + repeated("<li>", 20000)});
    for (const NestedPage& page : pages) {
        SCOPED_TRACE(page.name);
        const PageReadingFigures once = checkPageReading(page.html);
        EXPECT_EQ(once.broken, "");
        EXPECT_LE(once.deepestNesting, ui::kMaximumHtmlNesting);
        const PageReadingFigures twice = checkPageReading(page.html + page.html);
        EXPECT_EQ(twice.broken, "");
        EXPECT_LE(twice.steps, 2 * once.steps + kStepsForAnyPage);
    }
    EXPECT_EQ(ui::htmlToText(repeated("<div>", 20000) + "最深处" + repeated("</div>", 20000) + "其后"), "最深处\n其后");
}

// Read a piece at a time, as before, or whole, a long page gives each copy of
// a part the blocks that part gives alone.
TEST(HtmlText, ALongPageReadsAsItsPartsDo)
{
    const std::string part = "<h2>条款</h2><p>请<b>妥善</b>保管<br>账号</p><ol><li>一</li><li>二<ul><li>甲</li></ul></li></ol>"
                             "<div>松散 <span>文字</span></div><table><tr><td>格</td><td><p>段</p></td></tr></table>"
                             "<img src=\"a.png\">尾字<p>末段";
    const std::vector<ui::HtmlBlock> partBlocks = ui::htmlBlocks(part + "</p>");
    ASSERT_EQ(partBlocks.size(), 11u);
    const size_t copies = 3000;
    std::vector<ui::HtmlBlock> expected;
    for (size_t copy = 0; copy < copies; ++copy)
        expected.insert(expected.end(), partBlocks.begin(), partBlocks.end());
    EXPECT_EQ(ui::htmlBlocks(repeated(part + "</p>", copies)), expected);
}

// A reading told to stop ends within a few thousand steps and says so, a
// reading not told to reads to the end.
TEST(HtmlText, AReadingStopsWhenAsked)
{
    const std::string page = filledTo("<div><td>", 1'000'000);
    size_t blocks = 0;
    const auto count = [&blocks](ui::HtmlBlock&&) { ++blocks; };
    const ui::HtmlReading whole = ui::readHtmlBlocks(page, count, [] { return false; });
    EXPECT_FALSE(whole.stopped);
    int asked = 0;
    const ui::HtmlReading stopped = ui::readHtmlBlocks(page, count, [&asked] { return ++asked == 2; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_LT(stopped.steps * 20, whole.steps);
}

// Pages of thousands of nested tags, and the hostile ones, read in little
// memory: what a page's reading holds grows with its text, never with its
// nesting or the square of its length.
TEST(HtmlText, DeepAndHostilePagesReadInLittleMemory)
{
    std::vector<NestedPage> pages = nestedPages();
    for (NestedPage& page : hostilePages())
        pages.push_back(std::move(page));
    std::string reopened;
    for (int index = 0; index < 5000; ++index)
        reopened += "<p><b id=\"" + std::to_string(index) + "\">粗</p>";
    pages.push_back({"bold opened again after each paragraph", reopened + kDeepestWords});
    for (const NestedPage& page : pages) {
        SCOPED_TRACE(page.name);
        const processFigures::PeakGrowth memory;
        const std::string text = ui::htmlToText(page.html);
        EXPECT_NE(text.find(kDeepestWords), std::string::npos);
        if (kJudgesPeakMemory) {
            EXPECT_LT(memory.megabytes(), 64);
        }
    }
}
