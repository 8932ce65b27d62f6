#include "Foundation/Timer.h"

#include <algorithm>
#include <cmath>

#include "Foundation/Clock.h"

namespace fnd {

namespace {

// A repeating timer needs a positive interval, or advancing time would never
// get past its deadline.
constexpr double kMinimumRepeatInterval = 0.0001;

uint64_t g_lastSequence = 0;

} // namespace

std::shared_ptr<Timer> Timer::schedule(double seconds, bool repeats, Callback callback, RunLoop::Mode mode)
{
    std::shared_ptr<Timer> timer(new Timer(seconds, repeats, std::move(callback), mode));
    RunLoop::main().addTimer(RunLoop::Key{}, timer);
    return timer;
}

Timer::Timer(double seconds, bool repeats, Callback callback, RunLoop::Mode mode)
    : m_callback(std::move(callback))
    , m_repeats(repeats)
    , m_mode(mode)
    , m_sequence(++g_lastSequence)
{
    if (!(seconds >= 0))
        seconds = 0;
    m_interval = repeats ? std::max(seconds, kMinimumRepeatInterval) : seconds;
    m_deadline = Clock::current().now() + m_interval;
}

void Timer::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    RunLoop::main().removeTimer(RunLoop::Key{}, *this);
    // A running callback is released by fire() once it returns.
    if (!m_firing)
        m_callback = nullptr;
}

double Timer::nextDeadline() const
{
    double next = m_deadline + m_interval;
    const double now = Clock::current().now();
    if (next <= now)
        next += (std::floor((now - next) / m_interval) + 1) * m_interval;
    return next;
}

void Timer::fire(RunLoop::Key)
{
    if (!m_valid || m_firing)
        return;
    // The callback may drop the last owner.
    auto protect = shared_from_this();
    m_firing = true;
    struct Finish {
        Timer& timer;
        ~Finish()
        {
            timer.m_firing = false;
            if (!timer.m_valid)
                timer.m_callback = nullptr;
        }
    } finish{*this};

    // Rescheduled (or retired) before the call, so a loop turned from inside
    // the callback never sees this tick as still due.
    if (m_repeats)
        m_deadline = nextDeadline();
    else
        invalidate();
    if (m_callback)
        m_callback(*this);
}

} // namespace fnd
