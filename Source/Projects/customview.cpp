/*
 * Draws one detail item: a 6-point bullet image at the left and a grey 14-point label 5 points to
 * its right. setText then sets the label's height to what its wrapped text needs.
 */
#include "Projects/customview.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "UI/ImageView.h"

namespace {

constexpr double kBulletSize = 6;
// 6 + 5 = 11: the text starts 11 points from the left edge.
constexpr double kTextLeft = kBulletSize + 5;

} // namespace

std::shared_ptr<customview> customview::create(const gfx::Rect& frame)
{
    return std::shared_ptr<customview>(new customview(frame));
}

customview::customview(const gfx::Rect& frame)
    : ui::View(frame)
{
    drawview();
}

void customview::drawview()
{
    m_bullet = ui::ImageView::createNamed("显示", {0, 4, kBulletSize, kBulletSize});
    addSubview(m_bullet);
    // The width is clamped at zero, so a view narrower than 11 points gets a zero-width label. The
    // height stays 0 until setText.
    m_lable = CustomLabel::create({kTextLeft, 0, std::max(0.0, frame().width() - kTextLeft), 0});
    m_lable->setTextColor(HouseColors::secondaryText);
    m_lable->setFont(gfx::Font::system(14));
    addSubview(m_lable);
}

void customview::setText(const std::string& text)
{
    m_lable->setText(text);
    gfx::Rect frame = m_lable->frame();
    frame.size.height = m_lable->sizeThatFits({frame.width(), 1000}).height;
    // Only the height changes; the label keeps its left edge and its width.
    m_lable->setFrame(frame);
}
