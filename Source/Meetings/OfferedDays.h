#pragma once
#include <optional>
#include <string>
#include <vector>
#include "Foundation/Date.h"
#include "Foundation/Value.h"
#include "Meetings/TimeSlots.h"
#include "Meetings/meetingMd.h"

// A project's offered days as "/meeting/getMeetingTimes.json" gives them, laid
// out on the arranging screens' grid of four weeks (Monday first) or, for the
// project side's own editor, as the whole window. Every date is read in the
// service zone (ServiceTime.h). The window holds the calendar days from
// "minDate"'s day to "maxDate"'s day, both included; on the grid it is cut to
// the days the grid can show after the first day's column. An entry belongs
// to the day with its whole date (year, month and day), and the last such
// entry decides. Only the entries that decide a day shown are kept, and they
// are found by their day: a reply of 10,000 entries costs one pass over them.
class OfferedDays {
public:
    static constexpr long kGridCells = 28;
    // The whole window stops after a year of days, so a far "maxDate" cannot
    // make a list without end.
    static constexpr long kLongestWindow = 366;

    // From the reply's "data", cut to the grid; nullopt (with one log line)
    // when "minDate" or "maxDate" is absent or not a number.
    [[nodiscard]] static std::optional<OfferedDays> fromData(const fnd::Value& data);
    // The same with every day of the window, up to kLongestWindow.
    [[nodiscard]] static std::optional<OfferedDays> wholeWindowFromData(const fnd::Value& data);

    // The entries that decide the days shown, one a day, in the days' order.
    const std::vector<meetingMd>& entries() const { return m_entries; }
    // Service-zone midnights, one a day.
    const std::vector<fnd::Date>& days() const { return m_days; }
    // The grid column of the first day: 0 Monday ... 6 Sunday.
    long firstColumn() const { return m_firstColumn; }
    // The day a grid cell (0-27) shows; nullopt for a blank cell.
    std::optional<size_t> dayAtCell(long cell) const;
    // The position in entries() of the entry that decides `day`'s date;
    // nullopt when none does or the day is not shown.
    std::optional<size_t> entryForDay(fnd::Date day) const;
    // The parts of `day` open for booking: all of them without an entry.
    DayParts openPartsOn(fnd::Date day) const;
    bool isClosedDay(fnd::Date day) const { return openPartsOn(day).isClosedAllDay(); }
    // The months the window spans, in Chinese numerals ("四月", "十二月~一月").
    std::string monthLabel() const;

private:
    // `room`: how many days fit, given the first day's grid column.
    static std::optional<OfferedDays> read(const fnd::Value& data, long (*room)(long firstColumn));
    void readEntries(const fnd::Value& meetingTimes);
    // The shown day whose date `instant` has; nullopt for none.
    std::optional<size_t> dayOf(fnd::Date instant) const;

    std::vector<meetingMd> m_entries;
    std::vector<fnd::Date> m_days;
    fnd::Date m_end; // the start of the day after the last one shown
    std::vector<std::optional<size_t>> m_entryOfDay; // one per day shown
    long m_firstColumn = 0;
};
