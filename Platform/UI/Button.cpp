/*
 * Implements a button whose title, title colour, image and background image are kept per control
 * state, falling back to the Normal value and then a default. Every setter and each state change
 * calls updateContent. updateContent pushes the current values into the title label and image view
 * and marks layout and display as needing work. layoutSubviews then centres image and title side
 * by side, and draw paints the background image.
 */
#include "UI/Button.h"

#include <algorithm>
#include "Graphics/Canvas.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

namespace ui {

namespace {

// The platform's default tint for system buttons and the look of their states.
constexpr gfx::Color kSystemTint = gfx::Color::rgb(0, 122, 255);
constexpr gfx::Color kSystemDisabled = gfx::Color::rgb(199, 199, 204);
constexpr double kHighlightedAlpha = 0.3;
constexpr double kTitleFontSize = 15;

} // namespace

std::shared_ptr<Button> Button::create(ButtonType type, const gfx::Rect& frame)
{
    return std::shared_ptr<Button>(new Button(type, frame));
}

Button::Button(ButtonType type, const gfx::Rect& frame)
    : Control(frame)
    , m_type(type)
    , m_titleLabel(Label::create())
    , m_imageView(ImageView::create())
{
    m_titleLabel->setFont(gfx::Font::system(kTitleFontSize));
    m_titleLabel->setTextAlignment(gfx::TextAlignment::Center);
    // The image view is added before the label, so the title draws above the image.
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    // Fills the subviews from the current state from the start.
    updateContent();
}

template <typename Value>
Value Button::lookup(const std::map<ControlState, Value>& values, ControlState state, Value fallback)
{
    // The state's own value comes first, then the Normal value, then the fallback: a Highlighted
    // title never set shows the Normal title.
    if (auto found = values.find(state); found != values.end())
        return found->second;
    if (auto normal = values.find(ControlState::Normal); normal != values.end())
        return normal->second;
    return fallback;
}

void Button::setTitle(const std::string& title, ControlState state)
{
    m_titles[state] = title;
    updateContent();
}

std::string Button::title(ControlState state) const
{
    return lookup(m_titles, state, std::string());
}

void Button::setTitleColor(gfx::Color color, ControlState state)
{
    m_titleColors[state] = color;
    updateContent();
}

gfx::Color Button::titleColor(ControlState state) const
{
    if (auto found = m_titleColors.find(state); found != m_titleColors.end())
        return found->second;
    // System buttons derive missing colours: Disabled gets the fixed grey, and Highlighted gets
    // the Normal colour (or the default tint) at alpha 0.3. A red Normal title therefore
    // highlights as faint red.
    if (m_type == ButtonType::System) {
        if (state == ControlState::Disabled)
            return kSystemDisabled;
        gfx::Color tint = lookup(m_titleColors, ControlState::Normal, kSystemTint);
        return state == ControlState::Highlighted ? tint.withAlpha(kHighlightedAlpha) : tint;
    }
    // Other types fall back to Normal, then white.
    return lookup(m_titleColors, state, gfx::Color::white());
}

void Button::setImage(gfx::ImagePtr image, ControlState state)
{
    m_images[state] = std::move(image);
    updateContent();
}

gfx::ImagePtr Button::image(ControlState state) const
{
    return lookup(m_images, state, gfx::ImagePtr());
}

void Button::setBackgroundImage(gfx::ImagePtr image, ControlState state)
{
    m_backgroundImages[state] = std::move(image);
    // Only a redraw is needed, since draw paints the background directly rather than through a
    // subview.
    setNeedsDisplay();
}

gfx::ImagePtr Button::backgroundImage(ControlState state) const
{
    return lookup(m_backgroundImages, state, gfx::ImagePtr());
}

void Button::addAction(std::function<void(Button&)> action)
{
    // Registered for TouchUpInside; the wrapper casts the sender back to Button before calling the
    // action.
    Control::addAction(ControlEvent::TouchUpInside, TargetAction<Control>([action = std::move(action)](Control& sender) {
        if (action)
            action(static_cast<Button&>(sender));
    }));
}

void Button::stateDidChange()
{
    updateContent();
}

void Button::updateContent()
{
    m_titleLabel->setText(currentTitle());
    m_titleLabel->setTextColor(currentTitleColor());
    m_imageView->setImage(currentImage());
    setNeedsLayout();
    setNeedsDisplay();
}

gfx::Size Button::sizeThatFits(gfx::Size) const
{
    // An empty title adds no size; widths add, and the height is the larger of the two.
    gfx::Size title = m_titleLabel->text().empty() ? gfx::Size{} : m_titleLabel->sizeThatFits({});
    gfx::ImagePtr picture = currentImage();
    gfx::Size imageSize = picture ? picture->size() : gfx::Size{};
    return {title.width + imageSize.width, std::max(title.height, imageSize.height)};
}

void Button::layoutSubviews()
{
    gfx::Rect area = bounds();
    gfx::ImagePtr picture = currentImage();
    gfx::Size imageSize = picture ? picture->size() : gfx::Size{};
    // The image is cut to the bounds, and the title to the width the image leaves.
    imageSize = {std::min(imageSize.width, area.width()), std::min(imageSize.height, area.height())};
    gfx::Size titleSize = m_titleLabel->text().empty() ? gfx::Size{} : m_titleLabel->sizeThatFits({});
    titleSize.width = std::min(titleSize.width, std::max(0.0, area.width() - imageSize.width));
    titleSize.height = std::min(titleSize.height, area.height());
    // Image and title side by side, the pair centred in the button.
    double left = area.x() + (area.width() - imageSize.width - titleSize.width) / 2;
    m_imageView->setFrame({left, area.y() + (area.height() - imageSize.height) / 2, imageSize.width, imageSize.height});
    m_titleLabel->setFrame({left + imageSize.width, area.y() + (area.height() - titleSize.height) / 2,
                            titleSize.width, titleSize.height});
}

void Button::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    // Draws only the current state's background image, stretched over rect, and nothing when there
    // is none.
    if (gfx::ImagePtr background = backgroundImage(state()))
        canvas.drawImage(*background, rect, gfx::ContentMode::ScaleToFill);
}

} // namespace ui
