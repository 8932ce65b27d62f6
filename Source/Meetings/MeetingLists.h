#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Core/ListTable.h"
#include "Meetings/meetingLIstMd.h"

// What every meeting list of both roles shares, on the list scaffold: the
// filter's pages ("data"."meetings", a "totalCount" below 1 empties the list,
// the footer that springs back), the grey table without separators or scroll
// indicator, "暂无会议" under "会议日程－无" while empty (the list keeps its
// own copy of `filter` to ask for pages), and, where
// `deleteCancelled` is given, cancelled meetings swiped away under "删除会议".
std::shared_ptr<ListTable<meetingLIstMd>> makeMeetingList(
    ui::ViewController& screen, ui::View& parent, MeetingListFilter filter, const gfx::Rect& frame,
    ListCells<meetingLIstMd> cells, std::function<void(const std::shared_ptr<meetingLIstMd>&)> deleteCancelled = {});

// Readies in the background what a meetings tab shows when it first shows:
// the pictures decoded (its customer-service button, the empty list's
// picture, the cards' icons and stamps) and the glyphs of its fixed texts
// drawn (its title, its switch bar's `switchTitles`, the empty list's words).
// Each meetings tab asks for it when it is made, with the tab bar, so that its
// first showing finds them ready; the cards' own texts are readied as their
// page is read (meetingCells).
void prepareMeetingTab(std::vector<std::string> switchTitles);

// Cells of class Cell under its own reuse identifier; each shows its meeting
// on a clear background and is then handed to `wire` for the list's handlers.
// The glyphs of what the first cards show are drawn as a page is read.
template <typename Cell, typename Wire>
ListCells<meetingLIstMd> meetingCells(Wire wire)
{
    auto cells = ListCells<meetingLIstMd>::of<Cell>(
        [wire = std::move(wire)](Cell& cell, const std::shared_ptr<meetingLIstMd>& meeting, long) {
            cell.setMd(meeting);
            cell.setBackgroundColor(gfx::Color::clear());
            wire(cell);
        });
    cells.shownTexts = &Cell::shownTexts;
    return cells;
}
