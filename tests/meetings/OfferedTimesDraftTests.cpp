#include <gtest/gtest.h>

#include "Meetings/OfferedTimesDraft.h"
#include "Meetings/ServiceTime.h"
#include "ServiceDays.h"
#include "support/ScopedTimeZone.h"

namespace {

fnd::Value window(long long minDate, long long maxDate, fnd::Value meetingTimes = fnd::Value::array())
{
    return {{"minDate", std::to_string(minDate)}, {"maxDate", std::to_string(maxDate)}, {"meetingTimes", meetingTimes}};
}

fnd::Value entry(long long date, const char* city, const char* timeFlag)
{
    return {{"meetingDate", std::to_string(date)}, {"city", city}, {"cityId", "x"}, {"timeFlag", timeFlag}};
}

OfferedTimesDraft draftOf(const fnd::Value& data)
{
    std::optional<OfferedDays> offered = OfferedDays::wholeWindowFromData(data);
    EXPECT_TRUE(offered.has_value());
    return offered ? OfferedTimesDraft(*offered) : OfferedTimesDraft();
}

std::vector<std::string> shownDays(const OfferedTimesDraft& draft)
{
    std::vector<std::string> days;
    for (const OfferedTimesDraft::Row& row : draft.rows())
        days.push_back(serviceTime::weekdayName(row.day) + " " + serviceTime::monthAndDay(row.day));
    return days;
}

filterMd city(const char* name, const char* val)
{
    filterMd item;
    item.name = name;
    item.val = val;
    item.type = 2;
    return item;
}

const std::vector<filterMd> kCities = {city("北京", "110100"), city("上海", "310100"), city("杭州", "330100")};

// The submitted list, read back.
fnd::Value submitted(const OfferedTimesDraft& draft, const std::vector<filterMd>& cities = kCities)
{
    OfferedTimesDraft::Submission submission = draft.submission(cities);
    EXPECT_TRUE(submission.meetingTimes.has_value());
    return submission.meetingTimes ? fnd::parseJSON(*submission.meetingTimes).value_or(fnd::Value()) : fnd::Value();
}

} // namespace

// The window is every calendar day from minDate's day to maxDate's day in
// the service zone, whatever zone the phone is in and however long it is.
TEST(OfferedTimesDraft, TheWindowHoldsTheServiceDaysFromFirstToLast)
{
    struct Case {
        const char* name;
        long long minDate;
        long long maxDate;
        std::vector<std::string> days;
    };
    const Case cases[] = {
        {"over a month end", serviceStamp(2016, 5, 30, 10), serviceStamp(2016, 6, 2, 9),
         {"一 5-30", "二 5-31", "三 6-1", "四 6-2"}},
        {"late in the evening", serviceStamp(2016, 4, 9, 23, 30), serviceStamp(2016, 4, 10, 0, 30), {"六 4-9", "日 4-10"}},
        {"one day", serviceStamp(2016, 4, 9, 10), serviceStamp(2016, 4, 9, 10), {"六 4-9"}},
        {"maxDate before minDate", serviceStamp(2016, 4, 9), serviceStamp(2016, 4, 8), {}},
    };
    for (const char* zone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        ScopedTimeZone phone(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + ": " + c.name);
            EXPECT_EQ(shownDays(draftOf(window(c.minDate, c.maxDate))), c.days);
        }
    }
    OfferedTimesDraft yearsLong = draftOf(window(serviceStamp(2016, 1, 1), serviceStamp(2030, 1, 1)));
    EXPECT_EQ(static_cast<long>(yearsLong.rows().size()), OfferedDays::kLongestWindow);
}

TEST(OfferedTimesDraft, AWindowWithoutItsDatesIsNoWindow)
{
    EXPECT_FALSE(OfferedDays::wholeWindowFromData({{"maxDate", "1460160000000"}}).has_value());
    EXPECT_FALSE(OfferedDays::wholeWindowFromData({{"minDate", "soon"}, {"maxDate", "1460160000000"}}).has_value());
    EXPECT_FALSE(OfferedDays::wholeWindowFromData(fnd::Value("")).has_value());
}

// A row takes its day's entry (matched by the whole date) once; a day without
// one is 北京 with every part open. Rows with an entry are submitted as they
// are; others only once changed.
TEST(OfferedTimesDraft, RowsStartFromTheirDaysEntryMatchedByTheWholeDate)
{
    fnd::Value entries = fnd::Value::array({
        entry(serviceStamp(2016, 5, 31), "上海", ",2,3"),
        entry(serviceStamp(2015, 6, 1), "杭州", "1,2,3"), // a year earlier: no day of the window
        entry(serviceStamp(2016, 6, 2, 12), "杭州", "1"),
    });
    OfferedTimesDraft draft = draftOf(window(serviceStamp(2016, 5, 30), serviceStamp(2016, 6, 2), entries));
    ASSERT_EQ(draft.rows().size(), 4u);
    EXPECT_EQ(draft.rows()[0].city, "北京");
    EXPECT_EQ(draft.rows()[0].open, DayParts());
    EXPECT_EQ(draft.rows()[1].city, "上海");
    EXPECT_EQ(draft.rows()[1].open, (DayParts {true, false, false}));
    EXPECT_EQ(draft.rows()[2].open, DayParts());
    EXPECT_EQ(draft.rows()[3].open, (DayParts {false, true, true}));
    EXPECT_EQ(draft.recorded(), (std::vector<size_t> {1, 3}));

    fnd::Value days = submitted(draft);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0], (fnd::Value {{"meetingDate", "2016-5-31"}, {"timeFlag", ",2,3"}, {"cityId", "310100"}, {"city", "上海"}}));
    EXPECT_EQ(days[1], (fnd::Value {{"meetingDate", "2016-6-2"}, {"timeFlag", "1"}, {"cityId", "330100"}, {"city", "杭州"}}));
}

// Rows go out in the order they were changed, each once, also when a change
// was undone; the pretty-printed list is one JSON text.
TEST(OfferedTimesDraft, ChangedRowsAreSubmittedOnceInTheOrderOfChange)
{
    OfferedTimesDraft draft = draftOf(window(serviceStamp(2016, 5, 1), serviceStamp(2016, 5, 5)));
    draft.togglePart(3, 2);
    draft.setCity(1, "上海");
    draft.togglePart(3, 2); // back to open, still submitted
    draft.togglePart(1, 0);
    draft.togglePart(9, 0); // no such row
    draft.togglePart(2, 5); // no such part
    EXPECT_EQ(draft.recorded(), (std::vector<size_t> {3, 1}));
    OfferedTimesDraft::Submission submission = draft.submission(kCities);
    ASSERT_TRUE(submission.meetingTimes.has_value());
    EXPECT_NE(submission.meetingTimes->find('\n'), std::string::npos);
    fnd::Value days = submitted(draft);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0], (fnd::Value {{"meetingDate", "2016-5-4"}, {"timeFlag", ""}, {"cityId", "110100"}, {"city", "北京"}}));
    EXPECT_EQ(days[1], (fnd::Value {{"meetingDate", "2016-5-2"}, {"timeFlag", "1"}, {"cityId", "310100"}, {"city", "上海"}}));
}

// The code goes with the row's own city name, looked up when the rows are
// sent; a city the dictionary does not hold stops the submission at that row
// instead of sending another city's code.
TEST(OfferedTimesDraft, TheCityCodeIsLookedUpByNameWhenSubmitting)
{
    fnd::Value entries = fnd::Value::array({entry(serviceStamp(2016, 5, 2), "苏州", "")});
    OfferedTimesDraft draft = draftOf(window(serviceStamp(2016, 5, 1), serviceStamp(2016, 5, 3), entries));
    draft.togglePart(0, 1);
    OfferedTimesDraft::Submission refused = draft.submission(kCities);
    EXPECT_FALSE(refused.meetingTimes.has_value());
    EXPECT_EQ(refused.rowWithUnknownCity, 1u);

    draft.setCity(1, "杭州");
    std::vector<filterMd> twice = kCities;
    twice.push_back(city("杭州", "330199"));
    fnd::Value days = submitted(draft, twice);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(fnd::at(days[0], "cityId"), "330199");
    EXPECT_EQ(fnd::at(days[1], "cityId"), "110100");

    EXPECT_EQ(draft.submission({}).rowWithUnknownCity, 1u);
}
