/*
 * Builds the project side's card for an ended meeting: a line under the map, a status column, a
 * stamp image, a remark button at the bottom right and a remark label under the line. Each time
 * showMeeting runs, it sets the status text, stamp, time colour, button look and remark from the
 * given meeting alone, so a reused cell keeps none of these from its previous meeting. rowActions
 * pairs the remark button with the Remark action.
 */
#include "Meetings/thirdConCell.h"

#include "Core/CellViews.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingCellParts.h"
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
    xian = meetingCellParts::addCardLine(*this, *mapImage);
    statusStr = meetingCellParts::addStatusColumn(*this, HouseColors::faintText);
    genjinview = meetingCellParts::addStampView(*this);

    // Its title and border follow the meeting (showMeeting).
    beizhuaciton =
        cellViews::button(content, "", {.size = 12, .color = HouseColors::themeRed, .screenWidthFont = true});
    beizhuaciton->setName("beizhuaciton");
    // The button is 64 by 24, 20 points from the right edge, with its bottom aligned to the map
    // picture's bottom.
    layout(*beizhuaciton).rightSpaceToView(content, 20).bottomEqualToView(*mapImage).widthIs(64).heightIs(24);

    beizhuLable = meetingCellParts::addRemark(*this, *xian);
}

std::vector<std::pair<CustomButton*, ProjectSideCardCell::RowAction>> thirdConCell::rowActions() const
{
    return {{beizhuaciton.get(), RowAction::Remark}};
}

void thirdConCell::showMeeting(const meetingLIstMd& meeting)
{
    const int32_t status = meeting.status;
    // Only statuses 4 and 5 show the server's status text; for any other status, such as 2, the
    // column is cleared to "".
    const bool statusWorded = status == meetingLIstMd::kCancelled || status == meetingLIstMd::kAwaitingFeedback;
    statusStr->setText(statusWorded ? meetingLIstMd::text(meeting.statusStr) : "");
    const char* stamp = meetingCellParts::stampOf(status);
    // stampOf gives a picture name or nullptr. Setting a null image removes a stamp left behind by
    // the previous meeting in a reused cell.
    genjinview->setImage(stamp ? gfx::imageNamed(stamp) : nullptr);
    time->setTextColor(meeting.isCancelled() ? HouseColors::text : HouseColors::themeRed);

    // Only status 6 gets a titled, bordered button. Every other status blanks the title and border
    // instead of hiding the button, so it stays in place and still receives taps.
    if (status == meetingLIstMd::kKeepsFollowing) {
        meetingCellParts::styleActionButton(*beizhuaciton, meetingCellParts::kRemarkTitle);
    } else {
        beizhuaciton->setTitleNormal("");
        beizhuaciton->setBorderWidth(0);
    }
    beizhuaciton->setHidden(meeting.projectRemark.has_value());
    // The label shows kRemarkPrefix followed by the remark when a remark is present, and is
    // cleared to "" when the remark is absent.
    beizhuLable->setText(meeting.projectRemark ? meetingCellParts::kRemarkPrefix + *meeting.projectRemark : "");
}
