/*
 * Factories and behaviour for reusable views and cells: a cell's content view starts at its size
 * and is refitted at each layout, and a selection change reaches selectedStateDidChange and a
 * redraw only when the state differs.
 */
#include "UI/CollectionViewCell.h"

namespace ui {

std::shared_ptr<CollectionReusableView> CollectionReusableView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<CollectionReusableView>(new CollectionReusableView(frame));
}

std::shared_ptr<CollectionViewCell> CollectionViewCell::create(const gfx::Rect& frame)
{
    return std::shared_ptr<CollectionViewCell>(new CollectionViewCell(frame));
}

CollectionViewCell::CollectionViewCell(const gfx::Rect& frame)
    : CollectionReusableView(frame)
    , m_contentView(View::create({0, 0, frame.width(), frame.height()}))
{
    addSubview(m_contentView);
}

void CollectionViewCell::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    selectedStateDidChange();
    setNeedsDisplay();
}

void CollectionViewCell::layoutSubviews()
{
    // Offsetting the bounds by their own origin gives a rect at zero: bounds (0, 40, 100, 50) give
    // (0, 0, 100, 50).
    m_contentView->setFrame(bounds().offsetBy(-bounds().x(), -bounds().y()));
}

} // namespace ui
