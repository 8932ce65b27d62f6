/*
 * Builds a WebPage from blocks as they arrive. Text blocks go into one shared text, with a newline
 * between blocks and a list marker plus a space before the text. They are cut into pieces that
 * record offsets, counts for guessing height and list details. Picture addresses go into a
 * separate string. Offsets are 32-bit, so a block that would push either string past that range is
 * dropped.
 */
#include "UI/WebPage.h"

#include <algorithm>
#include <limits>

namespace ui {

namespace {

constexpr size_t kMostOffset = std::numeric_limits<uint32_t>::max();

// Where the piece of `text` starting at `start` ends: at most
// kMostPieceBytes on, just after a line break or a space in its last
// quarter when there is one, and never inside a character.
size_t pieceEnd(std::string_view text, size_t start)
{
    constexpr size_t most = WebPage::kMostPieceBytes;
    if (text.size() - start <= most)
        return text.size();
    // Prefers to cut just after a newline or space, looking back from the limit only through its
    // last quarter: with a limit of 4000, cut points start+4000 down to start+3001.
    for (size_t at = start + most; at > start + most * 3 / 4; --at) {
        if (text[at - 1] == '\n' || text[at - 1] == ' ')
            return at;
    }
    size_t end = start + most;
    // Otherwise it cuts before a UTF-8 character's first byte, or at the limit when none is found.
    while (end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end > start ? end : start + most;
}

uint16_t saturated(size_t count)
{
    return static_cast<uint16_t>(std::min<size_t>(count, std::numeric_limits<uint16_t>::max()));
}

uint8_t saturatedByte(int count)
{
    return static_cast<uint8_t>(std::clamp(count, 0, 255));
}

} // namespace

void WebPage::add(HtmlBlock&& block)
{
    if (block.kind != HtmlBlockKind::Image) {
        addText(block);
        return;
    }
    // Past 4 GiB no offset fits; no page under the web view's cap comes near.
    if (m_addresses.size() + block.source.size() > kMostOffset)
        return;
    WebPagePiece piece;
    piece.kind = HtmlBlockKind::Image;
    piece.depth = saturatedByte(block.depth);
    piece.start = static_cast<uint32_t>(m_addresses.size());
    piece.length = static_cast<uint32_t>(block.source.size());
    m_addresses += block.source;
    m_pieces.push_back(piece);
}

void WebPage::addText(const HtmlBlock& block)
{
    // The 2 covers the newline before the block and the space after a marker.
    if (m_text.size() + block.marker.size() + block.text.size() + 2 > kMostOffset)
        return;
    if (!m_text.empty())
        m_text += '\n';
    // markerLength is a uint8_t, so a longer marker is cut to 255 bytes.
    const size_t markerLength = std::min<size_t>(block.marker.size(), std::numeric_limits<uint8_t>::max());
    if (markerLength > 0) {
        m_text.append(block.marker, 0, markerLength);
        m_text += ' ';
    }
    // The block's text starts right after the marker and its space, which markerOf() relies on to
    // find the marker at start − length − 1.
    const size_t textStart = m_text.size();
    m_text += block.text;
    const std::string_view text = block.text;
    for (size_t start = 0; start < text.size();) {
        const size_t end = pieceEnd(text, start);
        WebPagePiece piece;
        piece.start = static_cast<uint32_t>(textStart + start);
        piece.length = static_cast<uint32_t>(end - start);
        piece.kind = block.kind;
        piece.level = saturatedByte(block.level);
        piece.depth = saturatedByte(block.depth);
        piece.markerLength = start == 0 ? static_cast<uint8_t>(markerLength) : 0;
        piece.continues = start > 0;
        size_t halfEms = 0;
        size_t lineBreaks = 0;
        // An ASCII byte counts 1 half-em, a UTF-8 lead byte 2 and a continuation byte 0: "ab中"
        // gives 1 + 1 + 2 = 4. Newlines count only as line breaks.
        for (size_t at = start; at < end; ++at) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte == '\n')
                ++lineBreaks;
            else if (byte < 0x80)
                halfEms += 1;
            else if ((byte & 0xC0) != 0x80)
                halfEms += 2;
        }
        piece.halfEms = saturated(halfEms);
        piece.lineBreaks = saturated(lineBreaks);
        m_pieces.push_back(piece);
        start = end;
    }
}

void WebPage::finish()
{
    m_text.shrink_to_fit();
    m_addresses.shrink_to_fit();
    m_pieces.shrink_to_fit();
}

std::string_view WebPage::textOf(const WebPagePiece& piece) const
{
    const std::string& held = piece.kind == HtmlBlockKind::Image ? m_addresses : m_text;
    return std::string_view(held).substr(piece.start, piece.length);
}

std::string_view WebPage::markerOf(const WebPagePiece& piece) const
{
    if (piece.markerLength == 0)
        return {};
    return std::string_view(m_text).substr(piece.start - piece.markerLength - 1, piece.markerLength);
}

size_t WebPage::heldBytes() const
{
    return m_text.capacity() + m_addresses.capacity() + m_pieces.capacity() * sizeof(WebPagePiece);
}

HtmlReading readWebPage(std::string html, WebPage& page, const std::function<bool()>& stop)
{
    HtmlReading reading = readHtmlBlocks(std::move(html), [&page](HtmlBlock&& block) { page.add(std::move(block)); }, stop);
    page.finish();
    return reading;
}

} // namespace ui
