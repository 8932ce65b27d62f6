#pragma once
#include <functional>
#include <memory>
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

// Decodes in the background the pictures a meetings tab shows when it first
// shows (its customer-service button, the empty list's picture, the cards'
// icons and stamps). Each meetings tab asks for it when it is made, with the
// tab bar, so that its first showing finds them ready.
void prepareMeetingTabPictures();

// Cells of class Cell under its own reuse identifier; each shows its meeting
// on a clear background and is then handed to `wire` for the list's handlers.
template <typename Cell, typename Wire>
ListCells<meetingLIstMd> meetingCells(Wire wire)
{
    return ListCells<meetingLIstMd>::of<Cell>(
        [wire = std::move(wire)](Cell& cell, const std::shared_ptr<meetingLIstMd>& meeting, long) {
            cell.setMd(meeting);
            cell.setBackgroundColor(gfx::Color::clear());
            wire(cell);
        });
}
