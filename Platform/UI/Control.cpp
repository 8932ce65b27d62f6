/*
 * Keeps a control's enabled, selected and highlighted flags, turns touches into highlight changes
 * and touch-up-inside, and dispatches the actions registered for each event. Each setter returns
 * early when nothing changes and otherwise calls stateDidChange, so a subclass redraws once per
 * real change.
 */
#include "UI/Control.h"

#include <cassert>
#include "Foundation/Log.h"
#include "Foundation/TypeName.h"

namespace ui {

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Disabling clears the highlight in the same change, so enabling again does not bring back a
    // stale highlight.
    if (!enabled)
        m_highlighted = false;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

ControlState Control::state() const
{
    if (!m_enabled)
        return ControlState::Disabled;
    if (m_highlighted)
        return ControlState::Highlighted;
    if (m_selected)
        return ControlState::Selected;
    return ControlState::Normal;
}

void Control::addAction(ControlEvent event, TargetAction<Control> action)
{
    // A linear scan for an action with the same event and the same target and method.
    for (const auto& [existingEvent, existing] : m_actions) {
        if (existingEvent == event && existing.sameAs(action))
            return;
    }
    m_actions.emplace_back(event, std::move(action));
}

void Control::refuseTarget(const std::type_info& argument) const
{
    // Names both the method's argument type and the control's dynamic class; the assert fires only
    // when assertions are compiled in.
    fnd::logf("Control: a method taking %s was not bound to this %s, which is not one", fnd::typeName(argument).c_str(),
              fnd::typeName(typeid(*this)).c_str());
    assert(!"a control's action must take the control's own class or a base of it");
}

void Control::sendActions(ControlEvent event)
{
    std::shared_ptr<View> protect = shared_from_this();
    // A copy: an action may add or remove actions of this control.
    const auto actions = m_actions;
    // Actions run in the order they were added. An action added during the loop waits for the next
    // send, and a removed one still runs this time.
    for (const auto& [actionEvent, action] : actions) {
        if (actionEvent == event)
            action(*this);
    }
}

void Control::touchesBegan(const Touch&)
{
    if (m_enabled)
        setHighlighted(true);
}

void Control::touchesMoved(const Touch& touch)
{
    if (m_enabled)
        setHighlighted(pointInside(touch.locationIn(*this)));
}

void Control::touchesEnded(const Touch& touch)
{
    // The hit test comes before the highlight is cleared. A finger lifted outside only clears the
    // highlight.
    bool inside = pointInside(touch.locationIn(*this));
    setHighlighted(false);
    if (m_enabled && inside)
        didTouchUpInside();
}

void Control::touchesCancelled(const Touch&)
{
    setHighlighted(false);
}

} // namespace ui
