#include "Meetings/ProjectSideCardCell.h"

#include "Core/CustomButton.h"
#include "Core/ScreenSize.h"
#include "Graphics/Image.h"
#include "Meetings/LeftAlignedButton.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/MeetingsLook.h"
#include "Meetings/TkrButton.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

namespace {

using namespace meetingCellParts;

std::shared_ptr<ui::Label> label(double size, gfx::Color color)
{
    auto made = ui::Label::create();
    made->setFont(gfx::Font::system(size));
    made->setTextColor(color);
    made->setNumberOfLines(0);
    made->setLineBreakMode(gfx::LineBreak::WordWrap);
    return made;
}

std::shared_ptr<CustomButton> phoneButton(std::shared_ptr<CustomButton> button, const char* title)
{
    button->setTitleNormal(title);
    button->setTextFont(14);
    button->setTextColorWithR(51, 51, 51, 1);
    return button;
}

} // namespace

ProjectSideCardCell::ProjectSideCardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                         bool greyIcons)
    : ui::TableViewCell(style, reuseIdentifier)
{
    ui::View& content = *contentView();
    const double width = screenWidth();

    bgview = ui::View::create();
    bgview->setBackgroundColor(gfx::Color::white());
    content.addSubview(bgview);
    layout(*bgview).topSpaceToView(content, 10).leftSpaceToView(content, 0).rightSpaceToView(content, 0)
        .bottomSpaceToView(content, 0);

    // The name's narrow column wraps a long name; the row grows with it.
    name = label(18, meetingsLook::kTextDark);
    name->setName("name");
    growsUpTo(*name, kNameLines);
    content.addSubview(name);
    layout(*name).topSpaceToView(content, 28).leftSpaceToView(content, 20).widthIs(58).autoHeight();

    porjectname = label(12, meetingsLook::kTextDark);
    growsUpTo(*porjectname, kOrganizationLines);
    content.addSubview(porjectname);
    layout(*porjectname).leftSpaceToView(*name, 13).bottomEqualToView(*name).widthIs(width / 2).autoHeight();

    time = label(14, gfx::kThemeRed);
    content.addSubview(time);
    layout(*time).leftSpaceToView(content, 20).topSpaceToView(*name, 10).widthIs(width / 2).autoHeight();

    const char* phonePicture = greyIcons ? kPhoneIconCancelled : kPhoneIcon;
    invertag = ui::ImageView::createNamed(phonePicture);
    content.addSubview(invertag);
    layout(*invertag).leftSpaceToView(content, 20).topSpaceToView(*time, 16).widthIs(20).heightIs(20);

    investmentPhone = phoneButton(CustomButton::create(), "投资人");
    content.addSubview(investmentPhone);
    layout(*investmentPhone).leftSpaceToView(*invertag, 10).topSpaceToView(*time, 17).widthIs(55).heightIs(14);

    fatag = ui::ImageView::createNamed(phonePicture);
    content.addSubview(fatag);
    layout(*fatag).leftSpaceToView(*investmentPhone, 10).topEqualToView(*invertag).widthIs(20).heightIs(20);

    faphone = phoneButton(LeftAlignedButton::create(), "岚鲸(顾问)");
    content.addSubview(faphone);
    layout(*faphone).leftSpaceToView(*fatag, 10).topEqualToView(*investmentPhone).widthIs(80).heightIs(14);

    mapImage = ui::ImageView::createNamed(greyIcons ? kMapIconCancelled : kMapIcon);
    content.addSubview(mapImage);
    layout(*mapImage).leftSpaceToView(content, 20).topSpaceToView(*fatag, 5).widthIs(24).heightIs(24);

    mapLabel = TkrButton::create();
    mapLabel->titleLabel().setFont(gfx::Font::system(12));
    mapLabel->setTitleColor(meetingsLook::kTextDark);
    content.addSubview(mapLabel);
    layout(*mapLabel).leftSpaceToView(*mapImage, 10).topSpaceToView(*fatag, 5).widthIs(200).heightIs(20);
}

void ProjectSideCardCell::setMd(std::shared_ptr<meetingLIstMd> meeting)
{
    if (!meeting)
        return;
    md = std::move(meeting);
    const meetingLIstMd& shown = *md;
    name->setText(meetingLIstMd::text(shown.investmentName));
    porjectname->setText(meetingLIstMd::text(shown.organization));
    time->setText(weekdayAndTime(shown));
    mapLabel->setTitle(meetingLIstMd::text(shown.address));
    // Only a phone meeting has no place; the place keeps its room.
    const bool phoneCall = shown.type == meetingLIstMd::kPhoneCall;
    mapImage->setHidden(phoneCall);
    mapLabel->setHidden(phoneCall);
    showMeeting(shown);
    setNeedsLayout();
}

std::shared_ptr<meetingLIstMd> ProjectSideCardCell::meetingOf(const ui::View& element)
{
    const auto* card = ui::cellContaining<ProjectSideCardCell>(element);
    return card ? card->md : nullptr;
}
