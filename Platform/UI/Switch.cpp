/*
 * Draws and toggles a fixed-size on/off switch. A tap flips the state, repaints, and sends
 * value-changed then touch-up-inside, while setOn from code only stores and repaints. Closures
 * given to addAction are wrapped so each receives the sender as a Switch.
 */
#include "UI/Switch.h"

#include "Graphics/Canvas.h"

namespace ui {

namespace {

constexpr gfx::Size kSwitchSize{51, 31};
constexpr gfx::Color kOffTrack = gfx::Color::rgb(229, 229, 234);
constexpr gfx::Color kKnobShadow = gfx::Color::rgb(0, 0, 0, 0.15);

} // namespace

std::shared_ptr<Switch> Switch::create(const gfx::Rect& frame)
{
    return std::shared_ptr<Switch>(new Switch(frame));
}

// Only the frame's origin is kept, so every switch is 51 x 31.
Switch::Switch(const gfx::Rect& frame) : Control({frame.origin, kSwitchSize}) {}

// The animated flag is ignored; the new state shows at the next redraw.
void Switch::setOn(bool on, bool)
{
    m_on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(gfx::Color color)
{
    m_onTintColor = color;
    setNeedsDisplay();
}

void Switch::addAction(std::function<void(Switch&)> action)
{
    // The wrapper is registered for ValueChanged only, and an empty closure is skipped at call
    // time.
    Control::addAction(ControlEvent::ValueChanged, TargetAction<Control>([action = std::move(action)](Control& sender) {
        if (action)
            action(static_cast<Switch&>(sender));
    }));
}

gfx::Size Switch::sizeThatFits(gfx::Size) const
{
    return kSwitchSize;
}

void Switch::didTouchUpInside()
{
    // The state flips before anything is sent, so value-changed handlers already read the new
    // isOn().
    setOn(!m_on);
    sendActions(ControlEvent::ValueChanged);
    sendActions(ControlEvent::TouchUpInside);
}

void Switch::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    gfx::Rect track{rect.x(), rect.y(), kSwitchSize.width, kSwitchSize.height};
    double radius = track.height() / 2;
    canvas.fillRect(track, m_on ? m_onTintColor : kOffTrack, radius);
    double knob = track.height() - 4;
    // The 27-point knob sits 2 points in from whichever end is active: x + 22 when on, x + 2 when
    // off.
    double knobX = m_on ? track.maxX() - knob - 2 : track.x() + 2;
    // The shadow is the same circle drawn half a point lower, under the white knob.
    canvas.fillEllipse({knobX, track.y() + 2.5, knob, knob}, kKnobShadow);
    canvas.fillEllipse({knobX, track.y() + 2, knob, knob}, gfx::Color::white());
}

} // namespace ui
