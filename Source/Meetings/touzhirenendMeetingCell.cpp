#include "Meetings/touzhirenendMeetingCell.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

std::shared_ptr<touzhirenendMeetingCell> touzhirenendMeetingCell::create(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier)
{
    return std::shared_ptr<touzhirenendMeetingCell>(new touzhirenendMeetingCell(style, reuseIdentifier));
}

touzhirenendMeetingCell::touzhirenendMeetingCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : MeetingCardCell(style, reuseIdentifier)
{
    ui::View& content = *contentView();
    statusStr->setTextColor(meetingsLook::kTextGrey);

    genjinview = ui::ImageView::create();
    content.addSubview(genjinview);
    layout(*genjinview).topSpaceToView(content, 10).rightSpaceToView(content, 20).widthIs(64).heightIs(64);

    fankui = CustomButton::create();
    meetingCellParts::styleActionButton(*fankui, "反馈");
    content.addSubview(fankui);
    layout(*fankui).topSpaceToView(content, 60).rightSpaceToView(content, 20).widthIs(64).heightIs(24);

    addMapButton();

    beizhuLable = CustomLabel::create();
    beizhuLable->setTextColorWithR(51, 51, 51, 1);
    beizhuLable->setTextFont(14);
    meetingCellParts::growsUpTo(*beizhuLable, meetingCellParts::kRemarkLines);
    content.addSubview(beizhuLable);
    // The remark keeps the card's margins rather than touching the screen's edge.
    layout(*beizhuLable).topSpaceToView(*xian, 0).leftSpaceToView(content, 20).rightSpaceToView(content, 20).autoHeight();
    setupAutoHeight(*beizhuLable, 0);
}

void touzhirenendMeetingCell::setMd(std::shared_ptr<meetingLIstMd> meeting)
{
    if (!meeting)
        return;
    const int32_t status = meeting->status;
    const bool cancelled = meeting->isCancelled();
    showCard(meeting, cancelled);

    statusStr->setText(cancelled ? meetingLIstMd::text(meeting->statusStr) : "");
    const bool awaitsFeedback = status == meetingLIstMd::kAwaitingFeedback;
    fankui->setHidden(!awaitsFeedback);
    fankui->setEnabled(awaitsFeedback);
    const char* stamp = meetingCellParts::stampOf(status);
    genjinview->setHidden(!stamp);
    genjinview->setImage(stamp ? gfx::imageNamed(stamp) : nullptr);
    statusStr->setHidden(stamp != nullptr);
    // A remark, also an empty one, shows its line; without one the row ends at the line.
    beizhuLable->setText(meeting->investmentRemark ? "备注: " + *meeting->investmentRemark : "");
}
