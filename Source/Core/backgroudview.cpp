/*
 * Builds a view that shows one message: create sets the frame first and only then adds the label,
 * so the label is centred on the view's final bounds. The label is sized from the message as
 * measured at 17 points, though it draws in 15-point bold.
 */
#include "Core/backgroudview.h"

#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "Graphics/TextLayout.h"
#include "UI/Label.h"

std::shared_ptr<backgroudview> backgroudview::create(const gfx::Rect& frame, const std::string& message)
{
    // The constructor is protected, so the view is made with new inside create.
    auto view = std::shared_ptr<backgroudview>(new backgroudview(frame));
    view->drawviewWihtMeesa(message);
    return view;
}

void backgroudview::drawviewWihtMeesa(const std::string& message)
{
    gfx::Rect measured = calculateheight(message, 17);
    auto label = ui::Label::create({0, 0, measured.width(), measured.height()});
    label->setCenter({bounds().width() / 2, bounds().height() / 2});
    label->setText(message);
    label->setTextColor(HouseColors::text);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setFont(gfx::Font::boldSystem(15));
    addSubview(label);
}

gfx::Rect backgroudview::calculateheight(const std::string& text, double fontSize) const
{
    gfx::TextStyle style{gfx::Font::system(fontSize), gfx::TextAlignment::Left, gfx::LineBreak::WordWrap, 0};
    return {{0, 0}, gfx::measure(text, style, screenWidth() - 20, 1000).size};
}
