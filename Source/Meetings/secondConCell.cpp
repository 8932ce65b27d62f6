/*
 * The project side's card for a confirmed meeting, with a single cancel button 16 points below the
 * content's top; rowActions pairs that button with the Cancel action.
 */
#include "Meetings/secondConCell.h"

#include "Core/CustomButton.h"
#include "Meetings/MeetingCellParts.h"
#include "UI/ImageView.h"

std::shared_ptr<secondConCell> secondConCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<secondConCell>(new secondConCell(style, reuseIdentifier));
}

secondConCell::secondConCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ProjectSideCardCell(style, reuseIdentifier, false)
{
    cancleMeeting = meetingCellParts::addActionButton(*this, meetingCellParts::kCancelTitle);
    layout(*cancleMeeting).topSpaceToView(*contentView(), 16);
    // The row's height ends 10 points below mapImage, so the cancel button above it does not
    // lengthen the row.
    setupAutoHeight(*mapImage, 10);
}

std::vector<std::pair<CustomButton*, ProjectSideCardCell::RowAction>> secondConCell::rowActions() const
{
    return {{cancleMeeting.get(), RowAction::Cancel}};
}
