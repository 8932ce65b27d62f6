#pragma once
#include <functional>
#include <memory>
#include "Foundation/RunLoop.h"

namespace fnd {

// Calls a function on the main run loop after an interval, once or repeatedly.
// The run loop holds a timer only while it is scheduled; keep the shared_ptr to
// stop it later. Deadlines come from fnd::Clock, so tests advance virtual time.
// A repeating timer's next deadline is its previous deadline plus the interval.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> schedule(double seconds, bool repeats, Callback,
                                           RunLoop::Mode = RunLoop::Mode::Default);

    // Harmless to call twice, or from inside the callback.
    void invalidate();
    bool isValid() const { return m_valid; }
    double deadline() const { return m_deadline; }
    double interval() const { return m_interval; }
    RunLoop::Mode mode() const { return m_mode; }
    // Order among timers with equal deadlines: scheduling order.
    uint64_t sequence() const { return m_sequence; }

    // Only the run loop can make a Key, so only it can fire a timer.
    void fire(RunLoop::Key);

private:
    Timer(double seconds, bool repeats, Callback, RunLoop::Mode);

    Callback m_callback;
    double m_interval = 0;
    double m_deadline = 0;
    bool m_repeats = false;
    bool m_valid = true;
    RunLoop::Mode m_mode = RunLoop::Mode::Default;
    uint64_t m_sequence = 0;
};

} // namespace fnd
