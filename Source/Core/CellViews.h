#pragma once
#include <memory>
#include <string>
#include "Graphics/Color.h"
#include "Core/CustomButton.h"
#include "Graphics/TextLayout.h"
#include "UI/View.h"

class CustomLabel;
namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// One-call makers for the labels, buttons and pictures the list cells repeat.
// Each maker adds the view it makes to `parent`, so that a cell places it on
// the next line through its layout helper.
namespace cellViews {

// How a text looks.
struct TextLook {
    double size = 14;
    gfx::Color color = gfx::Color::black();
    gfx::TextAlignment alignment = gfx::TextAlignment::Left;
    // 0: as many lines as the text needs, wrapped at words; more: at most
    // that many, the last one cut with an ellipsis.
    long lines = 0;
    // The size only by the screen-width rule (CustomLabel::setTextFont),
    // otherwise always the system font of `size`.
    bool screenWidthFont = false;
};

std::shared_ptr<CustomLabel> label(ui::View& parent, const TextLook& look);
// A label that draws nothing but its `fill`: a dividing line.
std::shared_ptr<ui::Label> line(ui::View& parent, gfx::Color fill);
// A plain view filled with `fill`: a card under a cell's texts.
std::shared_ptr<ui::View> filled(ui::View& parent, gfx::Color fill);

// Gives `button` the title (none when empty) in the size and colour of `look`.
void dress(ui::Button& button, const std::string& title, const TextLook& look);
// A button of any kind that has a create() with defaults, dressed so.
template <class ButtonKind = CustomButton>
std::shared_ptr<ButtonKind> button(ui::View& parent, const std::string& title, const TextLook& look)
{
    auto made = ButtonKind::create();
    dress(*made, title, look);
    parent.addSubview(made);
    return made;
}

// The picture `imageName`; none for an empty name.
std::shared_ptr<ui::ImageView> picture(ui::View& parent, const std::string& imageName = "");

} // namespace cellViews
