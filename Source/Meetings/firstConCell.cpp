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
    sureMeeting = CustomButton::create();
    meetingCellParts::styleActionButton(*sureMeeting, "确认会议");
    content.addSubview(sureMeeting);
    layout(*sureMeeting).topSpaceToView(content, 16).rightSpaceToView(content, 20).widthIs(64).heightIs(24);

    jueMeetind = CustomButton::create();
    meetingCellParts::styleActionButton(*jueMeetind, "取消会议");
    content.addSubview(jueMeetind);
    layout(*jueMeetind).topSpaceToView(*sureMeeting, 10).rightSpaceToView(content, 20).widthIs(64).heightIs(24);
    setupAutoHeight(*mapImage, 10);
}

std::vector<std::pair<CustomButton*, ProjectSideCardCell::RowAction>> firstConCell::rowActions() const
{
    return {{sureMeeting.get(), RowAction::Confirm}, {jueMeetind.get(), RowAction::Refuse}};
}
