#pragma once
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>
#include "UI/TargetAction.h"
#include "UI/View.h"

// The base of buttons and switches: enabled, selected and highlighted states and
// target-action for touch-up-inside and value changes. A disabled control takes
// the touches that land on it and does nothing with them.
namespace ui {

enum class ControlEvent { TouchUpInside, ValueChanged };
enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Control : public View {
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    // Disabled, else highlighted, else selected, else normal.
    ControlState state() const;

    // Adding the same target and method for the same event again does nothing.
    void addAction(ControlEvent event, TargetAction<Control> action);
    // The method takes this control's class or a base of it. One taking a
    // subclass binds only if this control is of that subclass; otherwise the
    // binding is refused with a log line (an assertion in debug builds). A
    // type unrelated to the control's does not compile.
    template <typename Target, typename Argument>
        requires RelatedArgument<Argument, Control>
    void addTarget(std::weak_ptr<Target> target, void (Target::*method)(Argument&), ControlEvent event)
    {
        if constexpr (!std::derived_from<Control, Argument>) {
            if (!dynamic_cast<const Argument*>(this)) {
                refuseTarget(typeid(Argument));
                return;
            }
        }
        addAction(event, TargetAction<Control>(std::move(target), method));
    }
    void removeAllActions() { m_actions.clear(); }

    // Calls the actions for `event`; the control stays alive during the calls
    // even if an action removes it from its screen.
    void sendActions(ControlEvent event);

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    explicit Control(const gfx::Rect& frame) : View(frame) {}

    // A finger lifted inside an enabled control.
    virtual void didTouchUpInside() { sendActions(ControlEvent::TouchUpInside); }
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    void setHighlighted(bool highlighted);
    void refuseTarget(const std::type_info& argument) const;

    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    std::vector<std::pair<ControlEvent, TargetAction<Control>>> m_actions;
};

} // namespace ui
