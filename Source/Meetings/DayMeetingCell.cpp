/*
 * A collection cell holding a 32-point round label, made at a fixed size.
 */
#include "Meetings/DayMeetingCell.h"

#include "Core/CustomLabel.h"

namespace {

constexpr double kDiameter = 32;

} // namespace

std::shared_ptr<DayMeetingCell> DayMeetingCell::create(const gfx::Rect& frame)
{
    return std::shared_ptr<DayMeetingCell>(new DayMeetingCell(frame));
}

DayMeetingCell::DayMeetingCell(const gfx::Rect& frame)
    : ui::CollectionViewCell(frame)
    , lable(CustomLabel::create({0, 0, kDiameter, kDiameter}))
{
    lable->setTextAlignment(gfx::TextAlignment::Center);
    lable->setCornerRadius(kDiameter / 2);
    lable->setTextFont(14);
    contentView()->addSubview(lable);
}

void DayMeetingCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    // The label is centred on the bounds moved to the origin, so it stays in the middle of any
    // cell size or bounds origin.
    lable->setCenter(bounds().offsetBy(-bounds().x(), -bounds().y()).center());
}
