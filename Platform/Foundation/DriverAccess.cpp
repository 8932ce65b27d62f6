#include "Foundation/DriverAccess.h"

#include "Foundation/RunLoop.h"

namespace fnd {

size_t DriverAccess::timerCount(const RunLoop& loop)
{
    return loop.timerCount();
}

} // namespace fnd
