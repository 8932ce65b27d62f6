/*
 * Builds the meeting-text row. The constructor makes one word-wrapping label, pinned inside the
 * content view with an automatic height, and setupAutoHeight ties the row to it. setPmd puts the
 * model's conference text into the label and asks for layout again.
 */
#include "Projects/secondCell.h"

#include "Core/HouseLook.h"
#include "Projects/ProjectDetailLayout.h"
#include "Projects/projectDetailsMd.h"
#include "UI/Label.h"

std::shared_ptr<secondCell> secondCell::create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<secondCell>(new secondCell(style, reuseIdentifier));
}

secondCell::secondCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    // Taps on this row do not highlight it.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    conference = ui::Label::create();
    conference->setFont(gfx::Font::system(ProjectDetailLayout::kConferenceFontSize));
    conference->setTextColor(HouseColors::secondaryText);
    // Zero lines lets the label grow to as many lines as the text needs, and the auto height then
    // follows that.
    conference->setNumberOfLines(0);
    conference->setLineBreakMode(gfx::LineBreak::WordWrap);
    ui::View& content = *contentView();
    content.addSubview(conference);
    // The table measures this row without the cell (ProjectDetailLayout::conferenceRowHeight).
    const double inset = ProjectDetailLayout::kConferenceInset;
    const double margin = ProjectDetailLayout::kConferenceMargin;
    layout(*conference).leftSpaceToView(content, inset).rightSpaceToView(content, inset)
        .topSpaceToView(content, margin).autoHeight();
    setupAutoHeight(*conference, margin);
}

void secondCell::setPmd(const projectDetailsMd& pmd)
{
    conference->setText(projectDetailsMd::shown(pmd.conference));
    // Needed on reuse, so that a longer or shorter text is measured again.
    setNeedsLayout();
}
