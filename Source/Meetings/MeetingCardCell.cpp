/*
 * Lays out the meeting card shared by the meeting list cells and fills it from a meetingLIstMd.
 * The constructor builds the fixed views with relative layout rules, each chained to a view above
 * it. addMapButton adds the map button and must run before showCard, which sets every view from
 * the meeting and a cancelled flag. The shown meeting is kept in `md`, so meetingOf can map any
 * view inside a card back to its meeting. shownTexts lists each text and font size the card can
 * draw.
 */
#include "Meetings/MeetingCardCell.h"

#include "Core/CellViews.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Graphics/Image.h"
#include "Meetings/LeftAlignedButton.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

namespace {

using namespace meetingCellParts;

constexpr gfx::Color kCancelledGrey = HouseColors::faintText;
constexpr cellViews::TextLook kKindAndTime{.size = 14, .screenWidthFont = true};
constexpr cellViews::TextLook kPhoneTitle{.size = 12, .color = HouseColors::text, .screenWidthFont = true};
constexpr double kNameSize = 18;
constexpr double kAddressSize = 14;
constexpr double kMapTitleSize = 12;
constexpr const char* kMapTitle = "查看地图";
constexpr const char* kFaceToFace = "面聊";
constexpr const char* kPhoneCall = "电话会";
constexpr const char* kAdviserPrefix = "顾问 ";
constexpr const char* kProjectSidePrefix = "项目方 ";

} // namespace

MeetingCardCell::MeetingCardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                 gfx::Color statusColor)
    : ui::TableViewCell(style, reuseIdentifier)
{
    ui::View& content = *contentView();
    addCard(*this);

    // The name accepts touches so a tap recogniser can be attached; ConferenceVC attaches one to
    // open the project's details.
    name = cellViews::label(content, {.size = kNameSize, .color = HouseColors::text, .lines = 1});
    name->setName("name");
    name->setUserInteractionEnabled(true);
    layout(*name).leftSpaceToView(content, 20).topSpaceToView(content, 16).widthIs(80).heightIs(18);

    meetingtype = cellViews::label(content, kKindAndTime);
    // The meeting kind sits 16 points right of the name, and the time sits 10 below the kind at
    // the left margin.
    layout(*meetingtype).leftSpaceToView(*name, 16).topSpaceToView(content, 18).widthIs(50).autoHeight();

    time = cellViews::label(content, kKindAndTime);
    layout(*time).topSpaceToView(*meetingtype, 10).leftSpaceToView(content, 20).widthIs(screenWidth() / 2).autoHeight();

    address = cellViews::label(content, {.size = kAddressSize, .color = HouseColors::secondaryText, .lines = kAddressLines});
    // The address wraps up to kAddressLines lines and stops 80 points short of the right edge.
    // Everything below it moves with its height.
    layout(*address).topSpaceToView(*time, 10).leftSpaceToView(content, 20).rightSpaceToView(content, 80).autoHeight();

    fatag = cellViews::picture(content);
    layout(*fatag).topSpaceToView(*address, 12).leftSpaceToView(content, 20).widthIs(20).heightIs(20);

    // The phone buttons start with empty titles; showCard gives them their role prefixes and
    // names.
    faphone = cellViews::button<LeftAlignedButton>(content, "", kPhoneTitle);
    layout(*faphone).topSpaceToView(*address, 15).leftSpaceToView(*fatag, 10).widthIs(100).heightIs(12);

    projecttag = cellViews::picture(content);
    layout(*projecttag).topSpaceToView(*fatag, 5).leftSpaceToView(content, 20).widthIs(20).heightIs(20);

    projectPhone = cellViews::button<LeftAlignedButton>(content, "", kPhoneTitle);
    // The project-side row sits 15 below the adviser's phone, and its icon 5 below the adviser's
    // icon.
    layout(*projectPhone).topSpaceToView(*faphone, 15).leftSpaceToView(*projecttag, 10).widthIs(100).heightIs(12);

    xian = addCardLine(*this, *projecttag);
    // The status column takes the colour passed to the constructor.
    statusStr = addStatusColumn(*this, statusColor);
}

void MeetingCardCell::addMapButton()
{
    // The title's colour follows the meeting (showCard).
    selectMap = cellViews::button(*contentView(), kMapTitle, {.size = kMapTitleSize});
    selectMap->setBackgroundColor(gfx::Color::clear());
    layout(*selectMap).rightSpaceToView(*contentView(), 20).bottomSpaceToView(*xian, 16).widthIs(80).heightIs(24);
}

void MeetingCardCell::showCard(std::shared_ptr<meetingLIstMd> meeting, bool cancelled)
{
    // Kept for meetingOf. The meeting is dereferenced at once, so the caller must pass a non-null
    // one.
    md = std::move(meeting);
    const meetingLIstMd& shown = *md;
    name->setText(meetingLIstMd::text(shown.projectName));
    time->setText(weekdayAndTime(shown));
    // Phone-call meetings show no address and hide the map button; face-to-face meetings show
    // both.
    const bool face = shown.isFaceToFace();
    meetingtype->setText(face ? kFaceToFace : kPhoneCall);
    address->setText(face ? meetingLIstMd::text(shown.address) : "");
    // Cancelled meetings grey the kind, the time and the icons; all others use the theme red.
    const gfx::Color accent = cancelled ? kCancelledGrey : HouseColors::themeRed;
    meetingtype->setTextColor(accent);
    time->setTextColor(accent);

    fatag->setImage(gfx::imageNamed(cancelled ? kPhoneIconCancelled : kPhoneIcon));
    faphone->setTitleNormal(kAdviserPrefix + meetingLIstMd::text(shown.faName));
    // Without a project phone, the project row gets no icon and an empty title, while the adviser
    // row is always filled.
    const bool hasProjectPhone = shown.projectPhone.has_value();
    projecttag->setImage(hasProjectPhone ? gfx::imageNamed(cancelled ? kPhoneIconCancelled : kPhoneIcon) : nullptr);
    projectPhone->setTitleNormal(hasProjectPhone ? kProjectSidePrefix + meetingLIstMd::text(shown.projectUsername) : "");

    selectMap->setHidden(!face);
    selectMap->setImage(gfx::imageNamed(cancelled ? kMapIconCancelled : kMapIcon));
    selectMap->setTitleColor(cancelled ? gfx::Color::rgb(127, 127, 127) : HouseColors::text);
    // The address's line count changes with the meeting, so the chained layout must run again.
    setNeedsLayout();
}

std::vector<gfx::TextsInFont> MeetingCardCell::shownTexts(const meetingLIstMd& meeting)
{
    // Pairs each font size with a text. Both kind titles and both action titles are listed
    // whatever the meeting's state, so every variant the card may draw is included.
    return textsBySize({{kNameSize, meetingLIstMd::text(meeting.projectName)},
                        {kKindAndTime.size, weekdayAndTime(meeting)},
                        {kKindAndTime.size, kFaceToFace},
                        {kKindAndTime.size, kPhoneCall},
                        {kAddressSize, meetingLIstMd::text(meeting.address)},
                        {kPhoneTitle.size, kAdviserPrefix},
                        {kPhoneTitle.size, meetingLIstMd::text(meeting.faName)},
                        {kPhoneTitle.size, kProjectSidePrefix},
                        {kPhoneTitle.size, meetingLIstMd::text(meeting.projectUsername)},
                        {kMapTitleSize, kMapTitle},
                        {kStatusSize, meetingLIstMd::text(meeting.statusStr)},
                        {kRemarkSize, kRemarkPrefix},
                        {kRemarkSize, meetingLIstMd::text(meeting.investmentRemark)},
                        {kActionTitleSize, kCancelTitle},
                        {kActionTitleSize, kFeedbackTitle}});
}

std::shared_ptr<meetingLIstMd> MeetingCardCell::meetingOf(const ui::View& element)
{
    // Finds the MeetingCardCell containing the view. A view outside any card, or a card not yet
    // filled by showCard, gives null.
    const auto* card = ui::cellContaining<MeetingCardCell>(element);
    return card ? card->md : nullptr;
}
