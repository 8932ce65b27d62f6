/*
 * A collection cell holding one centred label, whose frame is recomputed from the cell's bounds on
 * every layout pass.
 */
#include "Meetings/timeMeetingCell.h"

#include "Core/CustomLabel.h"

namespace {

constexpr double kLabelHeight = 25;

} // namespace

std::shared_ptr<timeMeetingCell> timeMeetingCell::create(const gfx::Rect& frame)
{
    return std::shared_ptr<timeMeetingCell>(new timeMeetingCell(frame));
}

timeMeetingCell::timeMeetingCell(const gfx::Rect& frame)
    : ui::CollectionViewCell(frame)
    , lable(CustomLabel::create())
{
    lable->setTextAlignment(gfx::TextAlignment::Center);
    contentView()->addSubview(lable);
}

void timeMeetingCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    double width = bounds().width();
    // The label is centred vertically: in a 40-point-high cell its top is (40 - 25) / 2 = 7.5. A
    // cell shorter than 25 points gives the label a negative top.
    lable->setFrame({0, (bounds().height() - kLabelHeight) / 2, width, kLabelHeight});
}
