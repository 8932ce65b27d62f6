/*
 * The investor's card for an ended meeting: a stamp, a feedback button 60 points below the
 * content's top, a map button and a remark label under the card's line. Each call to setMd derives
 * the status-dependent elements from the meeting's status again, so a reused cell keeps none of
 * them from an earlier row.
 */
#include "Meetings/touzhirenendMeetingCell.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ImageView.h"

std::shared_ptr<touzhirenendMeetingCell> touzhirenendMeetingCell::create(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier)
{
    return std::shared_ptr<touzhirenendMeetingCell>(new touzhirenendMeetingCell(style, reuseIdentifier));
}

touzhirenendMeetingCell::touzhirenendMeetingCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : MeetingCardCell(style, reuseIdentifier, HouseColors::faintText)
{
    genjinview = meetingCellParts::addStampView(*this);
    fankui = meetingCellParts::addActionButton(*this, meetingCellParts::kFeedbackTitle);
    layout(*fankui).topSpaceToView(*contentView(), 60);
    addMapButton();
    beizhuLable = meetingCellParts::addRemark(*this, *xian);
}

void touzhirenendMeetingCell::setMd(std::shared_ptr<meetingLIstMd> meeting)
{
    if (!meeting)
        return;
    const int32_t status = meeting->status;
    // Only status 4 is drawn greyed and shows the server's status text; every other status clears
    // the text.
    const bool cancelled = meeting->isCancelled();
    showCard(meeting, cancelled);

    statusStr->setText(cancelled ? meetingLIstMd::text(meeting->statusStr) : "");
    const bool awaitsFeedback = status == meetingLIstMd::kAwaitingFeedback;
    // The button is both hidden and disabled for any status other than 5, so it neither shows nor
    // answers a tap.
    fankui->setHidden(!awaitsFeedback);
    fankui->setEnabled(awaitsFeedback);
    const char* stamp = meetingCellParts::stampOf(status);
    // When stampOf names a picture, the stamp shows and the status text is hidden. Without a
    // stamp, the status column shows, holding the server's text for a cancelled meeting and
    // nothing otherwise.
    genjinview->setHidden(!stamp);
    genjinview->setImage(stamp ? gfx::imageNamed(stamp) : nullptr);
    statusStr->setHidden(stamp != nullptr);
    // A remark, also an empty one, shows its line; without one the row ends at the line.
    beizhuLable->setText(meeting->investmentRemark ? meetingCellParts::kRemarkPrefix + *meeting->investmentRemark : "");
}
