#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "UI/HtmlNesting.h"
#include "UI/HtmlText.h"
#include "platform/NestedPages.h"
#include "support/ProcessFigures.h"
#include "support/RepeatedText.h"

// Pages whose elements end without their end tags, or whose tags sit where
// they are not tags, nest no deeper than they look: the flattening leaves
// them as they are, however long they run.
TEST(HtmlNesting, OrdinaryPagesParseAsTheyAre)
{
    struct Case { const char* name; std::string html; };
    const Case cases[] = {
        {"paragraphs without end tags", repeated("<p>段落", 1000)},
        {"list items without end tags", "<ul>" + repeated("<li>条目", 1000) + "</ul>"},
        {"terms and definitions", "<dl>" + repeated("<dt>词<dd>释义", 500) + "</dl>"},
        {"table rows and cells", "<table>" + repeated("<tr><td>格<td>格", 500) + "</table>"},
        {"options", "<select>" + repeated("<option>甲", 1000) + "</select>"},
        {"headings without end tags", repeated("<h2>标题<p>正文", 500)},
        {"links without end tags", repeated("<a href=\"#\">链接", 1000)},
        {"closed inline tags", repeated("<b>粗</b><span>字</span>", 1000)},
        {"line breaks and pictures", repeated("行<br><img src=\"a.png\"><hr>", 1000)},
        {"self-closed drawing parts", "<svg>" + repeated("<path d=\"M0 0\"/>", 1000) + "</svg>"},
        {"tags inside comments", repeated("<!-- <div><div> -->", 1000)},
        {"tags inside a script", "<script>" + repeated("s += \"<div><ul>\";", 1000) + "</script>"},
        {"a '>' inside an attribute value", repeated("<div title=\"a>b\"><div title='<c>'>x</div></div>", 1000)},
        {"nesting within the bound", repeated("<div>", 100) + "深" + repeated("</div>", 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ui::flattenDeepNesting(c.html).has_value());
    }
}

// A start tag past the bound is left out with its end tag; its text stays,
// in the deepest element kept.
TEST(HtmlNesting, TagsPastTheBoundAreLeftOutWithTheirEndTags)
{
    struct Case { const char* name; std::string html; size_t depth; std::string flattened; };
    const Case cases[] = {
        {"nested blocks", "<div><div><div><div>深</div></div></div></div>尾", 3, "<div><div><div>深</div></div></div>尾"},
        {"inline tags", "<b><i><u><s>x</s>y</u>z</i>w</b>", 2, "<b><i>xyz</i>w</b>"},
        {"unclosed nested lists", repeated("<ul><li>项", 3), 4, "<ul><li>项<ul><li>项<li>项"},
        {"bold left open over paragraphs", repeated("<p><b>粗</p>", 3), 2, "<p><b>粗</p><p><b>粗</p><p>粗</p>"},
        {"a script's text is no tags", "<div><div><script>\"<div>\"</script><p>x", 2, "<div><div><script>\"<div>\"</script>x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::flattenDeepNesting(c.html, c.depth).value_or("(as it is)"), c.flattened);
    }
}

// A page is cut for parsing only just after a block that leaves nothing open
// and no formatting unended, the cuts at least the piece's size apart and
// counted in the flattened markup when tags were left out.
TEST(HtmlNesting, APageIsCutOnlyBetweenItsTopLevelBlocks)
{
    struct Case { const char* name; std::string html; size_t pieceBytes; size_t depth; std::vector<size_t> cuts; };
    const Case cases[] = {
        {"paragraphs", "<p>a</p><p>b</p>", 1, 128, {8, 16}},
        {"a list and a division", "<ul><li>a</li></ul><div>x</div>", 1, 128, {19, 31}},
        {"a paragraph inside bold", "<b><p>a</p></b><p>c</p>", 1, 128, {23}},
        {"bold left open", "<p><b>a</p><p>b</p>", 1, 128, {}},
        {"a table", "<table><tr><td><p>a</p></td></tr></table>", 1, 128, {41}},
        {"end tags in a script", "<script>\"</p>\"</script><p>a</p>", 1, 128, {31}},
        {"pieces of a size", repeated("<p>a</p>", 5), 16, 128, {16, 32}},
        {"tags left out", "<div><div>a</div></div><p>b</p>", 1, 1, {12, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::boundNestingAndFindCuts(c.html, c.pieceBytes, c.depth).cuts, c.cuts);
    }
}

// A long page read a piece at a time gives the blocks it would whole: here
// each copy of a part reads as that part alone does.
TEST(HtmlText, ALongPageReadsInPiecesAsItWouldWhole)
{
    const std::string part = "<h2>条款</h2><p>请<b>妥善</b>保管<br>账号</p><ol><li>一</li><li>二<ul><li>甲</li></ul></li></ol>"
                             "<div>松散 <span>文字</span></div><table><tr><td>格</td><td><p>段</p></td></tr></table>"
                             "<img src=\"a.png\">尾字<p>末段";
    const std::vector<ui::HtmlBlock> partBlocks = ui::htmlBlocks(part + "</p>");
    ASSERT_EQ(partBlocks.size(), 11u);
    const size_t copies = 3000;
    const std::string page = repeated(part + "</p>", copies);
    ASSERT_GT(ui::boundNestingAndFindCuts(page, 128 * 1024).cuts.size(), 1u);
    std::vector<ui::HtmlBlock> expected;
    for (size_t copy = 0; copy < copies; ++copy)
        expected.insert(expected.end(), partBlocks.begin(), partBlocks.end());
    EXPECT_EQ(ui::htmlBlocks(page), expected);
}

// Pages of thousands of nested tags read as their words, at once and in
// little memory, instead of ending the process.
TEST(HtmlText, DeeplyNestedPagesReadTheirInnermostText)
{
    std::vector<NestedPage> pages = nestedPages();
    pages.push_back({"closed nested div", repeated("<div>", 20000) + kDeepestWords + repeated("</div>", 20000)});
    pages.push_back({"nested tables", repeated("<table><tr><td>", 5000) + kDeepestWords});
    pages.push_back({"nested bold", repeated("<b>", 20000) + kDeepestWords});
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
    EXPECT_EQ(ui::htmlToText(repeated("<div>", 20000) + "最深处" + repeated("</div>", 20000) + "其后"), "最深处\n其后");
}
