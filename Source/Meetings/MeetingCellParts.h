#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "Graphics/Color.h"
#include "Graphics/GlyphPreparation.h"

class CustomButton;
class CustomLabel;
class meetingLIstMd;
namespace ui {
class ImageView;
class Label;
class TableViewCell;
class View;
} // namespace ui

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

// The titles of the rows' action buttons.
inline constexpr const char* kConfirmTitle = "确认会议";
inline constexpr const char* kCancelTitle = "取消会议";
inline constexpr const char* kRemarkTitle = "添加备注";
inline constexpr const char* kFeedbackTitle = "反馈";
// The sizes of the action buttons' titles and of the status column.
inline constexpr double kActionTitleSize = 12;
inline constexpr double kStatusSize = 12;
// The size of a remark, "备注: " and what was written.
inline constexpr double kRemarkSize = 14;
inline constexpr const char* kRemarkPrefix = "备注: ";

// A row's action button ("取消会议", "反馈", "确认会议"...): the title in theme
// red, size 12 by the screen-width rule, a theme-red border 0.8 wide, no fill.
void styleActionButton(CustomButton& button, const std::string& title);
// That button added to `cell`, 64 by 24, 20 in from the row's right edge;
// the cell sets how high it stands.
std::shared_ptr<CustomButton> addActionButton(ui::TableViewCell& cell, const std::string& title);

// Texts of a card in the system font of their sizes: what a card lists for
// its glyphs to be drawn before it first shows (ListCells::shownTexts).
// Of a long text only its start is kept (gfx::preparedStart).
std::vector<gfx::TextsInFont> textsBySize(const std::vector<std::pair<double, std::string_view>>& texts);

// The pieces both roles' cards add to `cell`, each placed where both put it:
// the white card under a 10-point gap, filling the rest of the row;
std::shared_ptr<ui::View> addCard(ui::TableViewCell& cell);
// the grey line across the row that ends the card, 10 below `above`;
std::shared_ptr<ui::Label> addCardLine(ui::TableViewCell& cell, const ui::View& above);
// the status column at the card's right, right-aligned, size 12 in `color`;
std::shared_ptr<CustomLabel> addStatusColumn(ui::TableViewCell& cell, gfx::Color color);
// the place of the follow-up stamp, 64 square at the card's top right;
std::shared_ptr<ui::ImageView> addStampView(ui::TableViewCell& cell);
// the remark under `line`, within the card's margins; the row ends with it.
std::shared_ptr<CustomLabel> addRemark(ui::TableViewCell& cell, const ui::View& line);

} // namespace meetingCellParts
