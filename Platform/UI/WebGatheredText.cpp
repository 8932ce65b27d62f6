#include "UI/WebGatheredText.h"

namespace ui {

namespace {

// Where to cut `text` at most `limit` bytes from `start` without splitting a character.
size_t cutBefore(const std::string& text, size_t start, size_t limit)
{
    size_t end = std::min(text.size(), start + limit);
    if (end == text.size())
        return end;
    while (end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end > start ? end : std::min(text.size(), start + limit);
}

} // namespace

std::vector<std::string> gatheredText(const std::vector<HtmlBlock>& blocks, size_t first)
{
    std::vector<std::string> pieces;
    std::string piece;
    const auto finishPiece = [&] {
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        piece.clear();
    };
    for (size_t index = first; index < blocks.size(); ++index) {
        const HtmlBlock& block = blocks[index];
        if (block.kind == HtmlBlockKind::Image)
            continue;
        const std::string line = block.marker.empty() ? block.text : block.marker + " " + block.text;
        if (!piece.empty() && piece.size() + 2 + line.size() > kGatheredPieceBytes)
            finishPiece();
        for (size_t start = 0; start < line.size();) {
            const size_t end = cutBefore(line, start, kGatheredPieceBytes);
            if (!piece.empty())
                piece += "\n\n";
            piece.append(line, start, end - start);
            start = end;
            if (start < line.size())
                finishPiece();
        }
    }
    finishPiece();
    return pieces;
}

} // namespace ui
