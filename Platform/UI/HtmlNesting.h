#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A bound on how deep a page's elements nest, applied to its markup before it
// is parsed. A browser's parser checks its whole stack of open elements for
// each tag, so a page of thousands of nested tags (a few hundred kilobytes)
// costs time and memory that grow with the square of its length; no page
// anyone reads nests deeper than a few dozen elements.
//
// One linear pass reads the tags as the parser would (comments, script and
// style text, quoted attribute values, void elements, the end tags a new
// paragraph, list item or cell implies) and keeps a model of the open
// elements. A start tag that would open an element past `maximumDepth` is left
// out, and so is the end tag that matches it: what is deeper reads as part of
// the deepest element kept. So is a bold, italic, link or other formatting
// tag once a few of them are left unended (the parser would open them all
// again around each later text). Text is never left out.
namespace ui {

constexpr size_t kMaximumHtmlNesting = 128;

// The markup with the tags past the bound left out; nullopt when none is
// (the page parses as it is).
std::optional<std::string> flattenDeepNesting(std::string_view html, size_t maximumDepth = kMaximumHtmlNesting);

// The markup bounded as above, and where it may be cut into pieces that parse
// one at a time into the blocks the whole would: just after the end tag of a
// block (a paragraph, division, list, heading, table and the like) that
// leaves nothing open and no formatting unended, each cut at least
// `pieceBytes` past the one before. Offsets are into the flattened markup
// when there is one.
struct BoundedMarkup {
    std::optional<std::string> flattened;
    std::vector<size_t> cuts;
};
BoundedMarkup boundNestingAndFindCuts(std::string_view html, size_t pieceBytes, size_t maximumDepth = kMaximumHtmlNesting);

} // namespace ui
