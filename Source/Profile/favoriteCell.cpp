#include "Profile/favoriteCell.h"

#include "Core/CustomLabel.h"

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
    setBorderColor(gfx::Color::rgb(199, 199, 199));
    showState();
}

void favoriteCell::setNamelable(std::shared_ptr<CustomLabel> label)
{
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
    setBackgroundColor(chosen ? gfx::Color::rgb(255, 160, 48) : gfx::Color::white());
    if (namelable)
        namelable->setTextColor(chosen ? gfx::Color::white() : gfx::Color::rgb(51, 51, 51));
}
