/*
 * Checks how meetingLIstMd fills its fields from a parsed JSON entry, and which request each
 * MeetingListFilter sends for a page. The fill tests parse a JSON text and hand the result to
 * setValuesForKeysWithDictionary, then compare the fields, including the presence of optional
 * texts and the isFaceToFace and isCancelled readings. The filter test signs in, clears the
 * transport's recorded requests for each filter, asks for page 3, and inspects the single request
 * sent under that filter's action.
 */
#include <gtest/gtest.h>

#include "Meetings/meetingLIstMd.h"
#include "support/ScreenTest.h"

namespace {

// Takes the parse result's value directly, so each entry given here must be valid JSON.
meetingLIstMd filled(const char* json)
{
    meetingLIstMd meeting;
    meeting.setValuesForKeysWithDictionary(fnd::parseJSON(json).value());
    return meeting;
}

} // namespace

// Key by key: numbers print as their digits (a 13-digit stamp exactly), texts
// give their integer for type and status, nulls and unknown keys change nothing.
TEST(meetingLIstMdFill, ReadsEveryKindOfValueTheServerSends)
{
    struct Case {
        const char* name;
        const char* entry;
        std::optional<std::string> myid;
        std::optional<std::string> meetingTime;
        int32_t status;
        int32_t type;
    };
    // 1.4601654e12 equals 1460165400000, a whole number, so it is expected to print as those 13
    // digits and not in exponent form. A status of [5] or a type of {"a":1} leaves the integers at
    // 0, and the unknown key "colour" is ignored.
    const Case cases[] = {
        {"texts throughout", R"({"id":"m12","meetingTime":"1460165400000","status":"5","type":"1"})", "m12",
         "1460165400000", 5, 1},
        {"numbers throughout", R"({"id":12,"meetingTime":1460165400000,"status":5,"type":2})", "12", "1460165400000", 5,
         2},
        {"an integral stamp written as a decimal", R"({"id":12.0,"meetingTime":1.4601654e12})", "12", "1460165400000", 0,
         0},
        {"nulls leave fields absent", R"({"id":null,"meetingTime":null,"status":null,"type":null})", std::nullopt,
         std::nullopt, 0, 0},
        {"unknown keys and values of no fitting kind", R"({"id":"m1","colour":"red","status":[5],"type":{"a":1}})", "m1",
         std::nullopt, 0, 0},
        {"an empty entry", "{}", std::nullopt, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meetingLIstMd meeting = filled(c.entry);
        EXPECT_EQ(meeting.myid, c.myid);
        EXPECT_EQ(meeting.meetingTime, c.meetingTime);
        EXPECT_EQ(meeting.status, c.status);
        EXPECT_EQ(meeting.type, c.type);
    }
}

TEST(meetingLIstMdFill, EveryFieldHasItsKeyAndAnEmptyTextStaysPresent)
{
    meetingLIstMd meeting = filled(R"({
        "id":"m1","organization":"岚鲸资本","projectId":"p1","projectName":"云栖","type":1,"address":"文三路90号",
        "status":2,"investmentUid":"u1","investmentName":"林","investmentPhone":"138","projectUid":"u2",
        "projectUsername":"周","projectPhone":"","statusStr":"已确认","meetingTime":"1","faName":"刘","faPhone":"139",
        "projectRemark":"r1","investmentRemark":"r2"})");
    EXPECT_EQ(meeting.organization, "岚鲸资本");
    EXPECT_EQ(meeting.projectId, "p1");
    EXPECT_EQ(meeting.projectName, "云栖");
    EXPECT_EQ(meeting.address, "文三路90号");
    EXPECT_EQ(meeting.investmentUid, "u1");
    EXPECT_EQ(meeting.investmentName, "林");
    EXPECT_EQ(meeting.investmentPhone, "138");
    EXPECT_EQ(meeting.projectUid, "u2");
    EXPECT_EQ(meeting.projectUsername, "周");
    // Compared with an engaged optional holding "", so an empty phone counts as present, unlike
    // the null in the first test, which leaves the field absent.
    EXPECT_EQ(meeting.projectPhone, std::optional<std::string>(""));
    EXPECT_EQ(meeting.statusStr, "已确认");
    EXPECT_EQ(meeting.faName, "刘");
    EXPECT_EQ(meeting.faPhone, "139");
    EXPECT_EQ(meeting.projectRemark, "r1");
    EXPECT_EQ(meeting.investmentRemark, "r2");
    // With type 1 and status 2, the entry reads as face to face and not cancelled.
    EXPECT_TRUE(meeting.isFaceToFace());
    EXPECT_FALSE(meeting.isCancelled());
}

using MeetingListFilterTest = ScreenTest;

// Each heading asks its own action with its own filter.
TEST_F(MeetingListFilterTest, EachListAsksItsActionWithItsFilter)
{
    signIn(user(1));
    struct Case {
        const MeetingListFilter& filter;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const Case cases[] = {
        {MeetingListFilter::investorUnfinished(), {{"status", "unfinished"}, {"userType", "invest"}, {"pageNo", "3"}}},
        {MeetingListFilter::investorEnded(), {{"status", "end"}, {"userType", "invest"}, {"pageNo", "3"}}},
        {MeetingListFilter::projectNotConfirmed(), {{"status", "notConfirm"}, {"pageNo", "3"}}},
        {MeetingListFilter::projectConfirmed(), {{"status", "confirm"}, {"pageNo", "3"}}},
        {MeetingListFilter::projectEnded(), {{"status", "end"}, {"pageNo", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.heading);
        // Clearing before each case makes the count of exactly one request below belong to this
        // filter alone.
        host.transport().clearRequests();
        // Page 3 is why every case expects pageNo to be "3".
        c.filter.requestPage(3, {});
        std::vector<DecodedRequest> requests = sent(c.filter.action);
        ASSERT_EQ(requests.size(), 1u);
        for (const auto& [key, value] : c.entries)
            EXPECT_EQ(requests[0].find(key) ? *requests[0].find(key) : "(absent)", value) << key;
        // userType is sent exactly when the filter carries one, so the three project filters must
        // send none.
        EXPECT_EQ(requests[0].find("userType") != nullptr, c.filter.userType != nullptr);
    }
}
