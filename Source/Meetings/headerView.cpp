/*
 * Lays fixed white labels on an orange strip `kHeight` high, with the width split into five
 * columns: date, city, then one column for each part of the day.
 */
#include "Meetings/headerView.h"

#include "Core/HouseLook.h"
#include "UI/Label.h"

namespace {

std::shared_ptr<ui::Label> whiteLabel(const gfx::Rect& frame, const char* text, double size,
                                      gfx::TextAlignment alignment = gfx::TextAlignment::Center)
{
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(gfx::Font::system(size));
    label->setTextColor(gfx::Color::white());
    label->setTextAlignment(alignment);
    return label;
}

} // namespace

std::shared_ptr<headerView> headerView::create(double width)
{
    auto header = std::shared_ptr<headerView>(new headerView(width));
    // With a width of 375 each column is 75, and the three parts start at x 150, 225 and 300.
    const double column = width / 5;
    const double half = kHeight / 2;
    header->addSubview(whiteLabel({22, 22, 53, 18}, "日期", 18, gfx::TextAlignment::Left));
    header->addSubview(whiteLabel({column, 22, column, 18}, "城市", 18));
    struct Part {
        const char* name;
        const char* hours;
    };
    // These hour ranges are display text written here, not read from `timeSlots::parts()`.
    const Part parts[] = {{"上午", "9:00-12:00"}, {"下午", "12:00-18:00"}, {"晚上", "18:00-23:00"}};
    double x = 2 * column;
    for (const Part& part : parts) {
        // Each part's name fills the top 31 points at size 16, and its hours fill the bottom 31 at
        // size 12.
        header->addSubview(whiteLabel({x, 0, column, half}, part.name, 16));
        header->addSubview(whiteLabel({x, half, column, half}, part.hours, 12));
        x += column;
    }
    return header;
}

headerView::headerView(double width)
    : ui::View({0, 0, width, kHeight})
{
    setBackgroundColor(HouseColors::highlight);
}
