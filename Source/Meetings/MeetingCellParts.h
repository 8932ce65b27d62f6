#pragma once
#include <optional>
#include <string>

class CustomButton;
class meetingLIstMd;
namespace ui {
class Label;
}

// What the meeting cells of both roles share.
namespace meetingCellParts {

// The phone icon and the map icon, grey for a cancelled meeting.
inline constexpr const char* kPhoneIcon = "电话-";
inline constexpr const char* kPhoneIconCancelled = "电话-会议取消";
inline constexpr const char* kMapIcon = "地图";
inline constexpr const char* kMapIconCancelled = "地图-会议取消";
// The follow-up stamps of statuses 6 and 7.
inline constexpr const char* kKeepsFollowingStamp = "保持跟进";
inline constexpr const char* kStoppedFollowingStamp = "不跟进了";

// "yyyy-MM-dd HH:mm" of a meeting time (milliseconds since 1970) in the
// phone's zone; "" when the time is missing or not a number.
std::string timechange(const std::optional<std::string>& meetingTime);
// "周三 2016-08-10 14:30": the weekday in the same zone as the date beside it;
// "" when the time is missing or not a number.
std::string weekdayAndTime(const meetingLIstMd& meeting);
// The follow-up stamp of a status, or nullptr.
const char* stampOf(int status);

// The most lines a card's growing texts take. Every text a person or the
// server really writes fits (a remark holds 50 characters, an address a few
// dozen); a server's megabyte stops there, so a card stays a card and its
// layout costs a few lines rather than thousands.
inline constexpr long kNameLines = 4;         // the project side's 58-wide name column
inline constexpr long kOrganizationLines = 3;
inline constexpr long kAddressLines = 4;
inline constexpr long kStatusLines = 2;       // the 60-wide status column
inline constexpr long kRemarkLines = 4;

// `label` grows with its text up to `lines` lines, the last one cut with an ellipsis.
void growsUpTo(ui::Label& label, long lines);

// A row's action button ("取消会议", "反馈", "确认会议"...): the title in theme
// red, size 12 by the screen-width rule, a theme-red border 0.8 wide, no fill.
void styleActionButton(CustomButton& button, const std::string& title);

} // namespace meetingCellParts
