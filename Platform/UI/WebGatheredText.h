#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "UI/HtmlText.h"

// The text of a long page's later blocks, gathered into pieces a label shows
// whole: each piece holds whole blocks, one line each (a list item's marker
// before its text, a blank line between blocks), up to kGatheredPieceBytes,
// and a block longer than that is cut between characters. Pictures leave no
// text. A web view shows a page of very many blocks as its first blocks and
// then these pieces, so that it makes a bounded number of views at a time.
namespace ui {

constexpr size_t kGatheredPieceBytes = 4000;

class TextGatherer {
public:
    void add(const HtmlBlock& block);
    // The pieces gathered, the last one ended.
    std::vector<std::string> finish();

private:
    void endPiece();

    std::vector<std::string> m_pieces;
    std::string m_piece;
};

} // namespace ui
