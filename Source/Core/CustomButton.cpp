/*
 * Implements CustomButton's one-call setters, each a single call into ui::Button state.
 */
#include "Core/CustomButton.h"

#include "Core/ScreenWidthFont.h"
#include "UI/Label.h"

std::shared_ptr<CustomButton> CustomButton::create(ui::ButtonType type, const gfx::Rect& frame)
{
    // The constructor is protected, so create() is the way to make one, and it always yields a
    // shared_ptr.
    return std::shared_ptr<CustomButton>(new CustomButton(type, frame));
}

CustomButton::CustomButton(ui::ButtonType type, const gfx::Rect& frame) : ui::Button(type, frame) {}

void CustomButton::setTextFont(double size)
{
    // On other widths the title keeps whatever font it had.
    if (screenWidthTakesFontSize())
        titleLabel().setFont(gfx::Font::system(size));
}

void CustomButton::setTextColorWithR(int32_t r, int32_t g, int32_t b, int32_t p)
{
    // Only the normal state's title colour is set.
    setTitleColor(gfx::Color::rgb(r, g, b, p), ui::ControlState::Normal);
}

void CustomButton::setBackGroundColorWithR(int32_t r, int32_t g, int32_t b, int32_t p)
{
    setBackgroundColor(gfx::Color::rgb(r, g, b, p));
}

void CustomButton::setBorderColorWithR(int32_t r, int32_t g, int32_t b, int32_t p)
{
    setBorderColor(gfx::Color::rgb(r, g, b, p));
}

void CustomButton::setCornerRadius(double radius)
{
    ui::Button::setCornerRadius(radius);
    // Clipping makes the subviews and background follow the rounded corners.
    setClipsToBounds(true);
}

void CustomButton::setTitleNormal(const std::string& title)
{
    setTitle(title, ui::ControlState::Normal);
}

void CustomButton::setTitleHeigh(const std::string& title)
{
    setTitle(title, ui::ControlState::Highlighted);
}
