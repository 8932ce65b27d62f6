/*
 * Runs one page through both readers, the block reading with its counters and the web page build,
 * gathers the figures, then checks the rules of PageReadingChecks.h and records one broken rule in
 * `broken`. White space is stripped from both sides before the blocks' text is compared with the
 * tokenizer's, so only the words and their order count. The piece check runs only when nothing
 * else was found broken, because it walks pieces and blocks side by side and assumes they line up.
 */
#include "support/PageReadingChecks.h"

#include <vector>
#include "Foundation/Utf8Repair.h"
#include "UI/HtmlText.h"
#include "UI/HtmlTokenizer.h"
#include "UI/WebPage.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

void appendWithoutSpace(std::string& out, std::string_view text)
{
    for (const char c : text) {
        if (!isSpace(c))
            out += c;
    }
}

// The page's text as its tokens give it, without white space.
std::string tokenText(std::string html)
{
    // The page is repaired before it is tokenized, so the tokenizer's text is UTF-8 like the block
    // text it is compared with.
    fnd::repairUtf8(html);
    std::string text;
    ui::html::Tokenizer tokenizer(html);
    for (ui::html::Token token; tokenizer.next(token);) {
        if (token.kind == ui::html::Token::Kind::Text)
            appendWithoutSpace(text, token.text);
    }
    return text;
}

bool isUtf8(std::string text)
{
    // repairUtf8 reports whether it changed anything, so it works on a copy, and a false return
    // means the text was already UTF-8.
    return !fnd::repairUtf8(text);
}

// The first broken rule of how `page` holds `blocks`.
std::string brokenPieceRule(const std::vector<ui::HtmlBlock>& blocks, const ui::WebPage& page)
{
    // The page's whole text must equal blocksToText of the same blocks before pieces are matched
    // to blocks one by one.
    if (page.text() != ui::blocksToText(blocks))
        return "the web page's text is htmlToText()'s";
    // The index runs across all blocks: each block takes its first piece plus every following
    // piece marked `continues`, so pieces must come in block order.
    size_t index = 0;
    for (const ui::HtmlBlock& block : blocks) {
        std::string whole;
        // Example: a block split into three pieces appears as pieces with continues false, true,
        // true; the loop takes all three and stops at the next piece whose continues is false, or
        // at the page's end.
        for (bool first = true; index < page.size() && (first || page[index].continues); first = false, ++index) {
            const ui::WebPagePiece& piece = page[index];
            if (piece.kind != block.kind || page.markerOf(piece) != (first ? block.marker : ""))
                return "a piece is of its block's kind, the first with its marker";
            // Image pieces hold the block's source address, not label text, so they are exempt
            // from the length and UTF-8 bounds.
            const bool shownByALabel = piece.kind != ui::HtmlBlockKind::Image;
            if (shownByALabel && (piece.length > ui::WebPage::kMostPieceBytes || !isUtf8(std::string(page.textOf(piece)))))
                return "a piece of text is whole characters, no longer than a label shows";
            whole += page.textOf(piece);
        }
        if (whole != (block.kind == ui::HtmlBlockKind::Image ? block.source : block.text))
            return "a block's pieces together are its text";
    }
    // Pieces left after the last block has taken its share belong to no block.
    return index == page.size() ? "" : "every piece belongs to a block";
}

} // namespace

PageReadingFigures checkPageReading(std::string_view html)
{
    PageReadingFigures figures;
    figures.bytes = html.size();
    std::vector<ui::HtmlBlock> blocks;
    // The reading hands each block to the callback; they are kept to compare with the tokenizer's
    // text and with the web page.
    const ui::HtmlReading reading =
        ui::readHtmlBlocks(std::string(html), [&blocks](ui::HtmlBlock&& block) { blocks.push_back(std::move(block)); });
    figures.steps = reading.steps;
    figures.deepestNesting = reading.deepestNesting;
    figures.blocks = blocks.size();
    ui::WebPage page;
    // The web page is read separately from the same markup, so its held bytes and pieces can be
    // checked against the blocks.
    ui::readWebPage(std::string(html), page);
    figures.heldBytes = page.heldBytes();

    std::string blockText;
    for (const ui::HtmlBlock& block : blocks) {
        appendWithoutSpace(blockText, block.text);
        // This message can be replaced by a later branch of the chain below, and while it is set
        // the piece check does not run.
        if (!isUtf8(block.text) || !isUtf8(block.marker) || !isUtf8(block.source))
            figures.broken = "a block's text, marker and address are UTF-8";
    }
    if (reading.stopped)
        figures.broken = "a reading nobody stopped reads to the end";
    else if (reading.deepestNesting > ui::kMaximumHtmlNesting)
        figures.broken = "the open elements nest no deeper than the bound";
    else if (reading.steps > kStepsPerByte * html.size() + kStepsForAnyPage)
        figures.broken = "the steps are linear in the page's length";
    else if (figures.heldBytes > kHeldBytesPerByte * html.size() + kHeldBytesForAnyPage)
        figures.broken = "the page made holds memory linear in the page's length";
    else if (blockText != tokenText(std::string(html)))
        figures.broken = "the blocks hold the page's text once, in order";
    else if (figures.broken.empty())
        figures.broken = brokenPieceRule(blocks, page);
    return figures;
}
