#include "Foundation/Clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Foundation/Installed.h"
#include "Foundation/RunLoop.h"

namespace fnd {

namespace {

// Namespace-scope so that they outlive the worker queues made during main(),
// whose threads may still read the clock while the process exits; the real
// clock is lent to the slot, never owned by it, for the same reason.
RealClock g_realClock;
constinit Installed<Clock> g_clock{
    "clock", []() { return std::shared_ptr<Clock>(std::shared_ptr<Clock>(), &g_realClock); }};

} // namespace

Clock& Clock::current()
{
    return g_clock.current();
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    g_clock.install(std::move(clock));
}

double RealClock::now() const
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void RealClock::sleep(double seconds)
{
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

VirtualClock::VirtualClock(double start)
    : m_now(start)
{
}

void VirtualClock::advance(double seconds)
{
    const double target = m_now + (seconds > 0 ? seconds : 0);
    // Only the installed clock drives the loop's timers: their deadlines are its times.
    if (&Clock::current() == this)
        RunLoop::main().fireTimersUntil(RunLoop::Key{}, target);
    m_now = std::max(m_now, target);
    drain();
}

void VirtualClock::drain()
{
    RunLoop::main().drain();
}

} // namespace fnd
