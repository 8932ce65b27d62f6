#pragma once
#include <memory>
#include <string>
#include "Meetings/MeetingCardCell.h"

// A row of the investor's unfinished meetings: the card with the server's
// status text and "取消会议". The row ends at the card's line.
class touzhirenUnfinishCell : public MeetingCardCell {
public:
    // The identifier its list takes it from the reuse queue under.
    static constexpr const char* kReuseIdentifier = "xxxxxxxx";

    static std::shared_ptr<touzhirenUnfinishCell> create(ui::TableViewCellStyle style,
                                                         const std::string& reuseIdentifier);

    // Shows the meeting; every element is set from it alone.
    void setMd(std::shared_ptr<meetingLIstMd> meeting);

    std::shared_ptr<CustomButton> cancleMeeting;

protected:
    touzhirenUnfinishCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
};
