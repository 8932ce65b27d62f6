#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "Graphics/Image.h"
#include "UI/Control.h"

// A tappable button with a title, a title colour, an image and a background
// image per state (normal, highlighted, selected, disabled; a state without its
// own value shows the normal one). The title is a label subview and the image
// an image view, laid out side by side in the middle of the button.
namespace ui {

class ImageView;
class Label;

enum class ButtonType { Custom, System };

class Button : public Control {
public:
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const gfx::Rect& frame = {});

    ButtonType buttonType() const { return m_type; }

    void setTitle(const std::string& title, ControlState state = ControlState::Normal);
    std::string title(ControlState state) const;
    void setTitleColor(gfx::Color color, ControlState state = ControlState::Normal);
    gfx::Color titleColor(ControlState state) const;
    void setImage(gfx::ImagePtr image, ControlState state = ControlState::Normal);
    gfx::ImagePtr image(ControlState state) const;
    void setBackgroundImage(gfx::ImagePtr image, ControlState state = ControlState::Normal);
    gfx::ImagePtr backgroundImage(ControlState state) const;

    // What the button shows now.
    std::string currentTitle() const { return title(state()); }
    gfx::Color currentTitleColor() const { return titleColor(state()); }
    gfx::ImagePtr currentImage() const { return image(state()); }

    // The title's label; set its font here.
    Label& titleLabel() { return *m_titleLabel; }
    ImageView& imageView() { return *m_imageView; }

    // Touch-up-inside actions. The button is passed to the action and stays
    // alive during the call.
    void addAction(std::function<void(Button&)> action);
    // The method takes a Button (or a base); one taking a subclass binds
    // only on a button of that subclass (see Control::addTarget).
    template <typename Target, typename Argument>
        requires RelatedArgument<Argument, Button>
    void addTarget(std::weak_ptr<Target> target, void (Target::*method)(Argument&))
    {
        Control::addTarget(std::move(target), method, ControlEvent::TouchUpInside);
    }
    using Control::addAction;

    std::string visibleText() const override { return currentTitle(); }
    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    Button(ButtonType type, const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void layoutSubviews() override;
    void stateDidChange() override;

private:
    template <typename Value>
    static Value lookup(const std::map<ControlState, Value>& values, ControlState state, Value fallback);
    void updateContent();

    ButtonType m_type;
    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, gfx::Color> m_titleColors;
    std::map<ControlState, gfx::ImagePtr> m_images;
    std::map<ControlState, gfx::ImagePtr> m_backgroundImages;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
};

} // namespace ui
