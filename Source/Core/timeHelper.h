#pragma once
#include "Foundation/Date.h"

// Day-of-month of a date, for the offered-days grids of the arranging screens.
class timeHelper {
public:
    // The date's day of the month, 1-31, in the Gregorian calendar and the
    // device's time zone.
    static unsigned long getDay(fnd::Date date);
};
