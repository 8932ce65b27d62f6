/*
 * Reads the offered-days reply into the shown days and the entries that decide them. read() turns
 * minDate and maxDate into service-zone midnights, lists days from the first until the room runs
 * out or the last day is passed, and keeps m_end. readEntries then places each entry on a shown
 * day by search. The grid and the editor differ only in the room function.
 */
#include "Meetings/OfferedDays.h"

#include <algorithm>
#include "Core/timeTool.h"
#include "Foundation/Log.h"
#include "Meetings/ServiceTime.h"

std::optional<OfferedDays> OfferedDays::fromData(const fnd::Value& data)
{
    // Example: a Wednesday first day has column 2, leaving 26 cells, so at most 26 days are listed
    // even when maxDate is later.
    return read(data, [](long firstColumn) { return kGridCells - firstColumn; });
}

std::optional<OfferedDays> OfferedDays::wholeWindowFromData(const fnd::Value& data)
{
    return read(data, [](long) { return kLongestWindow; });
}

std::optional<OfferedDays> OfferedDays::read(const fnd::Value& data, long (*room)(long firstColumn))
{
    const fnd::Value& minDate = fnd::at(data, "minDate");
    const fnd::Value& maxDate = fnd::at(data, "maxDate");
    if (!serviceTime::isTimeStamp(minDate) || !serviceTime::isTimeStamp(maxDate)) {
        fnd::log("offered days: \"minDate\" or \"maxDate\" is missing or not a number; nothing to show");
        return std::nullopt;
    }
    OfferedDays offered;
    fnd::Date first = serviceTime::startOfDay(timeTool::changeToDate(minDate));
    fnd::Date last = serviceTime::startOfDay(timeTool::changeToDate(maxDate));
    offered.m_firstColumn = serviceTime::mondayColumn(first);
    const long fitting = room(offered.m_firstColumn);
    long shown = 0;
    // The loop stops at whichever comes first, the room or a day after `last`; a minDate after
    // maxDate lists no day.
    for (; shown < fitting; ++shown) {
        fnd::Date date = serviceTime::calendar().addingDays(first, shown);
        if (date > last)
            break;
        offered.m_days.push_back(date);
    }
    // m_end is the first day not listed, so dayOf rejects instants at or past it without knowing
    // the last day's length.
    offered.m_end = serviceTime::calendar().addingDays(first, shown);
    offered.readEntries(fnd::at(data, "meetingTimes"));
    return offered;
}

void OfferedDays::readEntries(const fnd::Value& meetingTimes)
{
    // Each entry's date is placed among the shown days' midnights (a search,
    // no calendar arithmetic); only the last entry of each shown day is read.
    std::vector<const fnd::Value*> deciding(m_days.size(), nullptr);
    // Rows that are not objects or lack a meetingDate are skipped; a later row for the same day
    // overwrites an earlier one, so the last wins.
    for (const fnd::Value& row : meetingTimes) {
        if (!row.is_object())
            continue;
        const fnd::Value& date = fnd::at(row, "meetingDate");
        if (date.is_null())
            continue;
        if (std::optional<size_t> day = dayOf(timeTool::changeToDate(date)))
            deciding[*day] = &row;
    }
    // Entries are built in day order, not reply order, so entries() follows days().
    m_entryOfDay.assign(m_days.size(), std::nullopt);
    for (size_t day = 0; day < m_days.size(); ++day) {
        if (!deciding[day])
            continue;
        meetingMd entry;
        entry.setValuesForKeysWithDictionary(*deciding[day]);
        m_entryOfDay[day] = m_entries.size();
        m_entries.push_back(std::move(entry));
    }
}

std::optional<size_t> OfferedDays::dayOf(fnd::Date instant) const
{
    // An instant before the first midnight, or at or after m_end, belongs to no shown day.
    if (m_days.empty() || instant < m_days.front() || !(instant < m_end))
        return std::nullopt;
    // upper_bound finds the first midnight after the instant, and the one before it is the
    // instant's day. Example: midnights d0, d1, d2 and an instant in d1's afternoon give
    // upper_bound at index 2, so the day is 1.
    auto after = std::upper_bound(m_days.begin(), m_days.end(), instant);
    return static_cast<size_t>(after - m_days.begin()) - 1;
}

std::optional<size_t> OfferedDays::dayAtCell(long cell) const
{
    // Example: first column 3 and cell 5 give day 2; cells 0-2 are blank before the first day, and
    // cells past the last listed day are blank after it.
    long day = cell - m_firstColumn;
    if (cell >= kGridCells || day < 0 || day >= static_cast<long>(m_days.size()))
        return std::nullopt;
    return static_cast<size_t>(day);
}

std::optional<size_t> OfferedDays::entryForDay(fnd::Date day) const
{
    std::optional<size_t> shown = dayOf(day);
    return shown ? m_entryOfDay[*shown] : std::nullopt;
}

DayParts OfferedDays::openPartsOn(fnd::Date day) const
{
    std::optional<size_t> entry = entryForDay(day);
    // No entry, or a day not shown, gives a default-built DayParts.
    if (!entry)
        return {};
    // A missing timeFlag is passed to openUnder as an empty string.
    return DayParts::openUnder(m_entries[*entry].timeFlag.value_or(""));
}

std::string OfferedDays::monthLabel() const
{
    if (m_days.empty())
        return "";
    return serviceTime::monthLabel(m_days.front(), m_days.back());
}
