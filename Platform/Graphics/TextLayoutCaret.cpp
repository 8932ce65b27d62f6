/*
 * Places a caret from the laid-out lines: it finds the line that holds a byte index, then asks
 * pango for that byte's x within the line.
 */
#include "Graphics/TextLayout.h"

#include <algorithm>
#include "Graphics/PangoLines.h"
#include "Graphics/PangoText.h"

namespace gfx {

Rect TextLayout::caretRect(size_t index) const
{
    if (!m_laidOut || m_laidOut->lines.empty())
        return {};
    const std::vector<PlacedLine>& lines = m_laidOut->lines;
    // The last line that starts at or before the index holds it.
    auto holder = std::find_if(lines.begin() + 1, lines.end(), [index](const PlacedLine& line) { return line.start > index; });
    // The search starts at the second line, so an index before the second line's start falls to
    // the first line and holder - 1 is always valid.
    const PlacedLine& line = *(holder - 1);
    const int lineStart = line.line->start_index;
    const size_t intoLine = std::min(index - line.start, static_cast<size_t>(line.line->length));
    int x = 0;
    pango_layout_line_index_to_x(line.line, lineStart + static_cast<int>(intoLine), FALSE, &x);
    return {line.x + points(x), line.top, 0, line.bottom - line.top};
}

} // namespace gfx
