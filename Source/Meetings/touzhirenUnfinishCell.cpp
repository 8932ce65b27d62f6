/*
 * The investor's card for an unfinished meeting, in theme red, with a cancel button 16 points
 * below the status column and a map button; the row's height ends at the card's line.
 */
#include "Meetings/touzhirenUnfinishCell.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Meetings/MeetingCellParts.h"
#include "Meetings/meetingLIstMd.h"

std::shared_ptr<touzhirenUnfinishCell> touzhirenUnfinishCell::create(ui::TableViewCellStyle style,
                                                                     const std::string& reuseIdentifier)
{
    return std::shared_ptr<touzhirenUnfinishCell>(new touzhirenUnfinishCell(style, reuseIdentifier));
}

touzhirenUnfinishCell::touzhirenUnfinishCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : MeetingCardCell(style, reuseIdentifier, HouseColors::themeRed)
{
    cancleMeeting = meetingCellParts::addActionButton(*this, meetingCellParts::kCancelTitle);
    layout(*cancleMeeting).topSpaceToView(*statusStr, 16);
    addMapButton();
    setupAutoHeight(*xian, 0);
}

void touzhirenUnfinishCell::setMd(std::shared_ptr<meetingLIstMd> meeting)
{
    // A null meeting changes nothing, so the cell keeps showing what it showed before.
    if (!meeting)
        return;
    // Passing false means the card is drawn as not cancelled. The status column then takes the
    // server's text, or "" when that text is absent.
    showCard(meeting, false);
    statusStr->setText(meetingLIstMd::text(meeting->statusStr));
}
