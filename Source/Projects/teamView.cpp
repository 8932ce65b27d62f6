/*
 * Places one team member by hand instead of with constraints. The constructor makes a 40-point
 * round portrait at x 16 and three one-line labels. setMember fills the texts and derives each
 * label's frame from the frames before it: the name and position take the width of their measured
 * text.
 */
#include "Projects/teamView.h"

#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/helperTool.h"
#include "Core/ScreenSize.h"
#include "Graphics/Image.h"
#include "Projects/ProjectTeam.h"
#include "UI/ImageView.h"

namespace {

std::shared_ptr<CustomLabel> makeLabel(double fontSize, gfx::Color color)
{
    auto label = CustomLabel::create();
    label->setFont(gfx::Font::system(fontSize));
    label->setTextColor(color);
    // One line each: a long text ends in an ellipsis instead of running into the next member.
    label->setNumberOfLines(1);
    label->setLineBreakMode(gfx::LineBreak::TailTruncation);
    return label;
}

} // namespace

std::shared_ptr<teamView> teamView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<teamView>(new teamView(frame));
}

teamView::teamView(const gfx::Rect& frame)
    : ui::View(frame)
{
    m_header = ui::ImageView::createNamed("详情头像", {16, 0, 40, 40});
    // A radius of half the 40-point side makes the portrait a circle, and clipping cuts the
    // picture to it.
    m_header->setCornerRadius(20);
    m_header->setClipsToBounds(true);
    m_name = makeLabel(16, HouseColors::text);
    m_positon = makeLabel(14, HouseColors::text);
    m_introl = makeLabel(12, HouseColors::secondaryText);
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>> {m_header, m_name, m_positon, m_introl})
        addSubview(view);
}

void teamView::setMember(const projectMember& member)
{
    // An empty avatar leaves the portrait's picture as it is.
    if (!member.avatar.empty())
        m_header->setImageWithURL(member.avatar, gfx::imageNamed("详情头像"));
    // The text column starts 20 right of the portrait: 16 + 40 + 20 = 76.
    const double left = m_header->frame().maxX() + 20;
    m_name->setText(member.name);
    m_name->setFrame({left, 0, helperTool::calculateheight(member.name, 16).width(), 16});
    m_positon->setText(member.position);
    // Placed at y 2 with height 14, so its bottom meets the 16-point name's at 16.
    m_positon->setFrame({m_name->frame().maxX() + 10, 2, helperTool::calculateheight(member.position, 16).width(), 14});
    m_introl->setText(member.intro);
    // Sits at y 16 + 12 = 28. On a 375-wide screen it is 295 wide, ending at 371, and a longer
    // text is truncated.
    m_introl->setFrame({left, m_name->frame().maxY() + 12, screenWidth() - 80, 18});
}
