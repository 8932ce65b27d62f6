#include "Projects/secondCell.h"

#include "Core/HouseLook.h"
#include "Projects/projectDetailsMd.h"
#include "UI/Label.h"

std::shared_ptr<secondCell> secondCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<secondCell>(new secondCell(style, reuseIdentifier));
}

secondCell::secondCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    conference = ui::Label::create();
    conference->setFont(gfx::Font::system(14));
    conference->setTextColor(HouseColors::secondaryText);
    conference->setNumberOfLines(0);
    conference->setLineBreakMode(gfx::LineBreak::WordWrap);
    ui::View& content = *contentView();
    content.addSubview(conference);
    layout(*conference).leftSpaceToView(content, 16).rightSpaceToView(content, 16).topSpaceToView(content, 17)
        .autoHeight();
    setupAutoHeight(*conference, 17);
}

void secondCell::setPmd(const projectDetailsMd& pmd)
{
    conference->setText(projectDetailsMd::shown(pmd.conference));
    setNeedsLayout();
}
