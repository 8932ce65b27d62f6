/*
 * Passes each test-only question straight to the given RunLoop, and stores the inline task runner
 * in DispatchQueue's own slot through its friend access.
 */
#include "Foundation/DriverAccess.h"

#include "Foundation/DispatchQueue.h"
#include "Foundation/RunLoop.h"

namespace fnd {

size_t DriverAccess::timerCount(const RunLoop& loop)
{
    return loop.timerCount();
}

std::optional<double> DriverAccess::nextTimerDeadline(const RunLoop& loop)
{
    return loop.nextTimerDeadline();
}

void DriverAccess::setInlineTaskRunner(TaskRunner runner)
{
    DispatchQueue::inlineTaskRunner() = std::move(runner);
}

} // namespace fnd
