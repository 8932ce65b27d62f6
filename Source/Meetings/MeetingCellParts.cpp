/*
 * Builds the pieces that meeting cards share and formats what they show: the meeting-time texts,
 * the follow-up stamp of a status, action-button styling, and the text lists used for glyph
 * preparation. Each add* function creates a view inside the cell's contentView, positions it with
 * cell.layout, and returns it for the caller to fill. The caller sets any vertical placement the
 * function leaves open. addRemark also ends the row's automatic height at the remark, so the
 * remark is the lowest piece.
 */
#include "Meetings/MeetingCellParts.h"

#include "Core/CellViews.h"
#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/timeTool.h"
#include "Foundation/DateFormatter.h"
#include "Meetings/ServiceTime.h"
#include "Meetings/meetingLIstMd.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

namespace meetingCellParts {

std::string timechange(const std::optional<std::string>& meetingTime)
{
    // A missing value and a value that is not a timestamp both give "", so callers only need to
    // test empty().
    if (!meetingTime || !serviceTime::isTimeStamp(fnd::Value(*meetingTime)))
        return "";
    return fnd::DateFormatter("yyyy-MM-dd HH:mm").stringFromDate(timeTool::changeToDate(fnd::Value(*meetingTime)));
}

std::string weekdayAndTime(const meetingLIstMd& meeting)
{
    // The dereference on the return below is reached only when timechange succeeded, which means
    // meetingTime is present and is a timestamp.
    std::string time = timechange(meeting.meetingTime);
    if (time.empty())
        return "";
    // The weekday comes from the same converted date as the time text, so both describe one
    // moment. The weekday follows "周", and a space separates it from the date and time.
    return "周" + timeTool::timeToWeekDay(timeTool::changeToDate(fnd::Value(*meeting.meetingTime))) + " " + time;
}

// Only the two follow-up statuses have a stamp; any other status gives nullptr, and the caller
// shows no stamp.
const char* stampOf(int status)
{
    if (status == meetingLIstMd::kKeepsFollowing)
        return kKeepsFollowingStamp;
    if (status == meetingLIstMd::kStoppedFollowing)
        return kStoppedFollowingStamp;
    return nullptr;
}

void styleActionButton(CustomButton& button, const std::string& title)
{
    button.setTitleNormal(title);
    button.setTitleColor(HouseColors::themeRed);
    button.setBorderColor(HouseColors::themeRed);
    button.setBorderWidth(0.8);
    button.setTextFont(kActionTitleSize);
}

std::vector<gfx::TextsInFont> textsBySize(const std::vector<std::pair<double, std::string_view>>& texts)
{
    std::vector<gfx::TextsInFont> inFonts;
    // Each pair becomes its own entry, even when two pairs share a size; nothing is merged by
    // font.
    for (const auto& [size, text] : texts)
        inFonts.push_back({gfx::Font::system(size), {gfx::preparedStart(text)}});
    return inFonts;
}

std::shared_ptr<CustomButton> addActionButton(ui::TableViewCell& cell, const std::string& title)
{
    ui::View& content = *cell.contentView();
    auto button = CustomButton::create();
    styleActionButton(*button, title);
    content.addSubview(button);
    // Only the right margin and the size are fixed here; the caller adds the vertical constraint.
    cell.layout(*button).rightSpaceToView(content, 20).widthIs(64).heightIs(24);
    return button;
}

std::shared_ptr<ui::View> addCard(ui::TableViewCell& cell)
{
    ui::View& content = *cell.contentView();
    auto card = cellViews::filled(content, gfx::Color::white());
    // The top is 10 below the content's top, and the other three sides are pinned, so the card
    // grows and shrinks with the row.
    cell.layout(*card).topSpaceToView(content, 10).leftSpaceToView(content, 0).rightSpaceToView(content, 0)
        .bottomSpaceToView(content, 0);
    return card;
}

std::shared_ptr<ui::Label> addCardLine(ui::TableViewCell& cell, const ui::View& above)
{
    ui::View& content = *cell.contentView();
    auto line = cellViews::line(content, HouseColors::line);
    cell.layout(*line).topSpaceToView(above, 10).leftSpaceToView(content, 0).rightSpaceToView(content, 0).heightIs(0.8);
    return line;
}

std::shared_ptr<CustomLabel> addStatusColumn(ui::TableViewCell& cell, gfx::Color color)
{
    ui::View& content = *cell.contentView();
    auto status = cellViews::label(content, {.size = kStatusSize, .color = color, .alignment = gfx::TextAlignment::Right,
                                             .lines = kStatusLines});
    // The fixed width of 60 and kStatusLines together bound autoHeight, so a long status wraps to
    // at most two lines.
    cell.layout(*status).topSpaceToView(content, 22).rightSpaceToView(content, 20).widthIs(60).autoHeight();
    return status;
}

std::shared_ptr<ui::ImageView> addStampView(ui::TableViewCell& cell)
{
    ui::View& content = *cell.contentView();
    auto stamp = cellViews::picture(content);
    cell.layout(*stamp).topSpaceToView(content, 10).rightSpaceToView(content, 20).widthIs(64).heightIs(64);
    return stamp;
}

std::shared_ptr<CustomLabel> addRemark(ui::TableViewCell& cell, const ui::View& line)
{
    ui::View& content = *cell.contentView();
    auto remark = cellViews::label(content, {.size = kRemarkSize, .color = HouseColors::text, .lines = kRemarkLines,
                                             .screenWidthFont = true});
    // The remark keeps the card's margins rather than touching the screen's edge.
    cell.layout(*remark).topSpaceToView(line, 0).leftSpaceToView(content, 20).rightSpaceToView(content, 20).autoHeight();
    // A bottom margin of 0 makes the row's height end at the remark's bottom, so the remark has to
    // be placed below every other piece.
    cell.setupAutoHeight(*remark, 0);
    return remark;
}

} // namespace meetingCellParts
