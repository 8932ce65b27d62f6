#pragma once
#include <optional>
#include <string>
#include "Foundation/FieldTable.h"
#include "Foundation/Value.h"

// One offered day of a project, a row of "/meeting/getMeetingTimes.json"'s
// "data"."meetingTimes": the day, the city of a meeting on it and the parts of
// the day that cannot be booked. Filled key by key (numbers become their
// decimal text); keys without a field are ignored.
class meetingMd {
public:
    void setValuesForKeysWithDictionary(const fnd::Value& dictionary);
    static const fnd::FieldTable<meetingMd>& fieldTable();

    std::optional<std::string> meetingDate; // milliseconds since 1970 UTC
    std::optional<std::string> city;
    std::optional<std::string> cityId;
    // Comma-separated parts that cannot be booked: "1" morning, "2" afternoon,
    // "3" evening ("1,2,3", ",2,3", "3,2,1": the day is closed); empty or absent: all open.
    std::optional<std::string> timeFlag;
};
