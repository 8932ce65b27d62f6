#include "Core/timeSingleton.h"

#include "Foundation/Timer.h"
#include "Foundation/Value.h"

namespace {

constexpr int64_t kWaitSeconds = 60;

} // namespace

timeSingleton& timeSingleton::shareTime()
{
    // A function-local static is created once, safely from any thread.
    static timeSingleton instance;
    return instance;
}

void timeSingleton::startTime()
{
    endTime();
    // The instance lives for the whole process, so the tick may use it directly.
    m_timer = fnd::Timer::schedule(1, true, [this](fnd::Timer&) { changeTime(); });
}

void timeSingleton::changeTime()
{
    if (number == 0) {
        endTime();
        return;
    }
    --number;
    // Held for the call, so the screen survives handling its own report.
    if (auto delegate = m_delegate.lock())
        delegate->getTime(fnd::format("%ld", static_cast<long>(number)));
}

void timeSingleton::endTime()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    number = kWaitSeconds;
}

bool timeSingleton::isRunning() const
{
    return m_timer != nullptr;
}
