/*
 * Builds a project's summary views into a table cell and refills them from a ProjectSummary. The
 * constructor creates the views, adds all seven to the cell's content view and chains them
 * vertically with the cell's layout helper, so a taller wrapped text pushes the rows below it
 * down. show() then sets every text and picture and asks for a new layout.
 */
#include "Projects/ProjectSummaryViews.h"

#include "Core/HouseLook.h"
#include "Projects/ProjectCardText.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

namespace {

constexpr gfx::Color kNameColor = HouseColors::projectTitle;
constexpr gfx::Color kIntroColor = HouseColors::secondaryText;
constexpr gfx::Color kDetailColor = HouseColors::text;
constexpr gfx::Color kPictureBorder = HouseColors::line;

std::shared_ptr<ui::Label> makeLabel(double fontSize, gfx::Color color, bool wraps)
{
    auto label = ui::Label::create();
    label->setFont(gfx::Font::system(fontSize));
    label->setTextColor(color);
    // A wrapping label takes as many lines as its text needs, broken between words; the others
    // keep the label's default line count.
    if (wraps) {
        label->setNumberOfLines(0);
        label->setLineBreakMode(gfx::LineBreak::WordWrap);
    }
    return label;
}

} // namespace

ProjectSummaryViews::ProjectSummaryViews(ui::TableViewCell& cell)
{
    projectImage = ui::ImageView::create();
    // A radius of half the 60-point width makes the picture round.
    projectImage->setCornerRadius(30);
    projectImage->setClipsToBounds(true);
    projectImage->setBorderWidth(1);
    projectImage->setBorderColor(kPictureBorder);
    projectName = makeLabel(18, kNameColor, false);
    projectIntrol = makeLabel(14, kIntroColor, true);
    fieldtag = ui::ImageView::createNamed("书签");
    field = makeLabel(14, kDetailColor, false);
    anmountTag = ui::ImageView::createNamed("金钱");
    amount = makeLabel(14, kDetailColor, false);

    ui::View& content = *cell.contentView();
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>> {
             projectImage, projectName, projectIntrol, fieldtag, field, anmountTag, amount})
        content.addSubview(view);
    // The vertical chain: picture 16 below the top, name level with it, introduction 10 under the
    // name, field row 20 under the introduction, amount icon 5 under the field icon.
    cell.layout(*projectImage).widthIs(60).heightEqualToWidth().topSpaceToView(content, 16).leftSpaceToView(content, 20);
    cell.layout(*projectName).topEqualToView(*projectImage).leftSpaceToView(*projectImage, 14)
        .rightSpaceToView(content, 50).autoHeight();
    cell.layout(*projectIntrol).topSpaceToView(*projectName, 10).leftEqualToView(*projectName)
        .rightSpaceToView(content, 20).autoHeight();
    cell.layout(*fieldtag).widthIs(20).heightIs(20).topSpaceToView(*projectIntrol, 20).leftEqualToView(*projectImage);
    cell.layout(*field).topEqualToView(*fieldtag).leftSpaceToView(*fieldtag, 10).rightEqualToView(*projectIntrol)
        .autoHeight();
    cell.layout(*anmountTag).widthIs(20).heightIs(20).topSpaceToView(*fieldtag, 5).leftEqualToView(*fieldtag);
    cell.layout(*amount).topSpaceToView(*field, 10).leftEqualToView(*field).rightEqualToView(*field).autoHeight();
    // The cell's height is measured from the bottom of the 金钱 icon plus 14, not from the amount
    // label.
    cell.setupAutoHeight(*anmountTag, 14);
}

void ProjectSummaryViews::show(const ProjectSummary& summary)
{
    // A project without a picture shows none (and asks for nothing).
    if (summary.imageList.empty())
        projectImage->setImage(nullptr);
    else
        projectImage->setImageWithURL(summary.imageList);
    projectName->setText(summary.name);
    projectIntrol->setText(introductionText(summary.intro));
    field->setText(summary.field);
    // amountLength counts the characters at the start of the line that form the amount; only that
    // span is painted in the theme's red.
    AmountLine line = amountLine(summary.amount, summary.city, summary.raund);
    amount->setText(line.text);
    amount->setColorSpans({{0, line.amountLength, HouseColors::themeRed}});
    // The labels' heights depend on their new texts, so the content view is laid out again.
    if (projectImage->superview())
        projectImage->superview()->setNeedsLayout();
}
