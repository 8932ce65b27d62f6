#pragma once
#include <optional>
#include <string>
#include <vector>
#include "Core/filterMd.h"
#include "Foundation/Date.h"
#include "Meetings/OfferedDays.h"
#include "Meetings/TimeSlots.h"

// The project side's offered days while it edits them: one row per day of the
// window, each filled once from that day's entry (its city and closed parts),
// or "北京" with every part open for a day without one, and afterwards changed
// only by the user, so an edit stays whatever the table does with its cells.
// A row is to be submitted once it had an entry or was changed, each row
// once, in the order in which that happened.
class OfferedTimesDraft {
public:
    static constexpr const char* kDefaultCity = "北京";

    struct Row {
        fnd::Date day;
        std::string city;
        DayParts open;
    };

    OfferedTimesDraft() = default;
    explicit OfferedTimesDraft(const OfferedDays& offered);

    const std::vector<Row>& rows() const { return m_rows; }
    // Rows to submit, in recording order.
    const std::vector<size_t>& recorded() const { return m_recorded; }

    // Parts 0 morning, 1 afternoon, 2 evening. A row or part out of range changes nothing.
    void togglePart(size_t row, long part);
    void setCity(size_t row, const std::string& city);

    // What "提交" sends as "meetingTimes": the recorded rows as a pretty-printed
    // JSON list of {"meetingDate" "2016-5-8", "timeFlag", "cityId", "city"},
    // "cityId" the `val` of the city of that name in `cities` (the last one of
    // several). A row whose city is not among them gives no text but the row,
    // so that no other city's code is sent.
    struct Submission {
        std::optional<std::string> meetingTimes;
        std::optional<size_t> rowWithUnknownCity;
    };
    Submission submission(const std::vector<filterMd>& cities) const;

private:
    void record(size_t row);

    std::vector<Row> m_rows;
    std::vector<size_t> m_recorded;
};
