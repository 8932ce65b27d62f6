/*
 * Draws a filter chip whose look follows its selected state. The constructor styles a centred
 * one-line label that fills the content view, and showLook recolours it each time the collection
 * view changes the selection.
 */
#include "Projects/shaixuanCell.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"

namespace {

constexpr gfx::Color kChosenBackground = HouseColors::highlight;
constexpr gfx::Color kBorder = HouseColors::secondaryText;

} // namespace

std::shared_ptr<shaixuanCell> shaixuanCell::create(const gfx::Rect& frame)
{
    return std::shared_ptr<shaixuanCell>(new shaixuanCell(frame));
}

shaixuanCell::shaixuanCell(const gfx::Rect& frame)
    : ui::CollectionViewCell(frame)
    , m_lable(CustomLabel::create())
{
    m_lable->setFont(kTextFont);
    m_lable->setTextAlignment(gfx::TextAlignment::Center);
    m_lable->setNumberOfLines(1);
    m_lable->setLineBreakMode(gfx::LineBreak::TailTruncation);
    m_lable->setCornerRadius(3);
    contentView()->addSubview(m_lable);
    // Runs once at construction, so a new chip shows the look of its current state before any
    // selection change.
    showLook();
}

void shaixuanCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    // Runs on every layout, so a chip the layout resizes keeps its label filling it.
    m_lable->setFrame(contentView()->bounds());
}

void shaixuanCell::selectedStateDidChange()
{
    showLook();
}

void shaixuanCell::showLook()
{
    m_lable->setBackgroundColor(isSelected() ? kChosenBackground : gfx::Color::white());
    m_lable->setTextColor(isSelected() ? gfx::Color::white() : HouseColors::text);
    m_lable->setBorderColor(kBorder);
    // A chosen chip gets width 0, so only the not-chosen look shows the kBorder outline.
    m_lable->setBorderWidth(isSelected() ? 0 : 0.6);
}
