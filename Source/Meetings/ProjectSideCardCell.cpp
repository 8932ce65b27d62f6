/*
 * Builds the card that the project side's meeting cells share and fills it from a meeting. The
 * constructor makes every label, icon and button once and ties each to its neighbours with layout
 * constraints, so the column runs name, time, phone row, place from top to bottom. setMd stores
 * the meeting, sets each element's text from it, hides the place of a phone call, and then lets
 * the subclass add its own part through showMeeting. shownTexts lists, by font size, every text
 * any card can draw, and meetingOf climbs from a tapped element to its card to recover the
 * meeting.
 */
#include "Meetings/ProjectSideCardCell.h"

#include "Core/CellViews.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Meetings/LeftAlignedButton.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/TkrButton.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ImageView.h"

namespace {

using namespace meetingCellParts;

// The phone buttons' title look; shownTexts reuses its size, so the size listed for the phone
// titles is the one drawn.
constexpr cellViews::TextLook kPhoneTitle{.size = 14, .color = HouseColors::text, .screenWidthFont = true};
constexpr double kNameSize = 18;
constexpr double kOrganizationSize = 12;
constexpr double kTimeSize = 14;
constexpr double kPlaceSize = 12;
constexpr const char* kInvestorPhoneTitle = "投资人";
constexpr const char* kAdviserPhoneTitle = "岚鲸(顾问)";

} // namespace

ProjectSideCardCell::ProjectSideCardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                         bool greyIcons)
    : ui::TableViewCell(style, reuseIdentifier)
{
    ui::View& content = *contentView();
    const double width = screenWidth();
    bgview = addCard(*this);

    // The name's narrow column wraps a long name; the row grows with it.
    name = cellViews::label(content, {.size = kNameSize, .color = HouseColors::text, .lines = kNameLines});
    name->setName("name");
    layout(*name).topSpaceToView(content, 28).leftSpaceToView(content, 20).widthIs(58).autoHeight();

    porjectname = cellViews::label(content, {.size = kOrganizationSize, .color = HouseColors::text, .lines = kOrganizationLines});
    // The organisation sits to the right of the name and shares its bottom edge, so when a long
    // name wraps, the organisation lines up with the name's last line.
    layout(*porjectname).leftSpaceToView(*name, 13).bottomEqualToView(*name).widthIs(width / 2).autoHeight();

    time = cellViews::label(content, {.size = kTimeSize, .color = HouseColors::themeRed});
    // The time hangs 10 points below the name, so a taller name pushes the time, the phone row and
    // the place down with it.
    layout(*time).leftSpaceToView(content, 20).topSpaceToView(*name, 10).widthIs(width / 2).autoHeight();

    // Both phone icons use one picture, chosen by `greyIcons` just as the map icon is.
    const char* phonePicture = greyIcons ? kPhoneIconCancelled : kPhoneIcon;
    invertag = cellViews::picture(content, phonePicture);
    layout(*invertag).leftSpaceToView(content, 20).topSpaceToView(*time, 16).widthIs(20).heightIs(20);

    investmentPhone = cellViews::button(content, kInvestorPhoneTitle, kPhoneTitle);
    layout(*investmentPhone).leftSpaceToView(*invertag, 10).topSpaceToView(*time, 17).widthIs(55).heightIs(14);

    fatag = cellViews::picture(content, phonePicture);
    layout(*fatag).leftSpaceToView(*investmentPhone, 10).topEqualToView(*invertag).widthIs(20).heightIs(20);

    faphone = cellViews::button<LeftAlignedButton>(content, kAdviserPhoneTitle, kPhoneTitle);
    layout(*faphone).leftSpaceToView(*fatag, 10).topEqualToView(*investmentPhone).widthIs(80).heightIs(14);

    mapImage = cellViews::picture(content, greyIcons ? kMapIconCancelled : kMapIcon);
    // The place row hangs 5 points below the adviser's phone icon, which shares its top with the
    // investor's icon.
    layout(*mapImage).leftSpaceToView(content, 20).topSpaceToView(*fatag, 5).widthIs(24).heightIs(24);

    mapLabel = cellViews::button<TkrButton>(content, "", {.size = kPlaceSize, .color = HouseColors::text});
    layout(*mapLabel).leftSpaceToView(*mapImage, 10).topSpaceToView(*fatag, 5).widthIs(200).heightIs(20);
}

void ProjectSideCardCell::setMd(std::shared_ptr<meetingLIstMd> meeting)
{
    // With no meeting, md and every element keep the row that was set before.
    if (!meeting)
        return;
    md = std::move(meeting);
    // Read through md from here on, because `meeting` was moved from and is empty.
    const meetingLIstMd& shown = *md;
    name->setText(meetingLIstMd::text(shown.investmentName));
    porjectname->setText(meetingLIstMd::text(shown.organization));
    time->setText(weekdayAndTime(shown));
    mapLabel->setTitle(meetingLIstMd::text(shown.address));
    // Only a phone meeting has no place; the place keeps its room.
    const bool phoneCall = shown.type == meetingLIstMd::kPhoneCall;
    mapImage->setHidden(phoneCall);
    mapLabel->setHidden(phoneCall);
    // The subclass fills its own part after the card's texts are set.
    showMeeting(shown);
    // The autoHeight labels are measured again with their new texts on the next layout.
    setNeedsLayout();
}

std::vector<gfx::TextsInFont> ProjectSideCardCell::shownTexts(const meetingLIstMd& meeting)
{
    // The list holds the status, remark and all three action titles even though each card shows
    // only some of them, so one list serves any of the three cards.
    return textsBySize({{kNameSize, meetingLIstMd::text(meeting.investmentName)},
                        {kOrganizationSize, meetingLIstMd::text(meeting.organization)},
                        {kTimeSize, weekdayAndTime(meeting)},
                        {kPhoneTitle.size, kInvestorPhoneTitle},
                        {kPhoneTitle.size, kAdviserPhoneTitle},
                        {kPlaceSize, meetingLIstMd::text(meeting.address)},
                        {kStatusSize, meetingLIstMd::text(meeting.statusStr)},
                        {kRemarkSize, kRemarkPrefix},
                        {kRemarkSize, meetingLIstMd::text(meeting.projectRemark)},
                        {kActionTitleSize, kConfirmTitle},
                        {kActionTitleSize, kCancelTitle},
                        {kActionTitleSize, kRemarkTitle}});
}

std::shared_ptr<meetingLIstMd> ProjectSideCardCell::meetingOf(const ui::View& element)
{
    // An element outside any ProjectSideCardCell gives nullptr, and so does a card whose md was
    // never set.
    const auto* card = ui::cellContaining<ProjectSideCardCell>(element);
    return card ? card->md : nullptr;
}
