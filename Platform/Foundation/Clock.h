#pragma once
#include <memory>

// Where time comes from. The application uses the real clock; the test host
// installs a VirtualClock so that timers, animations and the launch pause run
// without sleeping. Times are seconds since 1970-01-01 UTC.
namespace fnd {

class Clock {
public:
    virtual ~Clock() = default;

    // The clock in use; the real clock until another is installed. Any thread.
    static Clock& current();
    // Installs `clock` (nullptr restores the real clock). Main thread only.
    static void install(std::shared_ptr<Clock> clock);

    virtual double now() const = 0;
    // Blocks the calling thread for `seconds`; the virtual clock advances instead.
    virtual void sleep(double seconds) = 0;
    virtual bool isVirtual() const { return false; }
};

// Wall-clock time; sleep() really sleeps.
class RealClock final : public Clock {
public:
    double now() const override;
    void sleep(double seconds) override;
};

// Time that moves only when told to. While installed, advance() fires the main
// run loop's timers (and animation completions, which are timers) in deadline
// order, setting now() to each deadline and running the main queue after each,
// then leaves the clock at the target time and runs the main queue once more.
// Time never moves backwards: an advance() nested inside a timer's callback
// may carry the clock past the outer target, and the outer one keeps that time.
// Main thread only.
class VirtualClock final : public Clock {
public:
    // 2026-12-12 10:00:00 in China Standard Time unless told otherwise.
    explicit VirtualClock(double start = 1797040800.0);

    double now() const override { return m_now; }
    void sleep(double seconds) override { advance(seconds); }
    bool isVirtual() const override { return true; }

    // A negative or NaN amount counts as zero.
    void advance(double seconds);
    // Runs queued main-queue tasks until none is left; time does not move.
    void drain();
    // Jumps without firing anything; timers that fell due wait for advance().
    void setNow(double now) { m_now = now; }

private:
    double m_now;
};

} // namespace fnd
