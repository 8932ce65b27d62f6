#pragma once
#include <string>
#include <vector>

// The three parts of a meeting day and the half-hour starting times of the
// time grid, seven cells to a row. Each part starts a row with its name cell
// ("上午"); a blank cell keeps the column of names free on a part's second row.
namespace timeSlots {

struct Part {
    const char* code; // as "timeFlag" names it: "1", "2", "3"
    std::vector<std::string> cells;
};

// Morning 09:30-12:00, afternoon 12:30-18:00, evening 18:30-23:00.
const std::vector<Part>& parts();

// The text of a cell; "" for a blank cell or a position past the part.
const std::string& cellText(long part, long item);
// Only a starting time can be chosen: not a name cell, not a blank one.
bool isStartingTime(long part, long item);
// The part holding the starting time `slot`, or -1.
long partOfTime(const std::string& slot);
// The part whose "timeFlag" code is `code` ("1" morning is 0), or -1.
long partOfCode(const std::string& code);

} // namespace timeSlots

// Which parts of a day are open for booking.
struct DayParts {
    bool morning = true;
    bool afternoon = true;
    bool evening = true;

    static DayParts allClosed() { return {false, false, false}; }
    // The parts "timeFlag" leaves open: each piece "1", "2" or "3" closes its
    // part, in any order; empty and other pieces are ignored.
    static DayParts openUnder(const std::string& timeFlag);
    // The "timeFlag" the project side's editor sends for these parts: "1" for
    // a closed morning, then "," and "2", "," and "3" for a closed afternoon
    // and evening, so a day closed after noon reads ",2,3" and an open day "".
    std::string timeFlag() const;

    bool isOpen(long part) const;
    // Parts 0 morning, 1 afternoon, 2 evening; another part changes nothing.
    void setOpen(long part, bool open);
    bool isClosedAllDay() const { return !morning && !afternoon && !evening; }
    bool operator==(const DayParts&) const = default;
};
