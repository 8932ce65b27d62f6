/*
 * Builds the project card of a list. create wires "没兴趣" to the cell, the constructor adds the
 * views and places them with relative constraints, and setMd refills them from a project model. A
 * shared summary view set fills the upper card. Below a divider sits a row with the read count,
 * the collect picture and title, and "没兴趣". Only "没兴趣" reports through the delegate. The collect
 * buttons just carry the project id and the collected flag for the list's own handlers.
 */
#include "Projects/shouyeProjectCell.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Foundation/Memory.h"
#include "Projects/ProjectSummaryViews.h"
#include "Projects/newProjectMd.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

namespace {


// Makes the small grey-titled text buttons of the bottom row.
std::shared_ptr<CustomButton> makeTextButton(const std::string& title)
{
    auto button = CustomButton::create();
    button->setTitleNormal(title);
    button->titleLabel().setFont(gfx::Font::system(12));
    button->setTitleColor(HouseColors::secondaryText);
    return button;
}

} // namespace

std::shared_ptr<shouyeProjectCell> shouyeProjectCell::create(ui::TableViewCellStyle style,
                                                             const std::string& reuseIdentifier)
{
    auto cell = std::shared_ptr<shouyeProjectCell>(new shouyeProjectCell(style, reuseIdentifier));
    // Wired after construction, once the cell is owned by its shared pointer.
    cell->notInterest->addTarget(fnd::weakRef(cell.get()), &shouyeProjectCell::addnotInterestAction);
    return cell;
}

shouyeProjectCell::shouyeProjectCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    buildViews();
    layOutViews();
}

// Defaulted here, where ProjectSummaryViews is a complete type, because the unique_ptr member
// needs that type to delete it.
shouyeProjectCell::~shouyeProjectCell() = default;

void shouyeProjectCell::buildViews()
{
    ui::View& content = *contentView();
    m_bgview = ui::View::create();
    m_bgview->setBackgroundColor(gfx::Color::white());
    content.addSubview(m_bgview);
    // Must exist before layOutViews, which anchors the divider line to its anmountTag.
    m_summary = std::make_unique<ProjectSummaryViews>(*this);
    m_xian = ui::View::create();
    m_xian->setBackgroundColor(HouseColors::line);
    viewlable = CustomLabel::create();
    // Takes touches so the list can attach its tap to this label.
    viewlable->setUserInteractionEnabled(true);
    viewlable->setName("viewlable");
    m_readtag = ui::ImageView::createNamed("浏览");
    m_readnumber = ui::Label::create();
    m_readnumber->setFont(gfx::Font::system(12));
    m_readnumber->setTextColor(HouseColors::secondaryText);
    collectImage = CustomButton::create();
    collectImage->setName("collectImage");
    collect = makeTextButton("收藏");
    notInterest = makeTextButton("没兴趣");
    m_notInTag = ui::ImageView::createNamed("没兴趣");
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             m_xian, viewlable, m_readtag, m_readnumber, collectImage, collect, notInterest, m_notInTag})
        content.addSubview(view);
}

void shouyeProjectCell::layOutViews()
{
    ui::View& content = *contentView();
    // The white background starts 10 below the content top, leaving a 10-point gap above each
    // card.
    layout(*m_bgview).topSpaceToView(content, 10).leftSpaceToView(content, 0).rightSpaceToView(content, 0)
        .bottomSpaceToView(content, 0);
    layout(*m_xian).heightIs(0.8).leftSpaceToView(content, 0).rightSpaceToView(content, 0)
        .topSpaceToView(*m_summary->anmountTag, 14);
    // Ends at the divider, so the bottom row's buttons are not under it.
    layout(*viewlable).topSpaceToView(content, 0).leftSpaceToView(content, 0).rightSpaceToView(content, 0)
        .bottomSpaceToView(*m_xian, 0);
    layout(*m_readtag).widthIs(20).heightIs(20).leftSpaceToView(content, 30).topSpaceToView(*m_xian, 10);
    layout(*m_readnumber).widthIs(50).heightIs(12).leftSpaceToView(*m_readtag, 5).topSpaceToView(*m_xian, 14);
    // Starts 30 left of the screen middle. On a 375-wide screen that is at x 157.5.
    layout(*collectImage).widthIs(20).heightIs(20).topEqualToView(*m_readtag)
        .leftSpaceToView(content, screenWidth() / 2 - 30);
    layout(*collect).widthIs(30).heightIs(12).topEqualToView(*m_readnumber).leftSpaceToView(*collectImage, 5);
    layout(*notInterest).widthIs(40).heightIs(12).topEqualToView(*m_readnumber).rightSpaceToView(content, 34);
    layout(*m_notInTag).widthIs(20).heightIs(20).topEqualToView(*m_readtag).rightSpaceToView(*notInterest, 5);
    // The row's height ends 10 below m_readtag. That tag sits 10 below the divider and is 20 tall,
    // so the card ends 40 below the divider.
    setupAutoHeight(*m_readtag, 10);
}

void shouyeProjectCell::setMd(const newProjectMd& md)
{
    m_summary->show({md.imageList, md.name, md.intro, md.field, md.amount, md.city, md.raund});
    m_readnumber->setText(md.readNum);
    // The title is always "收藏". Only the picture and the flags change with the collected state.
    collect->setTitleNormal("收藏");
    showCollected(md.isCollected());
    // All three buttons get the id, so a handler can tell the project from the tapped button
    // alone.
    for (CustomButton* button : {collect.get(), collectImage.get(), notInterest.get()})
        button->projectId = md.myid;
    setNeedsLayout();
}

void shouyeProjectCell::showCollected(bool collected)
{
    collectImage->setImage(gfx::imageNamed(collected ? "首页 收藏@2x副本" : "首页 收藏"));
    // Both collect buttons keep the flag, so a tap on either can read the current state.
    collectImage->type = collected;
    collect->type = collected;
}

const std::string& shouyeProjectCell::projectId() const
{
    // Any of the three buttons would do, since setMd gives them the same id.
    return collect->projectId;
}

void shouyeProjectCell::addnotInterestAction(CustomButton& button)
{
    // The delegate is weak. Once the list is gone, a tap does nothing.
    if (std::shared_ptr<projectCellDelegate> receiver = delegate.lock())
        receiver->notInterestWithID(button);
}
