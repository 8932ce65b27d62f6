/*
 * Adds "确认会议" and "取消会议" to the shared project-side card and maps each button to its row action.
 * The constructor stacks the buttons 16 below the content's top and 10 apart, and ends the
 * automatic height 10 below `mapImage`.
 */
#include "Meetings/firstConCell.h"

#include "Core/CustomButton.h"
#include "Meetings/MeetingCellParts.h"
#include "UI/ImageView.h"

std::shared_ptr<firstConCell> firstConCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<firstConCell>(new firstConCell(style, reuseIdentifier));
}

firstConCell::firstConCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ProjectSideCardCell(style, reuseIdentifier, false)
{
    sureMeeting = meetingCellParts::addActionButton(*this, meetingCellParts::kConfirmTitle);
    layout(*sureMeeting).topSpaceToView(*contentView(), 16);
    jueMeetind = meetingCellParts::addActionButton(*this, meetingCellParts::kCancelTitle);
    layout(*jueMeetind).topSpaceToView(*sureMeeting, 10);
    setupAutoHeight(*mapImage, 10);
}

std::vector<std::pair<CustomButton*, ProjectSideCardCell::RowAction>> firstConCell::rowActions() const
{
    // The raw pointers do not own the buttons; the cell's shared members keep them alive while the
    // cell exists.
    return {{sureMeeting.get(), RowAction::Confirm}, {jueMeetind.get(), RowAction::Refuse}};
}
