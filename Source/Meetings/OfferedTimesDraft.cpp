/*
 * Builds the editable rows from offered days and turns the recorded rows into the submission text.
 * The constructor records the rows that have an entry, in day order. togglePart and setCity change
 * a row and record it if it is not yet recorded. submission walks the recorded rows in that order
 * and stops at the first city missing from the list.
 */
#include "Meetings/OfferedTimesDraft.h"

#include <algorithm>
#include "Meetings/ServiceTime.h"

OfferedTimesDraft::OfferedTimesDraft(const OfferedDays& offered)
{
    for (fnd::Date day : offered.days()) {
        // A row without an entry keeps kDefaultCity and default parts.
        Row row {day, kDefaultCity, {}};
        std::optional<size_t> entry = offered.entryForDay(day);
        if (entry) {
            const meetingMd& found = offered.entries()[*entry];
            row.city = found.city.value_or("");
            row.open = DayParts::openUnder(found.timeFlag.value_or(""));
        }
        m_rows.push_back(std::move(row));
        // The row is recorded after the push, so its index is the new last one.
        if (entry)
            record(m_rows.size() - 1);
    }
}

void OfferedTimesDraft::togglePart(size_t row, long part)
{
    if (row >= m_rows.size() || part < 0 || part > 2)
        return;
    DayParts& open = m_rows[row].open;
    open.setOpen(part, !open.isOpen(part));
    record(row);
}

void OfferedTimesDraft::setCity(size_t row, const std::string& city)
{
    if (row >= m_rows.size())
        return;
    m_rows[row].city = city;
    record(row);
}

void OfferedTimesDraft::record(size_t row)
{
    // A linear search keeps each row once; its first recording fixes its place in the order.
    if (std::find(m_recorded.begin(), m_recorded.end(), row) == m_recorded.end())
        m_recorded.push_back(row);
}

OfferedTimesDraft::Submission OfferedTimesDraft::submission(const std::vector<filterMd>& cities) const
{
    fnd::Value days = fnd::Value::array();
    for (size_t index : m_recorded) {
        const Row& row = m_rows[index];
        // Searching from the back makes the last city of a repeated name win.
        auto city = std::find_if(cities.rbegin(), cities.rend(), [&row](const filterMd& item) {
            return item.name == row.city;
        });
        // Returns at once with that row's index; rows already placed in `days` are not sent.
        if (city == cities.rend())
            return {std::nullopt, index};
        days.push_back({{"meetingDate", serviceTime::dateText(row.day)},
                        {"timeFlag", row.open.timeFlag()},
                        {"cityId", city->val},
                        {"city", row.city}});
    }
    return {days.dump(2), std::nullopt};
}
