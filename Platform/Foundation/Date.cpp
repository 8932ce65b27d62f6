/*
 * Reads the current instant from whichever fnd::Clock is installed.
 */
#include "Foundation/Date.h"

#include "Foundation/Clock.h"

namespace fnd {

Date Date::now() { return Date(Clock::current().now()); }

} // namespace fnd
