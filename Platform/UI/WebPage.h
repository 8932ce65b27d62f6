#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "UI/HtmlText.h"

// A page as a web view shows it: every block of the page in order, each a
// piece a label shows whole, or pieces of at most kMostPieceBytes when
// longer, and its pictures. Held compactly (one text for the whole page, a
// few bytes a piece) so that a page of hundreds of thousands of blocks costs
// little more than its text, and freed in one go. Made on a background
// queue, shown on the main thread.
namespace ui {

struct WebPagePiece {
    // Its text in WebPage::text(), or a picture's address in the page's addresses.
    uint32_t start = 0;
    uint32_t length = 0;
    // How wide its text sets in half its font's size (a Chinese character 2,
    // a Latin letter 1), at most 65535, and how many line breaks it holds:
    // enough to guess its height at any width before it is measured.
    uint16_t halfEms = 0;
    uint16_t lineBreaks = 0;
    HtmlBlockKind kind = HtmlBlockKind::Paragraph;
    uint8_t level = 0;
    // Its list nesting, at most 255.
    uint8_t depth = 0;
    // The length of a list item's marker, which stands in text() just before
    // the piece's text and a space; 0 for none.
    uint8_t markerLength = 0;
    // Whether it goes on with the text of the piece before (a long block cut).
    bool continues = false;
};

class WebPage {
public:
    // The most text a piece holds: a label lays out at most this much at once.
    static constexpr size_t kMostPieceBytes = 4000;

    // Adds the next block of the page.
    void add(HtmlBlock&& block);
    // Gives back what growing left unused; once the page is whole.
    void finish();

    // The page's text, one line per block (a list item's marker before its
    // text), as htmlToText() gives it.
    const std::string& text() const { return m_text; }
    size_t size() const { return m_pieces.size(); }
    const WebPagePiece& operator[](size_t index) const { return m_pieces[index]; }
    // A text piece's text, or a picture's address as the page writes it.
    std::string_view textOf(const WebPagePiece& piece) const;
    // A list item's marker ("•", "3."), on its first piece; empty otherwise.
    std::string_view markerOf(const WebPagePiece& piece) const;
    // The memory the page holds.
    size_t heldBytes() const;

private:
    void addText(const HtmlBlock& block);

    std::string m_text;
    std::string m_addresses;
    std::vector<WebPagePiece> m_pieces;
};

// Reads `html` into `page` (readHtmlBlocks, with its `stop`).
HtmlReading readWebPage(std::string html, WebPage& page, const std::function<bool()>& stop = {});

} // namespace ui
