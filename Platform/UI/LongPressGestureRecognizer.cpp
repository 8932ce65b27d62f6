/*
 * Recognises a long press using GestureRecognizer's touch callbacks. began() arms a run-loop timer
 * for the minimum press duration; when it fires while the state is still Possible, the gesture
 * moves to Began. Before that, moved() fails the press if the finger wanders past the allowance;
 * afterwards it reports Changed. ended() and cancelled() stop the timer and settle the final
 * state.
 */
#include "UI/LongPressGestureRecognizer.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"

namespace ui {

namespace {

// A held finger may wander this far before the press counts as a drag.
constexpr double kAllowableMovement = 10;

} // namespace

std::shared_ptr<LongPressGestureRecognizer> LongPressGestureRecognizer::create(
    std::function<void(LongPressGestureRecognizer&)> action)
{
    // Wraps the typed action so the base class can call it with a GestureRecognizer. An empty
    // action is skipped.
    auto call = [action = std::move(action)](GestureRecognizer& sender) {
        if (action)
            action(static_cast<LongPressGestureRecognizer&>(sender));
    };
    return std::shared_ptr<LongPressGestureRecognizer>(
        new LongPressGestureRecognizer(TargetAction<GestureRecognizer>(call)));
}

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    // Invalidates any pending timer so it does not fire after the recogniser is gone.
    stopTimer();
}

void LongPressGestureRecognizer::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void LongPressGestureRecognizer::began(const Touch&)
{
    // A new touch restarts the countdown rather than leaving an earlier timer running.
    stopTimer();
    // The timer holds only a weak reference, so it neither keeps the recogniser alive nor acts on
    // one already destroyed.
    std::weak_ptr<GestureRecognizer> weakSelf = weak_from_this();
    m_timer = fnd::RunLoop::main().after(m_minimumPressDuration, [weakSelf] {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weakSelf.lock());
        if (self && self->state() == GestureState::Possible)
            self->setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::moved(const Touch& touch)
{
    if (state() == GestureState::Possible && distanceMoved(touch) > kAllowableMovement) {
        stopTimer();
        setState(GestureState::Failed);
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::ended(const Touch&, bool)
{
    stopTimer();
    // A lift before the timer fired leaves the state Possible, so the press fails.
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else
        setState(GestureState::Failed);
}

void LongPressGestureRecognizer::cancelled(const Touch&)
{
    stopTimer();
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Cancelled);
    else
        setState(GestureState::Failed);
}

} // namespace ui
