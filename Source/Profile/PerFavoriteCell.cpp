/*
 * Builds a preference row whose three views are made lazily on first access and put into the
 * content view by setStr. layoutSubviews then places them by the screen's width rather than the
 * cell's own.
 */
#include "Profile/PerFavoriteCell.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "UI/ImageView.h"

std::shared_ptr<PerFavoriteCell> PerFavoriteCell::create(ui::TableViewCellStyle style,
                                                         const std::string& reuseIdentifier)
{
    // The constructor is protected, so the shared pointer is built with new here rather than
    // std::make_shared.
    return std::shared_ptr<PerFavoriteCell>(new PerFavoriteCell(style, reuseIdentifier));
}

PerFavoriteCell::PerFavoriteCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
}

void PerFavoriteCell::setStr(const std::string& text)
{
    m_str = text;
    leftLable()->setText(text);
    // Only here do the views join the content view, so setStr must run before the row shows
    // anything.
    contentView()->addSubview(leftLable());
    contentView()->addSubview(acationImage());
    contentView()->addSubview(rightLable());
}

std::shared_ptr<CustomLabel> PerFavoriteCell::leftLable()
{
    if (!m_leftLable) {
        m_leftLable = CustomLabel::create();
        m_leftLable->setTextFont(16);
        m_leftLable->setTextColor(HouseColors::text);
        m_leftLable->setNumberOfLines(1);
    }
    return m_leftLable;
}

std::shared_ptr<CustomLabel> PerFavoriteCell::rightLable()
{
    if (!m_rightLable) {
        m_rightLable = CustomLabel::create();
        m_rightLable->setName("rightLable");
        m_rightLable->setTextFont(14);
        m_rightLable->setTextColor(HouseColors::highlight);
        m_rightLable->setTextAlignment(gfx::TextAlignment::Right);
        // Many chosen names end in an ellipsis rather than wrap out of the row.
        m_rightLable->setNumberOfLines(1);
        m_rightLable->setLineBreakMode(gfx::LineBreak::TailTruncation);
    }
    return m_rightLable;
}

std::shared_ptr<ui::ImageView> PerFavoriteCell::acationImage()
{
    if (!m_acationImage)
        m_acationImage = ui::ImageView::createNamed("我的进入箭头");
    return m_acationImage;
}

void PerFavoriteCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double width = screenWidth();
    const double height = bounds().height();
    // On a 375-point screen the right label spans 80 to 331 and the arrow 341 to 359, 25 points
    // off the edge. The arrow is centred vertically by subtracting half of its 18-point side from
    // half the height.
    leftLable()->setFrame({16, 0, 70, height});
    rightLable()->setFrame({80, 0, width - 124, height});
    acationImage()->setFrame({width - 25 - 9, height / 2 - 9, 18, 18});
}
