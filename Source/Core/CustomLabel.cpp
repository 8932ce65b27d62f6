/*
 * Implements CustomLabel's setters and its static text measurers. The measurers lay text out in a
 * box as wide as the screen less 20 points and at most 1000 points high.
 */
#include "Core/CustomLabel.h"

#include "Core/ScreenSize.h"
#include "Core/ScreenWidthFont.h"
#include "Graphics/TextLayout.h"

namespace {

constexpr double kMargin = 20;
constexpr double kMaxHeight = 1000;

gfx::Size measureInScreenBox(const std::string& text, double fontSize)
{
    gfx::TextStyle style{gfx::Font::system(fontSize), gfx::TextAlignment::Left, gfx::LineBreak::WordWrap, 0};
    // E.g. on a 375-point screen the box is 355 points wide, so a longer text wraps and its height
    // grows line by line, up to 1000.
    return gfx::measure(text, style, screenWidth() - kMargin, kMaxHeight).size;
}

} // namespace

std::shared_ptr<CustomLabel> CustomLabel::create(const gfx::Rect& frame)
{
    return std::shared_ptr<CustomLabel>(new CustomLabel(frame));
}

CustomLabel::CustomLabel(const gfx::Rect& frame) : ui::Label(frame)
{
    // Every label starts out wrapping at words with unlimited lines; a caller that wants a limit
    // overrides it.
    setLineBreakMode(gfx::LineBreak::WordWrap);
    setNumberOfLines(0);
}

void CustomLabel::setTextFont(double size)
{
    if (screenWidthTakesFontSize())
        setFont(gfx::Font::system(size));
}

void CustomLabel::setTextColorWithR(int32_t r, int32_t g, int32_t b, int32_t p)
{
    setTextColor(gfx::Color::rgb(r, g, b, p));
}

void CustomLabel::setBackGroundColorWithR(int32_t r, int32_t g, int32_t b, int32_t p)
{
    setBackgroundColor(gfx::Color::rgb(r, g, b, p));
}

void CustomLabel::setBorderColorWithR(int32_t r, int32_t g, int32_t b, int32_t p)
{
    setBorderColor(gfx::Color::rgb(r, g, b, p));
}

void CustomLabel::setCornerRadius(double radius)
{
    ui::Label::setCornerRadius(radius);
    setClipsToBounds(true);
}

double CustomLabel::calculateheight(const std::string& text)
{
    return measureInScreenBox(text, 16).height;
}

double CustomLabel::calculatewidth(const std::string& text)
{
    // Measured at 14 points while the height uses 16, so the two results describe different
    // layouts.
    return measureInScreenBox(text, 14).width;
}
