/*
 * State holds the pending finish callback, a generation counter and the animation timer. begin
 * finishes any pending change, stores the new callback and schedules a run that finishes only
 * while the generation is still the one it captured.
 */
#include "UI/PendingTransition.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"

namespace ui {

struct PendingTransition::State {
    std::function<void()> finish;
    uint64_t generation = 0;
    std::shared_ptr<fnd::Timer> timer;
};

namespace {

void finishState(PendingTransition::State& state)
{
    if (state.timer)
        state.timer->invalidate();
    state.timer.reset();
    // The callback is moved out and the generation raised before it runs, so a begin() from inside
    // finish keeps its own new callback, and the old change's queued run then does nothing.
    std::function<void()> finish = std::move(state.finish);
    state.finish = nullptr;
    ++state.generation;
    if (finish)
        finish();
}

} // namespace

PendingTransition::PendingTransition() : m_state(std::make_shared<State>()) {}

PendingTransition::~PendingTransition()
{
    if (m_state->timer)
        m_state->timer->invalidate();
}

void PendingTransition::finishNow()
{
    // Keeps the state alive should the finishing code destroy this object's owner.
    std::shared_ptr<State> state = m_state;
    finishState(*state);
}

void PendingTransition::begin(bool animated, std::function<void()> finish)
{
    finishNow();
    m_state->finish = std::move(finish);
    uint64_t generation = ++m_state->generation;
    // Held weakly so a run that fires after the owner is gone finds no state and does nothing.
    std::weak_ptr<State> weakState = m_state;
    auto run = [weakState, generation] {
        std::shared_ptr<State> state = weakState.lock();
        if (state && state->generation == generation)
            finishState(*state);
    };
    if (animated)
        m_state->timer = fnd::RunLoop::main().after(kAnimationDuration, run);
    else
        fnd::RunLoop::main().async(run);
}

} // namespace ui
