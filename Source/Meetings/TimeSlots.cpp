/*
 * Holds the meeting day's time grid as one static table of three parts and answers lookups on it
 * by position or text. Each part has a code and a row of cells whose first cell is the part's
 * name. `cellText` checks both indices and answers anything out of range with one shared empty
 * string, which `isStartingTime` relies on. `partOfTime` and `partOfCode` scan the table in order.
 * `DayParts` converts between a comma-separated "timeFlag", where each listed code closes its
 * part, and three flags indexed 0 to 2 in the table's order.
 */
#include "Meetings/TimeSlots.h"

namespace timeSlots {

const std::vector<Part>& parts()
{
    // A function-local static is built once, on the first call, so the references this hands out
    // stay valid for the rest of the program.
    static const std::vector<Part> table = {
        {"1", {"上午", "09:30", "10:00", "10:30", "11:00", "11:30", "12:00"}},
        {"2", {"下午", "12:30", "13:00", "13:30", "14:00", "14:30", "15:00", "", "15:30", "16:00", "16:30", "17:00",
               "17:30", "18:00"}},
        {"3", {"晚上", "18:30", "19:00", "19:30", "20:00", "20:30", "21:00", "", "21:30", "22:00", "22:30", "23:00"}},
    };
    return table;
}

const std::string& cellText(long part, long item)
{
    // The result is a reference, so every miss refers to this one long-lived empty string instead
    // of a temporary.
    static const std::string blank;
    if (part < 0 || part >= static_cast<long>(parts().size()))
        return blank;
    const std::vector<std::string>& cells = parts()[static_cast<size_t>(part)].cells;
    if (item < 0 || item >= static_cast<long>(cells.size()))
        return blank;
    return cells[static_cast<size_t>(item)];
}

bool isStartingTime(long part, long item)
{
    // Item 0 is the name cell and blank cells read "": part 1 item 7 gives false, item 8 ("15:30")
    // gives true.
    return item > 0 && !cellText(part, item).empty();
}

long partOfTime(const std::string& slot)
{
    for (size_t part = 0; part < parts().size(); ++part) {
        const std::vector<std::string>& cells = parts()[part].cells;
        // Starting at 1 skips the name cells, and the emptiness check keeps "" from matching a
        // blank cell; the first part holding the text wins.
        for (size_t item = 1; item < cells.size(); ++item)
            if (!slot.empty() && cells[item] == slot)
                return static_cast<long>(part);
    }
    return -1;
}

long partOfCode(const std::string& code)
{
    for (size_t part = 0; part < parts().size(); ++part)
        if (code == parts()[part].code)
            return static_cast<long>(part);
    return -1;
}

} // namespace timeSlots

DayParts DayParts::openUnder(const std::string& timeFlag)
{
    DayParts open;
    size_t start = 0;
    // Using `<=` also reads the empty piece after a trailing comma. Trace of ",2,3": the pieces
    // are "", "2" and "3", and start ends at 5 past size 4, so the afternoon and evening close.
    while (start <= timeFlag.size()) {
        size_t end = timeFlag.find(',', start);
        if (end == std::string::npos)
            end = timeFlag.size();
        std::string piece = timeFlag.substr(start, end - start);
        if (piece == "1")
            open.morning = false;
        else if (piece == "2")
            open.afternoon = false;
        else if (piece == "3")
            open.evening = false;
        start = end + 1;
    }
    return open;
}

std::string DayParts::timeFlag() const
{
    // All three closed gives "1,2,3", and only the afternoon closed gives ",2". `openUnder` skips
    // the leading empty piece, so the text reads back to the same parts.
    std::string flag = morning ? "" : "1";
    if (!afternoon)
        flag += ",2";
    if (!evening)
        flag += ",3";
    return flag;
}

bool DayParts::isOpen(long part) const
{
    switch (part) {
    case 0: return morning;
    case 1: return afternoon;
    case 2: return evening;
    // Any index outside 0 to 2 counts as closed.
    default: return false;
    }
}

void DayParts::setOpen(long part, bool open)
{
    switch (part) {
    case 0: morning = open; break;
    case 1: afternoon = open; break;
    case 2: evening = open; break;
    default: break;
    }
}
