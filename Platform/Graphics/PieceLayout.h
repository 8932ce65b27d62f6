#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "Graphics/PangoLines.h"

// Lines of a text laid out a few at a time: each piece handed to the shaper
// holds a few lines' worth of text, and shaping stops at the first line the
// box cannot show. Pango shapes what is left of a paragraph again for every
// line it breaks, so one layout of a long paragraph costs the square of its
// length; pieces keep the cost to what the box shows. A piece's last line
// may end where the piece was cut rather than where the text breaks, so it is
// laid out again at the start of the next piece: the lines come out as one
// layout of the whole text would break them.
namespace gfx {

class PieceLayout {
public:
    struct Line {
        LineExtent extent; // logical.y and baseline from the top of the box
        size_t start = 0;  // byte offset in the text
    };

    // `text` must be valid UTF-8 and, like `colorSpans` (byte ranges of it),
    // outlive the object; each piece gets the colours of its stretch.
    PieceLayout(const std::string& text, const TextStyle& style, const std::vector<ByteSpan>& colorSpans,
                double maxWidth, double maxHeight);

    // Lays lines out until the box is full or the text ends, moving the pieces
    // that own the shown lines into `pieces`. True when some text did not fit.
    bool run(std::vector<GObjectPtr<PangoLayout>>& pieces, size_t& shapedBytes);

    const std::vector<Line>& lines() const { return m_lines; }
    // About how many bytes a line of this text holds, from the lines so far.
    size_t bytesPerLine() const { return m_bytesPerLine; }

private:
    size_t pieceEnd(size_t start) const;
    bool fits(const LineExtent& line) const;
    void place(const LineExtent& line, size_t pieceStart);

    const std::string& m_text;
    const TextStyle& m_style;
    const std::vector<ByteSpan>& m_colorSpans;
    double m_maxWidth;
    double m_maxHeight;
    bool m_widthLimited;
    double m_em;
    size_t m_lineLimit;
    size_t m_bytesPerLine;
    std::vector<Line> m_lines;
    double m_bottom = 0;
};

} // namespace gfx
