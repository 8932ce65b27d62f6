#include "Foundation/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"

namespace fnd {

namespace {

// Namespace-scope so that they outlive the worker queues made during main(),
// whose threads may still read the clock while the process exits.
RealClock g_realClock;
std::shared_ptr<Clock> g_installedClock;
std::atomic<Clock*> g_currentClock{nullptr};

} // namespace

Clock& Clock::current()
{
    Clock* clock = g_currentClock.load(std::memory_order_acquire);
    return clock ? *clock : g_realClock;
}

void Clock::install(std::shared_ptr<Clock> clock)
{
    [[maybe_unused]] static const bool registered = ProcessReset::add("clock", [] { install(nullptr); });
    g_currentClock.store(clock.get(), std::memory_order_release);
    g_installedClock = std::move(clock);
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
