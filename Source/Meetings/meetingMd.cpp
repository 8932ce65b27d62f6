/*
 * Fills an offered day from one server row through a table that binds four keys to the fields of
 * the same name; the table is built once and then shared.
 */
#include "Meetings/meetingMd.h"

void meetingMd::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

const fnd::FieldTable<meetingMd>& meetingMd::fieldTable()
{
    static const fnd::FieldTable<meetingMd> table("meetingMd",
        {{"meetingDate", &meetingMd::meetingDate}, {"city", &meetingMd::city}, {"cityId", &meetingMd::cityId},
         {"timeFlag", &meetingMd::timeFlag}});
    return table;
}
