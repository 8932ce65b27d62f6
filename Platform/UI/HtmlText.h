#pragma once
#include <functional>
#include <string>
#include <vector>

// What a web view shows of an HTML page: its blocks of readable text
// (headings, paragraphs, list items) and its pictures (<img> with a "src"),
// in order, with runs of white space made one space and <br> a line break
// inside its block. Nothing of scripts, styles or the head. Broken markup is
// read as a browser would (gumbo); what nests deeper than any page reads
// (HtmlNesting.h) reads as part of the deepest element kept. Safe from any
// thread: the web view reads its pages on a background queue.
namespace ui {

enum class HtmlBlockKind { Heading, Paragraph, ListItem, Image };

struct HtmlBlock {
    HtmlBlockKind kind = HtmlBlockKind::Paragraph;
    // A heading's level, 1 (<h1>) to 6; 0 for other blocks.
    int level = 0;
    // A list item's bullet ("•") or number ("3."), on the item's first block
    // only; its nesting, 1 for an item of a top-level list (0 outside lists).
    std::string marker;
    int depth = 0;
    // The text of a heading, paragraph or list item; empty for a picture.
    std::string text;
    // A picture's address as the page writes it ("src"), which may be relative.
    std::string source;

    friend bool operator==(const HtmlBlock&, const HtmlBlock&) = default;
};

std::vector<HtmlBlock> htmlBlocks(const std::string& html);
// Hands the page's blocks to `take` one by one, in order. A long page is
// parsed a piece at a time, cut between its top-level blocks
// (HtmlNesting.h), so that the parser's tree of a page of very many tags
// stays small; the blocks are those of the whole.
void forEachHtmlBlock(const std::string& html, const std::function<void(HtmlBlock&&)>& take);

// The page as plain text: one line per block of text, a list item's marker
// before its text; pictures leave no line.
std::string htmlToText(const std::string& html);
std::string blocksToText(const std::vector<HtmlBlock>& blocks);
// Adds the line of one block to such a text.
void appendBlockText(std::string& text, const HtmlBlock& block);

} // namespace ui
