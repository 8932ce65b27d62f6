/*
 * A bare table row that never highlights when selected. clear strips its content view, so that the
 * table can fill the row anew each time it shows it.
 */
#include "Projects/thirdCell.h"

std::shared_ptr<thirdCell> thirdCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<thirdCell>(new thirdCell(style, reuseIdentifier));
}

thirdCell::thirdCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

void thirdCell::clear()
{
    // Removing changes the list being walked: take a copy first.
    const std::vector<std::shared_ptr<ui::View>> views = contentView()->subviews();
    // An already empty content view leaves nothing to remove.
    for (const std::shared_ptr<ui::View>& view : views)
        view->removeFromSuperview();
}
