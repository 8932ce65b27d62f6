#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a web view shows of an HTML page: its blocks of readable text
// (headings, paragraphs, list items) and its pictures (<img> with a "src"),
// in order, with runs of white space made one space and <br> a line break
// inside its block. Nothing of scripts, styles or the head.
//
// A page is read in one pass (HtmlTokenizer.h) that keeps only the elements
// open around the text it reads, as many as kMaximumHtmlNesting: no tree of
// the page is built, nothing is read twice, and no page, whatever its markup,
// takes more than time linear in its length or more memory than its text.
// Broken markup reads as a browser reads it where that keeps the page's
// text in order (an element ending without its end tag, a new list item
// ending the one before); a block past the bound reads as part of the
// deepest one kept. Safe from any thread.
namespace ui {

enum class HtmlBlockKind : uint8_t { Heading, Paragraph, ListItem, Image };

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

// How deep the elements a page's reading keeps open may nest.
constexpr size_t kMaximumHtmlNesting = 128;

// What reading a page cost: its steps (each byte looked at, each token, each
// element opened or closed, each byte of text gathered) and the most
// elements it held open at once.
struct HtmlReading {
    uint64_t steps = 0;
    size_t deepestNesting = 0;
    // Whether `stop` ended the reading before the page's end.
    bool stopped = false;
};

// Hands the blocks of `html` to `take` one by one, in order. Bytes that are
// no UTF-8 read as U+FFFD. `stop`, when set, is asked every few thousand
// steps and ends the reading when it answers true.
HtmlReading readHtmlBlocks(std::string html, const std::function<void(HtmlBlock&&)>& take,
                           const std::function<bool()>& stop = {});
std::vector<HtmlBlock> htmlBlocks(const std::string& html);

// The page as plain text: one line per block of text, a list item's marker
// before its text; pictures leave no line.
std::string htmlToText(const std::string& html);
std::string blocksToText(const std::vector<HtmlBlock>& blocks);

} // namespace ui
