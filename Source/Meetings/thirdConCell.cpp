#include "Meetings/thirdConCell.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

std::shared_ptr<thirdConCell> thirdConCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<thirdConCell>(new thirdConCell(style, reuseIdentifier));
}

thirdConCell::thirdConCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ProjectSideCardCell(style, reuseIdentifier, true)
{
    ui::View& content = *contentView();
    xian = ui::Label::create();
    xian->setBackgroundColor(meetingsLook::kLineGrey);
    content.addSubview(xian);
    layout(*xian).topSpaceToView(*mapImage, 10).leftSpaceToView(content, 0).rightSpaceToView(content, 0).heightIs(0.8);

    statusStr = CustomLabel::create();
    statusStr->setFont(gfx::Font::system(12));
    statusStr->setTextColor(meetingsLook::kTextGrey);
    statusStr->setTextAlignment(gfx::TextAlignment::Right);
    content.addSubview(statusStr);
    layout(*statusStr).topSpaceToView(content, 22).rightSpaceToView(content, 20).widthIs(60).autoHeight();

    genjinview = ui::ImageView::create();
    content.addSubview(genjinview);
    layout(*genjinview).topSpaceToView(content, 10).rightSpaceToView(content, 20).widthIs(64).heightIs(64);

    beizhuaciton = CustomButton::create();
    beizhuaciton->setName("beizhuaciton");
    beizhuaciton->setTextColorWithR(233, 79, 63, 1);
    beizhuaciton->setTextFont(12);
    content.addSubview(beizhuaciton);
    layout(*beizhuaciton).rightSpaceToView(content, 20).bottomEqualToView(*mapImage).widthIs(64).heightIs(24);

    beizhuLable = CustomLabel::create();
    beizhuLable->setTextFont(14);
    beizhuLable->setTextColorWithR(51, 51, 51, 1);
    content.addSubview(beizhuLable);
    // The remark keeps the card's margins rather than touching the screen's edge.
    layout(*beizhuLable).topSpaceToView(*xian, 0).leftSpaceToView(content, 20).rightSpaceToView(content, 20).autoHeight();
    setupAutoHeight(*beizhuLable, 0);
}

std::vector<std::pair<CustomButton*, ProjectSideCardCell::RowAction>> thirdConCell::rowActions() const
{
    return {{beizhuaciton.get(), RowAction::Remark}};
}

void thirdConCell::showMeeting(const meetingLIstMd& meeting)
{
    const int32_t status = meeting.status;
    const bool statusWorded = status == meetingLIstMd::kCancelled || status == meetingLIstMd::kAwaitingFeedback;
    statusStr->setText(statusWorded ? meetingLIstMd::text(meeting.statusStr) : "");
    const char* stamp = meetingCellParts::stampOf(status);
    genjinview->setImage(stamp ? gfx::imageNamed(stamp) : nullptr);
    time->setTextColor(meeting.isCancelled() ? meetingsLook::kTextDark : gfx::kThemeRed);

    if (status == meetingLIstMd::kKeepsFollowing) {
        meetingCellParts::styleActionButton(*beizhuaciton, "添加备注");
    } else {
        beizhuaciton->setTitleNormal("");
        beizhuaciton->setBorderWidth(0);
    }
    beizhuaciton->setHidden(meeting.projectRemark.has_value());
    beizhuLable->setText(meeting.projectRemark ? "备注: " + *meeting.projectRemark : "");
}
