#pragma once
#include <functional>
#include <memory>
#include "Foundation/RunLoop.h"

namespace fnd {

// Calls a function on the main run loop after an interval, once or repeatedly.
// The run loop holds a timer only while it is scheduled; keep the shared_ptr to
// stop it later. Deadlines come from fnd::Clock, so tests advance virtual time.
//
// A repeating timer's next deadline is its previous deadline plus the interval.
// When the loop fell behind by more than an interval (a long task, or a Default
// timer held up in Tracking mode), the missed ticks are skipped: the timer fires
// once and its next deadline is the first one on its grid that lies ahead, so
// a late timer never fires in a burst.
//
// Once invalid, the timer releases its callback (after the callback returns,
// when invalidated from inside it), so what the callback captured is freed.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    // A negative or NaN interval counts as zero; a repeating timer's interval
    // is at least a tenth of a millisecond. Main thread only.
    static std::shared_ptr<Timer> schedule(double seconds, bool repeats, Callback,
                                           RunLoop::Mode = RunLoop::Mode::Default);

    // Harmless to call twice, or from inside the callback.
    void invalidate();
    bool isValid() const { return m_valid; }
    // True while the callback runs; the loop never re-enters it.
    bool isFiring() const { return m_firing; }
    double deadline() const { return m_deadline; }
    double interval() const { return m_interval; }
    RunLoop::Mode mode() const { return m_mode; }
    // Order among timers with equal deadlines: scheduling order.
    uint64_t sequence() const { return m_sequence; }

    // Only the run loop can make a Key, so only it can fire a timer.
    void fire(RunLoop::Key);

private:
    Timer(double seconds, bool repeats, Callback, RunLoop::Mode);
    double nextDeadline() const;

    Callback m_callback;
    double m_interval = 0;
    double m_deadline = 0;
    bool m_repeats = false;
    bool m_valid = true;
    bool m_firing = false;
    RunLoop::Mode m_mode = RunLoop::Mode::Default;
    uint64_t m_sequence = 0;
};

} // namespace fnd
