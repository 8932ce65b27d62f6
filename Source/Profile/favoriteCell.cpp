/*
 * Draws a bordered chip whose background and label colour follow the cell's selection; showState
 * runs on construction, on a new label and on each selection change so the look always matches
 * isSelected.
 */
#include "Profile/favoriteCell.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"

std::shared_ptr<favoriteCell> favoriteCell::create(const gfx::Rect& frame)
{
    return std::shared_ptr<favoriteCell>(new favoriteCell(frame));
}

favoriteCell::favoriteCell(const gfx::Rect& frame)
    : ui::CollectionViewCell(frame)
{
    setCornerRadius(2);
    setClipsToBounds(true);
    setBorderWidth(0.8);
    setBorderColor(HouseColors::line);
    showState();
}

void favoriteCell::setNamelable(std::shared_ptr<CustomLabel> label)
{
    // Iterates a copy because removal changes the subview list; this also clears the previous
    // label, as the panel hands a new one each time.
    for (const auto& subview : std::vector(contentView()->subviews()))
        subview->removeFromSuperview();
    namelable = std::move(label);
    if (namelable)
        contentView()->addSubview(namelable);
    showState();
}

void favoriteCell::selectedStateDidChange()
{
    showState();
}

void favoriteCell::showState()
{
    const bool chosen = isSelected();
    setBackgroundColor(chosen ? HouseColors::highlight : gfx::Color::white());
    if (namelable)
        namelable->setTextColor(chosen ? gfx::Color::white() : HouseColors::text);
}
