/*
 * Reads the day field of the date's components in the current calendar.
 */
#include "Core/timeHelper.h"

#include "Foundation/Calendar.h"

unsigned long timeHelper::getDay(fnd::Date date)
{
    return static_cast<unsigned long>(fnd::Calendar::current().components(date).day);
}
