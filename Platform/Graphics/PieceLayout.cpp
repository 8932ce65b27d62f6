#include "Graphics/PieceLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gfx {

namespace {

constexpr size_t kMinimumLineBytes = 8;
// Lines asked of one piece: few, as each costs the rest of its piece again.
constexpr size_t kLinesPerPiece = 4;

} // namespace

PieceLayout::PieceLayout(const std::string& text, const TextStyle& style, const std::vector<ByteSpan>& colorSpans,
                         double maxWidth, double maxHeight)
    : m_text(text)
    , m_style(style)
    , m_colorSpans(colorSpans)
    , m_maxWidth(maxWidth)
    , m_maxHeight(maxHeight)
    , m_widthLimited(std::isfinite(maxWidth) && maxWidth > 0)
    , m_em(std::max(1.0, std::isfinite(style.font.size) ? std::min(style.font.size, 10000.0) : 1.0))
    , m_lineLimit(style.numberOfLines > 0 ? static_cast<size_t>(style.numberOfLines) : SIZE_MAX)
    // Text of any script takes at most about four bytes per em of width.
    , m_bytesPerLine(m_widthLimited ? std::max<size_t>(kMinimumLineBytes, static_cast<size_t>(maxWidth / m_em * 4))
                                    : text.size())
{
}

bool PieceLayout::run(std::vector<GObjectPtr<PangoLayout>>& pieces, size_t& shapedBytes)
{
    size_t start = 0;
    while (true) {
        size_t end = pieceEnd(start);
        GObjectPtr<PangoLayout> piece = newLayout(std::string_view(m_text).substr(start, end - start), m_style,
                                                  m_widthLimited ? m_maxWidth : -1, startsParagraph(m_text, start));
        applyColorSpans(piece.get(), m_colorSpans, start, end - start);
        shapedBytes += end - start;
        std::vector<LineExtent> lines = lineExtents(piece.get());
        bool last = end == m_text.size();
        if (!last && lines.size() < 2) {
            // One line that may go on past the piece: try a longer piece.
            m_bytesPerLine *= 2;
            continue;
        }
        size_t usable = last ? lines.size() : lines.size() - 1;
        bool full = false;
        size_t taken = 0;
        for (; taken < usable; ++taken) {
            if (!fits(lines[taken])) {
                full = true;
                break;
            }
            place(lines[taken], start);
        }
        if (taken > 0)
            pieces.push_back(std::move(piece));
        if (full)
            return true;
        if (last)
            return false;
        size_t next = start + static_cast<size_t>(lines[usable].line->start_index);
        size_t perLine = (next - start) / usable;
        m_bytesPerLine = std::max(kMinimumLineBytes, perLine + perLine / 4 + 1);
        start = next;
    }
}

// The end of a piece from `start` holding about the lines still wanted, on a
// character boundary.
size_t PieceLayout::pieceEnd(size_t start) const
{
    size_t linesWanted = std::min(m_lineLimit - m_lines.size(), kLinesPerPiece);
    if (std::isfinite(m_maxHeight)) {
        // No line is less than an em high.
        double room = std::max(0.0, m_maxHeight - m_bottom) / m_em;
        linesWanted = std::min(linesWanted, static_cast<size_t>(std::min(room, 1e6)) + 1);
    }
    size_t wanted = (linesWanted + 1) * m_bytesPerLine;
    size_t end = m_text.size();
    if (wanted < m_text.size() - start) {
        end = start + wanted;
        while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
            ++end;
    }
    // Pango indents every paragraph of a piece but the piece's own first line
    // may go on a paragraph begun earlier: with an indent a piece ends with its
    // first paragraph, so each piece starts a paragraph or goes on one alone.
    if (m_style.paragraph.firstLineHeadIndent > 0) {
        size_t separator = m_text.find_first_of("\r\n", start);
        if (separator < end) {
            bool crlf = m_text[separator] == '\r' && separator + 1 < m_text.size() && m_text[separator + 1] == '\n';
            end = separator + (crlf ? 2 : 1);
        }
    }
    return end;
}

// Whether the box shows this line as well: the first line always.
bool PieceLayout::fits(const LineExtent& line) const
{
    if (m_lines.empty())
        return true;
    if (m_lines.size() >= m_lineLimit)
        return false;
    double height = points(placedLine(line, 0, m_style.paragraph).logical.height);
    return !std::isfinite(m_maxHeight) || m_bottom + height <= m_maxHeight + 1e-4;
}

void PieceLayout::place(const LineExtent& line, size_t pieceStart)
{
    Line placed{placedLine(line, pangoUnits(m_bottom), m_style.paragraph),
                pieceStart + static_cast<size_t>(line.line->start_index)};
    m_lines.push_back(placed);
    m_bottom += points(placed.extent.logical.height);
}

} // namespace gfx
