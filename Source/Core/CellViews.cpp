/*
 * Builds and attaches the standard cell subviews. Each maker creates its view, styles it from a
 * TextLook or a fill colour, adds it to `parent` and returns it so the cell keeps a handle. Fonts
 * go through one helper, so labels and button titles follow the same screen-width rule.
 */
#include "Core/CellViews.h"

#include "Core/CustomLabel.h"
#include "Core/ScreenWidthFont.h"
#include "Graphics/Image.h"
#include "UI/ImageView.h"

namespace cellViews {

namespace {

void setFont(ui::Label& label, const TextLook& look)
{
    // With screenWidthFont set, the font changes only on widths the screen-width rule accepts;
    // elsewhere the view keeps its default font.
    if (!look.screenWidthFont || screenWidthTakesFontSize())
        label.setFont(gfx::Font::system(look.size));
}

} // namespace

std::shared_ptr<CustomLabel> label(ui::View& parent, const TextLook& look)
{
    auto made = CustomLabel::create();
    setFont(*made, look);
    made->setTextColor(look.color);
    made->setTextAlignment(look.alignment);
    // Zero keeps CustomLabel's own word wrapping with no line limit.
    if (look.lines > 0) {
        made->setNumberOfLines(look.lines);
        made->setLineBreakMode(gfx::LineBreak::TailTruncation);
    }
    parent.addSubview(made);
    return made;
}

std::shared_ptr<ui::Label> line(ui::View& parent, gfx::Color fill)
{
    auto made = ui::Label::create();
    made->setBackgroundColor(fill);
    parent.addSubview(made);
    return made;
}

std::shared_ptr<ui::View> filled(ui::View& parent, gfx::Color fill)
{
    auto made = ui::View::create();
    made->setBackgroundColor(fill);
    parent.addSubview(made);
    return made;
}

void dress(ui::Button& button, const std::string& title, const TextLook& look)
{
    if (!title.empty())
        button.setTitle(title);
    setFont(button.titleLabel(), look);
    button.setTitleColor(look.color);
}

std::shared_ptr<ui::ImageView> picture(ui::View& parent, const std::string& imageName)
{
    auto made = imageName.empty() ? ui::ImageView::create() : ui::ImageView::createNamed(imageName);
    parent.addSubview(made);
    return made;
}

} // namespace cellViews
