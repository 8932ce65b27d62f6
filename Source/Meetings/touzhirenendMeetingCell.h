#pragma once
#include <memory>
#include <string>
#include "Meetings/MeetingCardCell.h"

// A row of the investor's ended meetings: the card with what became of the
// meeting, by status, and the investor's remark below the line:
//
//   status   right column                  time and kind, phone and map icons
//   4        the server's text, grey       grey
//   5        "反馈" (the feedback button)   theme red, ordinary icons
//   6        stamp "保持跟进"               theme red, ordinary icons
//   7        stamp "不跟进了"               theme red, ordinary icons
//   other    nothing                       theme red, ordinary icons
//
// The whole look follows from the status in setMd alone, so a reused cell
// never keeps the grey of a cancelled meeting.
class touzhirenendMeetingCell : public MeetingCardCell {
public:
    // The identifier its list takes it from the reuse queue under.
    static constexpr const char* kReuseIdentifier = "sssdfdffff";

    static std::shared_ptr<touzhirenendMeetingCell> create(ui::TableViewCellStyle style,
                                                           const std::string& reuseIdentifier);

    void setMd(std::shared_ptr<meetingLIstMd> meeting);

    std::shared_ptr<ui::ImageView> genjinview;
    std::shared_ptr<CustomButton> fankui;
    std::shared_ptr<CustomLabel> beizhuLable;

protected:
    touzhirenendMeetingCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
};
