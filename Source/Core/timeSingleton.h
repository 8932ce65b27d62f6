#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace fnd {
class Timer;
}

// Hears the shared countdown: the seconds left, as decimal digits, after each tick.
class timesingleDelegate {
public:
    virtual ~timesingleDelegate() = default;
    virtual void getTime(const std::string& time) = 0;
};

// The registration code button's 60-second wait, one for the whole process, so
// the wait goes on while the user leaves registration and comes back to a new
// screen. It ticks once a second on the main run loop and reports to one
// delegate, held weakly; a screen that is gone simply hears nothing.
//
//   idle     startTime            running (number 60)
//   running  tick, number > 0     running, number - 1 reported
//   running  tick, number == 0    idle (number 60, nothing reported)
//   running  startTime            running again from 60, still one timer
//   any      endTime              idle
class timeSingleton {
public:
    // Made on the first call and kept for the life of the process.
    static timeSingleton& shareTime();

    // Counts from 60. A second start while one runs (two quick code requests,
    // or a request in the second between "0" and the reset) starts over on a
    // single timer instead of adding a second one.
    void startTime();
    // One tick (the timer's).
    void changeTime();
    void endTime();

    bool isRunning() const;
    void setDelegate(std::weak_ptr<timesingleDelegate> delegate) { m_delegate = std::move(delegate); }

    // The seconds left; 60 while idle.
    int64_t number = 60;

private:
    timeSingleton() = default;

    std::shared_ptr<fnd::Timer> m_timer;
    std::weak_ptr<timesingleDelegate> m_delegate;
};
