/*
 * Packs block lines into pieces of at most kGatheredPieceBytes. add() appends each line to the
 * open piece, closing it first when the line and its blank-line separator would not fit, and cuts
 * longer lines across pieces; finish() closes the last.
 */
#include "UI/WebGatheredText.h"

#include <algorithm>

namespace ui {

namespace {

// Where to cut `text` at most `limit` bytes from `start` without splitting a character.
size_t cutBefore(const std::string& text, size_t start, size_t limit)
{
    size_t end = std::min(text.size(), start + limit);
    if (end == text.size())
        return end;
    // Steps back over UTF-8 continuation bytes so the cut falls before a character's first byte;
    // failing that, it cuts at the limit.
    while (end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end > start ? end : std::min(text.size(), start + limit);
}

} // namespace

void TextGatherer::add(const HtmlBlock& block)
{
    if (block.kind == HtmlBlockKind::Image)
        return;
    const std::string line = block.marker.empty() ? block.text : block.marker + " " + block.text;
    if (!m_piece.empty() && m_piece.size() + 2 + line.size() > kGatheredPieceBytes)
        endPiece();
    for (size_t start = 0; start < line.size();) {
        const size_t end = cutBefore(line, start, kGatheredPieceBytes);
        if (!m_piece.empty())
            m_piece += "\n\n";
        m_piece.append(line, start, end - start);
        start = end;
        if (start < line.size())
            endPiece();
    }
}

std::vector<std::string> TextGatherer::finish()
{
    endPiece();
    return std::move(m_pieces);
}

void TextGatherer::endPiece()
{
    if (!m_piece.empty())
        m_pieces.push_back(std::move(m_piece));
    // A moved-from string is left unspecified, so it is emptied explicitly.
    m_piece.clear();
}

} // namespace ui
