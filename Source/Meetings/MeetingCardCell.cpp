#include "Meetings/MeetingCardCell.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/ScreenSize.h"
#include "Graphics/Image.h"
#include "Meetings/LeftAlignedButton.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

namespace {

using namespace meetingCellParts;

constexpr gfx::Color kCancelledGrey = gfx::Color::rgb(153, 153, 153);

std::shared_ptr<CustomButton> phoneButton()
{
    auto button = LeftAlignedButton::create();
    button->setTextColorWithR(51, 51, 51, 1);
    button->setTextFont(12);
    return button;
}

} // namespace

MeetingCardCell::MeetingCardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    ui::View& content = *contentView();
    auto background = ui::View::create();
    background->setBackgroundColor(gfx::Color::white());
    content.addSubview(background);
    layout(*background).topSpaceToView(content, 10).leftSpaceToView(content, 0).rightSpaceToView(content, 0)
        .bottomSpaceToView(content, 0);

    name = CustomLabel::create();
    name->setName("name");
    name->setTextColorWithR(51, 51, 51, 1);
    name->setFont(gfx::Font::system(18));
    name->setNumberOfLines(1);
    name->setLineBreakMode(gfx::LineBreak::TailTruncation);
    name->setUserInteractionEnabled(true);
    content.addSubview(name);
    layout(*name).leftSpaceToView(content, 20).topSpaceToView(content, 16).widthIs(80).heightIs(18);

    meetingtype = CustomLabel::create();
    meetingtype->setTextFont(14);
    content.addSubview(meetingtype);
    layout(*meetingtype).leftSpaceToView(*name, 16).topSpaceToView(content, 18).widthIs(50).autoHeight();

    time = CustomLabel::create();
    time->setTextFont(14);
    content.addSubview(time);
    layout(*time).topSpaceToView(*meetingtype, 10).leftSpaceToView(content, 20).widthIs(screenWidth() / 2).autoHeight();

    address = ui::Label::create();
    growsUpTo(*address, kAddressLines);
    address->setFont(gfx::Font::system(14));
    address->setTextColor(meetingsLook::kTextMiddle);
    content.addSubview(address);
    layout(*address).topSpaceToView(*time, 10).leftSpaceToView(content, 20).rightSpaceToView(content, 80).autoHeight();

    fatag = ui::ImageView::create();
    content.addSubview(fatag);
    layout(*fatag).topSpaceToView(*address, 12).leftSpaceToView(content, 20).widthIs(20).heightIs(20);

    faphone = phoneButton();
    content.addSubview(faphone);
    layout(*faphone).topSpaceToView(*address, 15).leftSpaceToView(*fatag, 10).widthIs(100).heightIs(12);

    projecttag = ui::ImageView::create();
    content.addSubview(projecttag);
    layout(*projecttag).topSpaceToView(*fatag, 5).leftSpaceToView(content, 20).widthIs(20).heightIs(20);

    projectPhone = phoneButton();
    content.addSubview(projectPhone);
    layout(*projectPhone).topSpaceToView(*faphone, 15).leftSpaceToView(*projecttag, 10).widthIs(100).heightIs(12);

    xian = ui::Label::create();
    xian->setBackgroundColor(meetingsLook::kLineGrey);
    content.addSubview(xian);
    layout(*xian).topSpaceToView(*projecttag, 10).leftSpaceToView(content, 0).rightSpaceToView(content, 0).heightIs(0.8);

    statusStr = CustomLabel::create();
    statusStr->setFont(gfx::Font::system(12));
    growsUpTo(*statusStr, kStatusLines);
    statusStr->setTextAlignment(gfx::TextAlignment::Right);
    content.addSubview(statusStr);
    layout(*statusStr).topSpaceToView(content, 22).rightSpaceToView(content, 20).widthIs(60).autoHeight();
}

void MeetingCardCell::addMapButton()
{
    selectMap = CustomButton::create();
    selectMap->setTitleNormal("查看地图");
    selectMap->titleLabel().setFont(gfx::Font::system(12));
    selectMap->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(selectMap);
    layout(*selectMap).rightSpaceToView(*contentView(), 20).bottomSpaceToView(*xian, 16).widthIs(80).heightIs(24);
}

void MeetingCardCell::showCard(std::shared_ptr<meetingLIstMd> meeting, bool cancelled)
{
    md = std::move(meeting);
    const meetingLIstMd& shown = *md;
    name->setText(meetingLIstMd::text(shown.projectName));
    time->setText(weekdayAndTime(shown));
    const bool face = shown.isFaceToFace();
    meetingtype->setText(face ? "面聊" : "电话会");
    address->setText(face ? meetingLIstMd::text(shown.address) : "");
    const gfx::Color accent = cancelled ? kCancelledGrey : gfx::kThemeRed;
    meetingtype->setTextColor(accent);
    time->setTextColor(accent);

    fatag->setImage(gfx::imageNamed(cancelled ? kPhoneIconCancelled : kPhoneIcon));
    faphone->setTitleNormal("顾问 " + meetingLIstMd::text(shown.faName));
    const bool hasProjectPhone = shown.projectPhone.has_value();
    projecttag->setImage(hasProjectPhone ? gfx::imageNamed(cancelled ? kPhoneIconCancelled : kPhoneIcon) : nullptr);
    projectPhone->setTitleNormal(hasProjectPhone ? "项目方 " + meetingLIstMd::text(shown.projectUsername) : "");

    selectMap->setHidden(!face);
    selectMap->setImage(gfx::imageNamed(cancelled ? kMapIconCancelled : kMapIcon));
    selectMap->setTitleColor(cancelled ? gfx::Color::rgb(127, 127, 127) : meetingsLook::kTextDark);
    setNeedsLayout();
}

std::shared_ptr<meetingLIstMd> MeetingCardCell::meetingOf(const ui::View& element)
{
    const auto* card = ui::cellContaining<MeetingCardCell>(element);
    return card ? card->md : nullptr;
}
