#include "Meetings/OfferedDays.h"

#include "Core/timeTool.h"
#include "Foundation/Log.h"
#include "Meetings/ServiceTime.h"

std::optional<OfferedDays> OfferedDays::fromData(const fnd::Value& data)
{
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
    for (const fnd::Value& row : fnd::at(data, "meetingTimes")) {
        if (!row.is_object())
            continue;
        meetingMd entry;
        entry.setValuesForKeysWithDictionary(row);
        offered.m_entries.push_back(std::move(entry));
    }
    fnd::Date first = serviceTime::startOfDay(timeTool::changeToDate(minDate));
    fnd::Date last = serviceTime::startOfDay(timeTool::changeToDate(maxDate));
    offered.m_firstColumn = serviceTime::mondayColumn(first);
    const long fitting = room(offered.m_firstColumn);
    for (long day = 0; day < fitting; ++day) {
        fnd::Date date = serviceTime::calendar().addingDays(first, day);
        if (date > last)
            break;
        offered.m_days.push_back(date);
    }
    return offered;
}

std::optional<size_t> OfferedDays::dayAtCell(long cell) const
{
    long day = cell - m_firstColumn;
    if (cell >= kGridCells || day < 0 || day >= static_cast<long>(m_days.size()))
        return std::nullopt;
    return static_cast<size_t>(day);
}

std::optional<size_t> OfferedDays::entryForDay(fnd::Date day) const
{
    std::optional<size_t> found;
    for (size_t index = 0; index < m_entries.size(); ++index) {
        const std::optional<std::string>& date = m_entries[index].meetingDate;
        if (date && serviceTime::isSameDay(timeTool::changeToDate(fnd::Value(*date)), day))
            found = index;
    }
    return found;
}

DayParts OfferedDays::openPartsOn(fnd::Date day) const
{
    std::optional<size_t> entry = entryForDay(day);
    if (!entry)
        return {};
    return DayParts::openUnder(m_entries[*entry].timeFlag.value_or(""));
}

std::string OfferedDays::monthLabel() const
{
    if (m_days.empty())
        return "";
    return serviceTime::monthLabel(m_days.front(), m_days.back());
}
