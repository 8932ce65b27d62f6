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
    ui::View& content = *contentView();
    sureMeeting = meetingCellParts::actionButton(content, "确认会议");
    layout(*sureMeeting).topSpaceToView(content, 16).rightSpaceToView(content, 20).widthIs(64).heightIs(24);
    jueMeetind = meetingCellParts::actionButton(content, "取消会议");
    layout(*jueMeetind).topSpaceToView(*sureMeeting, 10).rightSpaceToView(content, 20).widthIs(64).heightIs(24);
    setupAutoHeight(*mapImage, 10);
}

std::vector<std::pair<CustomButton*, ProjectSideCardCell::RowAction>> firstConCell::rowActions() const
{
    return {{sureMeeting.get(), RowAction::Confirm}, {jueMeetind.get(), RowAction::Refuse}};
}
