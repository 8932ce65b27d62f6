#pragma once
#include <functional>
#include <memory>
#include "UI/Control.h"

// An on/off switch. A tap flips it and sends value-changed; setOn() from the
// program sends nothing.
namespace ui {

class Switch : public Control {
public:
    // The platform's switch is 51 x 31 whatever frame it is given.
    static std::shared_ptr<Switch> create(const gfx::Rect& frame = {});

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    gfx::Color onTintColor() const { return m_onTintColor; }
    void setOnTintColor(gfx::Color color);

    // Value-changed actions; the switch is passed and stays alive during the call.
    void addAction(std::function<void(Switch&)> action);
    // The method takes a Switch (or a base); one taking a subclass binds
    // only on a switch of that subclass (see Control::addTarget).
    template <typename Target, typename Argument>
        requires RelatedArgument<Argument, Switch>
    void addTarget(std::weak_ptr<Target> target, void (Target::*method)(Argument&))
    {
        Control::addTarget(std::move(target), method, ControlEvent::ValueChanged);
    }
    using Control::addAction;

    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    explicit Switch(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void didTouchUpInside() override;

private:
    bool m_on = false;
    gfx::Color m_onTintColor = gfx::Color::rgb(76, 217, 100);
};

} // namespace ui
