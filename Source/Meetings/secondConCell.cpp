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
    ui::View& content = *contentView();
    cancleMeeting = meetingCellParts::actionButton(content, "取消会议");
    layout(*cancleMeeting).topSpaceToView(content, 16).rightSpaceToView(content, 20).widthIs(64).heightIs(24);
    setupAutoHeight(*mapImage, 10);
}

std::vector<std::pair<CustomButton*, ProjectSideCardCell::RowAction>> secondConCell::rowActions() const
{
    return {{cancleMeeting.get(), RowAction::Cancel}};
}
