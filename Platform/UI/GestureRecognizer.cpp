/*
 * Holds the bookkeeping shared by all recognisers. The Key-guarded entry points record where the
 * finger went down and where it last was, then pass each touch to the subclass hooks. A subclass
 * reports progress through setState, which calls the action for every state but Possible and
 * Failed.
 */
#include "UI/GestureRecognizer.h"

#include <cmath>
#include <typeinfo>
#include "UI/View.h"

namespace ui {

bool GestureRecognizer::hasRecognized() const
{
    return m_state == GestureState::Began || m_state == GestureState::Changed || m_state == GestureState::Ended;
}

gfx::Point GestureRecognizer::locationIn(const View& view) const
{
    return view.convertFromWindow(m_last);
}

bool GestureRecognizer::sameAs(const GestureRecognizer& other) const
{
    // Compares dynamic types, so two recognisers of different subclasses never match even with the
    // same action.
    return typeid(*this) == typeid(other) && m_action.sameAs(other.m_action);
}

void GestureRecognizer::touchBegan(Key, const Touch& touch)
{
    m_state = GestureState::Possible;
    // Both points are reset at each new touch, so distanceMoved measures from this touch's start
    // and not from an earlier one.
    m_start = m_last = touch.windowLocation;
    began(touch);
}

void GestureRecognizer::touchMoved(Key, const Touch& touch)
{
    m_last = touch.windowLocation;
    moved(touch);
}

void GestureRecognizer::touchEnded(Key, const Touch& touch, bool claimed)
{
    m_last = touch.windowLocation;
    ended(touch, claimed);
}

void GestureRecognizer::touchCancelled(Key, const Touch& touch)
{
    m_last = touch.windowLocation;
    cancelled(touch);
}

void GestureRecognizer::setState(GestureState state)
{
    m_state = state;
    if (state == GestureState::Possible || state == GestureState::Failed)
        return;
    // The action may take the recogniser off its view, and the view may be taken off screen, which
    // would drop the only owning references mid-call.
    std::shared_ptr<GestureRecognizer> protect = shared_from_this();
    std::shared_ptr<View> protectView = m_view ? m_view->shared_from_this() : nullptr;
    m_action(*this);
}

double GestureRecognizer::distanceMoved(const Touch& touch) const
{
    // Straight-line distance in window points: 3 right and 4 down gives 5.
    return std::hypot(touch.windowLocation.x - m_start.x, touch.windowLocation.y - m_start.y);
}

} // namespace ui
