/*
 * Builds and fills one row of the offered-times editor, laid out in five equal columns of the
 * screen width: the weekday and date labels, the city button and three part buttons. create()
 * connects each part button to the cell, whose partTapped forwards the tap to the weak delegate
 * screen. show() copies a draft row into the labels and buttons and stamps every button with the
 * row's index path, so the screen can tell which row and part a tap came from. The cell keeps no
 * choice of its own: its buttons only reflect the row last passed to show().
 */
#include "Meetings/ProjectMeetingCell.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Foundation/Memory.h"
#include "Meetings/ServiceTime.h"

namespace {

constexpr double kFontSize = 15;

std::shared_ptr<CustomLabel> centredLabel(const gfx::Rect& frame)
{
    auto label = CustomLabel::create(frame);
    label->setFont(gfx::Font::system(kFontSize));
    label->setTextColor(HouseColors::text);
    label->setTextAlignment(gfx::TextAlignment::Center);
    return label;
}

std::shared_ptr<CustomButton> columnButton(const gfx::Rect& frame)
{
    auto button = CustomButton::create(ui::ButtonType::Custom, frame);
    button->titleLabel().setFont(gfx::Font::system(kFontSize));
    button->setTitleColor(HouseColors::text);
    return button;
}

// `type` keeps the open flag on the button itself, and the title and colour show it, so a closed
// part reads "不可约" in theme red.
void showPart(CustomButton& button, bool open)
{
    button.type = open;
    button.setTitleNormal(open ? "可约" : "不可约");
    button.setTitleColor(open ? HouseColors::text : HouseColors::themeRed);
}

} // namespace

std::shared_ptr<ProjectMeetingCell> ProjectMeetingCell::create(ui::TableViewCellStyle style,
                                                               const std::string& reuseIdentifier)
{
    auto cell = std::shared_ptr<ProjectMeetingCell>(new ProjectMeetingCell(style, reuseIdentifier));
    // Only the three part buttons are connected to partTapped; the cell gives the city button no
    // target.
    for (CustomButton* part : {cell->morningButton.get(), cell->afternoonButton.get(), cell->nightButton.get()})
        part->addTarget(fnd::weakRef(cell.get()), &ProjectMeetingCell::partTapped);
    return cell;
}

ProjectMeetingCell::ProjectMeetingCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    ui::View& content = *contentView();
    // Five equal columns: at a 375-point width each is 75 points, so the city starts at 75 and the
    // parts at 150, 225 and 300, while the two labels stack in the first column in halves of
    // kHeight (24 points each).
    const double column = screenWidth() / 5;
    const double half = kHeight / 2;

    weekLabel = centredLabel({0, 0, column, half});
    weekLabel->setFont(gfx::Font::system(18));
    weekLabel->setTextFont(kFontSize);
    content.addSubview(weekLabel);
    dateLabel = centredLabel({0, half, column, half});
    content.addSubview(dateLabel);

    cityButton = columnButton({column, 0, column, kHeight});
    cityButton->setName("cityButton");
    content.addSubview(cityButton);

    // The codes name morning, afternoon and evening in column order; the delegate tells the part
    // from `which`, not from the button's title.
    const char* codes[] = {"1", "2", "3"};
    std::shared_ptr<CustomButton>* parts[] = {&morningButton, &afternoonButton, &nightButton};
    for (size_t part = 0; part < 3; ++part) {
        auto button = columnButton({column * static_cast<double>(2 + part), 0, column, kHeight});
        button->which = codes[part];
        content.addSubview(button);
        *parts[part] = button;
    }
}

void ProjectMeetingCell::show(const OfferedTimesDraft::Row& row, const ui::IndexPath& indexPath)
{
    weekLabel->setText("周" + serviceTime::weekdayName(row.day));
    dateLabel->setText(serviceTime::monthAndDay(row.day));
    cityButton->setTitleNormal(row.city);
    showPart(*morningButton, row.open.morning);
    showPart(*afternoonButton, row.open.afternoon);
    showPart(*nightButton, row.open.evening);
    // Every button, city included, gets the row's index path on every show, so a reused cell never
    // reports the row it showed before.
    for (CustomButton* button : {cityButton.get(), morningButton.get(), afternoonButton.get(), nightButton.get()})
        button->indexPath = indexPath;
}

void ProjectMeetingCell::partTapped(CustomButton& button)
{
    // The delegate is weak: once the screen is gone, a tap does nothing.
    if (std::shared_ptr<cellbuttondeleagte> screen = delegate.lock())
        screen->addaciton(button);
}
