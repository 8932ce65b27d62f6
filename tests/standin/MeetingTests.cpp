#include <ctime>
#include <functional>
#include <gtest/gtest.h>

#include "StandInFixture.h"

namespace {

long retCode(const fnd::Value& reply)
{
    return fnd::intValue(fnd::at(reply, "retCode"));
}

// "Y-M-D" of a millisecond time stamp in China, as the arranging screen writes days.
std::string chinaDay(long long milliseconds)
{
    // Adds eight hours and reads the result as UTC, giving China's calendar day without touching
    // the process's time zone. Month and day have no leading zero: 1460160000000 ms becomes
    // 1460160000 s, which is 08:00 on 2016-04-09 in China and comes out as "2016-4-9".
    std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000 + 8 * 3600);
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    return std::to_string(parts.tm_year + 1900) + "-" + std::to_string(parts.tm_mon + 1) + "-" + std::to_string(parts.tm_mday);
}

} // namespace

class MeetingTest : public StandInTest {
protected:
    // The ids on the first page of the investor's list for `status`, in the order the server sends
    // them.
    std::vector<std::string> investorList(const std::string& status)
    {
        return idsOf(client.call("/meeting/getMeetings.json",
                                 investor({{"status", status}, {"userType", "invest"}, {"pageNo", "1"}})));
    }
    std::vector<std::string> projectList(const std::string& status)
    {
        return idsOf(client.call("/meeting/getProjectMeetings.json", projectSide({{"status", status}, {"pageNo", "1"}})));
    }
    // Who is asking goes first, then the request's own entries, so an empty `who` sends the
    // request signed out.
    fnd::Value update(const DispatcherClient::Entries& who, const DispatcherClient::Entries& entries)
    {
        DispatcherClient::Entries all = who;
        all.insert(all.end(), entries.begin(), entries.end());
        return client.call("/meeting/updateMeeting.json", all);
    }
    static std::vector<std::string> idsOf(const fnd::Value& reply)
    {
        std::vector<std::string> ids;
        // Ids are compared as text through textForm, whatever JSON type the reply gives them.
        for (const auto& meeting : fnd::at(reply, "data", "meetings"))
            ids.push_back(fnd::textForm(fnd::at(meeting, "id")));
        return ids;
    }
    static bool has(const std::vector<std::string>& ids, const std::string& id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(MeetingTest, DemoListsHoldEveryStatusWithNamesFilledIn)
{
    // The expected lists are compared whole, so these lines fix each list's order as well as which
    // meetings it holds.
    EXPECT_EQ(investorList("unfinished"), (std::vector<std::string> {"m101", "m102", "m151"}));
    EXPECT_EQ(investorList("end"), (std::vector<std::string> {"m153", "m104", "m152", "m103", "m105", "m106"}));
    EXPECT_EQ(projectList("notConfirm"), (std::vector<std::string> {"m101", "m161", "m107"}));
    EXPECT_EQ(projectList("confirm"), (std::vector<std::string> {"m108", "m162"}));
    EXPECT_EQ(projectList("end"), (std::vector<std::string> {"m109", "m165", "m111", "m163", "m164", "m110", "m112"}));

    fnd::Value reply = client.call("/meeting/getMeetings.json",
                                   investor({{"status", "unfinished"}, {"userType", "invest"}, {"pageNo", "1"}}));
    // Only the first unfinished meeting is checked for every field being filled in.
    const fnd::Value& first = fnd::at(fnd::at(reply, "data", "meetings"), 0);
    for (const char* key : {"id", "organization", "projectId", "projectName", "type", "address", "status",
                            "investmentUid", "investmentName", "investmentPhone", "projectUid", "projectUsername",
                            "projectPhone", "statusStr", "meetingTime", "faName", "faPhone"})
        EXPECT_FALSE(fnd::displayText(fnd::at(first, key)).empty()) << key;
    EXPECT_EQ(fnd::at(reply, "page", "lastPage"), true);
    // An unknown status gets retCode 0 rather than an empty list.
    EXPECT_EQ(retCode(client.call("/meeting/getMeetings.json", investor({{"status", "later"}, {"pageNo", "1"}}))), 0);
}

// Walks the flag table: who may send each flag, from which status, and where
// the meeting is listed afterwards.
TEST_F(MeetingTest, FlagsChangeStatusOnlyForTheirRoleAndFromTheirStatus)
{
    // Three callers: the demo investor, the demo project side and a second investor who is not on
    // the meetings used below.
    const auto investorSide = investor();
    const auto projectUser = projectSide();
    const auto otherInvestor = as("u1005", "13800000005", "1");
    struct Step { const char* name; DispatcherClient::Entries who; DispatcherClient::Entries entries; long retCode; };
    // Later steps rely on earlier ones: m101 is confirmed, refused a second confirmation,
    // cancelled and then deleted by the investor, while m107 is refused and then deleted by the
    // project side.
    const Step steps[] = {
        {"investor cannot confirm", investorSide, {{"id", "m101"}, {"flag", "1"}, {"status", "2"}, {"investmentUid", "u1001"}}, 0},
        {"project side confirms", projectUser, {{"id", "m101"}, {"flag", "1"}, {"status", "2"}, {"investmentUid", "u1001"}}, 1},
        {"confirming twice is refused", projectUser, {{"id", "m101"}, {"flag", "1"}, {"status", "2"}, {"investmentUid", "u1001"}}, 0},
        {"another investor cannot cancel", otherInvestor, {{"id", "m101"}, {"flag", "5"}, {"status", "4"}, {"investmentUid", "u1005"}, {"projectUid", "u2001"}}, 0},
        {"investor cancels", investorSide, {{"id", "m101"}, {"flag", "5"}, {"status", "4"}, {"investmentUid", "u1001"}, {"projectUid", "u2001"}}, 1},
        {"investor deletes the cancelled meeting", investorSide, {{"id", "m101"}, {"flag", "3"}}, 1},
        {"project side refuses", projectUser, {{"id", "m107"}, {"flag", "7"}, {"status", "4"}, {"investmentUid", "u1005"}, {"projectUid", "u2001"}}, 1},
        {"project side deletes it", projectUser, {{"id", "m107"}, {"flag", "2"}, {"status", "5"}}, 1},
        {"feedback on an unfinished meeting is refused", investorSide, {{"id", "m102"}, {"flag", "4"}, {"status", "6"}, {"investmentRemark", ""}}, 0},
        {"feedback with an unknown choice is refused", investorSide, {{"id", "m104"}, {"flag", "4"}, {"status", "3"}, {"investmentRemark", ""}}, 0},
        {"feedback keeps following", investorSide, {{"id", "m104"}, {"flag", "4"}, {"status", "6"}, {"investmentRemark", "下周再聊"}}, 1},
        {"an ended meeting cannot be deleted", investorSide, {{"id", "m104"}, {"flag", "3"}}, 0},
        {"project side remarks an ended meeting", projectUser, {{"id", "m109"}, {"flag", "6"}, {"projectRemark", "已补充材料"}}, 1},
        {"remark on a confirmed meeting is refused", projectUser, {{"id", "m108"}, {"flag", "6"}, {"projectRemark", "x"}}, 0},
        {"unknown flag", projectUser, {{"id", "m108"}, {"flag", "8"}}, 0},
        {"unknown meeting", projectUser, {{"id", "m999"}, {"flag", "1"}}, 0},
        {"signed out", {}, {{"id", "m108"}, {"flag", "7"}}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(retCode(update(step.who, step.entries)), step.retCode);
    }
    // After the investor deleted m101 it is gone from both investor lists, yet the project side
    // still lists it as ended; m107, deleted by the project side, is gone from that side's ended
    // list.
    EXPECT_FALSE(has(investorList("unfinished"), "m101"));
    EXPECT_FALSE(has(investorList("end"), "m101"));
    EXPECT_TRUE(has(projectList("end"), "m101"));
    EXPECT_FALSE(has(projectList("end"), "m107"));

    fnd::Value ended = client.call("/meeting/getProjectMeetings.json", projectSide({{"status", "end"}, {"pageNo", "1"}}));
    for (const auto& meeting : fnd::at(ended, "data", "meetings")) {
        // operator[] is used here, so a meeting without a key compares as unequal instead of going
        // through fnd::at.
        if (meeting["id"] == "m109") {
            EXPECT_EQ(meeting["projectRemark"], "已补充材料");
        }
        if (meeting["id"] == "m101") {
            EXPECT_EQ(meeting["statusStr"], "已取消");
        }
        // A meeting without a remark is sent without the key, as the cells tell none from an empty one.
        for (const char* remark : {"projectRemark", "investmentRemark"})
            if (meeting.contains(remark)) {
                EXPECT_FALSE(fnd::displayText(meeting[remark]).empty()) << meeting["id"] << " " << remark;
            }
    }
    fnd::Value following = client.call("/project/getFollowingProjects.json", investor());
    std::vector<std::string> followed;
    for (const auto& row : fnd::at(following, "data", "projects"))
        followed.push_back(fnd::textForm(fnd::at(row, "id")));
    // Compared whole, order included, after all the steps above.
    EXPECT_EQ(followed, (std::vector<std::string> {"p109", "p103"}));
}

TEST_F(MeetingTest, ArrangingBooksOnlyOfferedOpenTimes)
{
    fnd::Value times = client.call("/meeting/getMeetingTimes.json", investor({{"projectUid", "u2001"}}));
    ASSERT_EQ(retCode(times), 1);
    // The offered window spans 20 days: 20 × 24 × 3600 × 1000 = 1 728 000 000 ms between minDate
    // and maxDate.
    long long minDate = fnd::intValue(fnd::at(times, "data", "minDate"));
    long long maxDate = fnd::intValue(fnd::at(times, "data", "maxDate"));
    EXPECT_EQ(maxDate - minDate, 20LL * 24 * 3600 * 1000);
    std::string openDay, closedDay, morningClosedDay;
    for (const auto& day : fnd::at(times, "data", "meetingTimes")) {
        long long date = fnd::intValue(fnd::at(day, "meetingDate"));
        EXPECT_GE(date, minDate);
        EXPECT_LE(date, maxDate);
        EXPECT_EQ(fnd::at(day, "city"), "杭州");
        std::string flag = fnd::textForm(fnd::at(day, "timeFlag"));
        // Sorts each day by timeFlag: empty means no part closed, "1,2,3" all three parts closed,
        // "1" only the morning. Any other flag binds slot to the local flag itself, so the write
        // below is thrown away. Only the first day of each kind is kept, because slot is set only
        // while empty.
        std::string& slot = flag.empty() ? openDay : flag == "1,2,3" ? closedDay : flag == "1" ? morningClosedDay : flag;
        if (slot.empty())
            slot = chinaDay(date);
    }
    // The demo data must offer a day of each kind, or the cases below could not be built.
    ASSERT_FALSE(openDay.empty());
    ASSERT_FALSE(closedDay.empty());
    ASSERT_FALSE(morningClosedDay.empty());

    auto save = [&](const std::string& time, const std::string& type, const std::string& address) {
        return client.call("/meeting/saveMeeting.json",
                           investor({{"projectId", "p101"}, {"projectName", "云栖智算"}, {"cityId", "330100"},
                                     {"city", "杭州"}, {"address", address}, {"type", type},
                                     {"investmentUid", "u1001"}, {"projectUid", "u2001"}, {"meetingTimeStr", time}}));
    };
    struct Case { const char* name; std::string time; const char* type; const char* address; long retCode; };
    // Each case breaks one thing in a booking. The last, 14:30 by telephone on a day with only the
    // morning closed, is the only one taken, which shows the closed part is matched against the
    // time of day.
    const Case cases[] = {
        {"part name instead of a time", openDay + " 上午", "1", "文三路90号", 0},
        {"closed day", closedDay + " 10:00", "1", "文三路90号", 0},
        {"closed morning", morningClosedDay + " 10:00", "1", "文三路90号", 0},
        {"face to face without address", openDay + " 10:00", "1", "", 0},
        {"unknown kind", openDay + " 10:00", "3", "", 0},
        {"past day", "2016-4-9 09:30", "2", "", 0},
        {"open afternoon of a morning-closed day", morningClosedDay + " 14:30", "2", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(retCode(save(c.time, c.type, c.address)), c.retCode);
    }

    // A valid face-to-face booking at 09:30 on an open day.
    fnd::Value saved = save(openDay + " 09:30", "1", "杭州市西湖区文三路90号");
    ASSERT_EQ(retCode(saved), 1);
    const fnd::Value& meeting = fnd::at(saved, "data", "meeting");
    // A new meeting starts at status 1 and is listed as unfinished for the investor and
    // unconfirmed for the project side.
    EXPECT_EQ(fnd::intValue(fnd::at(meeting, "status")), 1);
    EXPECT_EQ(fnd::at(meeting, "projectUid"), "u2001");
    std::string id = fnd::textForm(fnd::at(meeting, "id"));
    EXPECT_TRUE(has(investorList("unfinished"), id));
    EXPECT_TRUE(has(projectList("notConfirm"), id));
    // Signed in as the project side, the same action is refused.
    EXPECT_EQ(retCode(client.call("/meeting/saveMeeting.json", projectSide({{"projectId", "p101"}}))), 0);
}

TEST_F(MeetingTest, SubmittedOfferedDaysReplaceTheSameDay)
{
    // The first offered day, turned back into the Y-M-D text the submit request takes.
    fnd::Value before = client.call("/meeting/getMeetingTimes.json", projectSide({{"projectUid", "u2001"}}));
    const fnd::Value& first = fnd::at(fnd::at(before, "data", "meetingTimes"), 0);
    std::string day = chinaDay(fnd::intValue(fnd::at(first, "meetingDate")));
    // The days travel as pretty-printed JSON text inside a single entry; the timeFlag ",2,3" must
    // come back as the same text.
    std::string sent = fnd::Value::array({{{"meetingDate", day}, {"timeFlag", ",2,3"}, {"cityId", "110100"}, {"city", "北京"}}}).dump(2);
    ASSERT_EQ(retCode(client.call("/meeting/submitMeetingTime.json", projectSide({{"meetingTimes", sent}}))), 1);

    fnd::Value after = client.call("/meeting/getMeetingTimes.json", projectSide({{"projectUid", "u2001"}}));
    const fnd::Value& days = fnd::at(after, "data", "meetingTimes");
    // The same number of days before and after, and exactly one entry on that date, so the
    // submitted day replaced the old one instead of being added next to it.
    EXPECT_EQ(days.size(), fnd::at(before, "data", "meetingTimes").size());
    size_t matches = 0;
    for (const auto& entry : days) {
        if (fnd::at(entry, "meetingDate") == fnd::at(first, "meetingDate")) {
            ++matches;
            EXPECT_EQ(fnd::at(entry, "timeFlag"), ",2,3");
            EXPECT_EQ(fnd::at(entry, "city"), "北京");
        }
    }
    EXPECT_EQ(matches, 1u);
    // A meetingTimes value that is not JSON is refused, and so is a valid one sent by the
    // investor.
    EXPECT_EQ(retCode(client.call("/meeting/submitMeetingTime.json", projectSide({{"meetingTimes", "not json"}}))), 0);
    EXPECT_EQ(retCode(client.call("/meeting/submitMeetingTime.json", investor({{"meetingTimes", sent}}))), 0);
}

namespace {

// "2016-04-09 09:30" of a millisecond time stamp in China, as system messages write times.
std::string chinaDateTime(long long milliseconds)
{
    // The same eight-hour shift as chinaDay, but zero-padded through strftime: 1460160000000 ms
    // gives "2016-04-09 08:00". The 32-byte buffer holds those 16 characters and the terminator.
    std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000 + 8 * 3600);
    std::tm parts {};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

} // namespace

class MeetingNoticeTest : public MeetingTest {
protected:
    // The first page of the system messages `who` reads as a role of `type`.
    fnd::Value messagesOf(const DispatcherClient::Entries& who, const char* type)
    {
        // A copy, so the caller's entries are left as they were.
        DispatcherClient::Entries entries = who;
        entries.insert(entries.end(), {{"type", type}, {"pageNo", "1"}});
        return fnd::at(client.call("/message/getMessages.json", entries), "data", "messages");
    }
    // Midnight of an open day the demo project side offers; 0 when there is none.
    long long openDay()
    {
        // Asks as the investor about u2001's days and takes the first whose timeFlag is empty,
        // that is, one with no part closed.
        fnd::Value times = client.call("/meeting/getMeetingTimes.json", investor({{"projectUid", "u2001"}}));
        for (const auto& day : fnd::at(times, "data", "meetingTimes"))
            if (fnd::displayText(fnd::at(day, "timeFlag")).empty())
                return fnd::intValue(fnd::at(day, "meetingDate"));
        return 0;
    }
    // At `clock` on the day `midnight`, face to face (type 1) or by telephone
    // (2), as the arranging screen sends it.
    fnd::Value arrange(long long midnight, const std::string& clock, const char* type = "1")
    {
        // Always the same project, place and pair of users; only the day, the time and the kind
        // change between calls.
        return client.call("/meeting/saveMeeting.json",
                           investor({{"projectId", "p101"}, {"cityId", "330100"}, {"city", "杭州"},
                                     {"address", "杭州市西湖区文三路90号"}, {"type", type}, {"investmentUid", "u1001"},
                                     {"projectUid", "u2001"}, {"meetingTimeStr", chinaDay(midnight) + " " + clock}}));
    }
    // When `id` meets, in a system message's words.
    std::string timeOf(const std::string& id)
    {
        // Searches both of the project side's open lists. A meeting in neither gives "", which the
        // test rejects before any step runs.
        for (const char* status : {"notConfirm", "confirm"}) {
            fnd::Value reply = client.call("/meeting/getProjectMeetings.json", projectSide({{"status", status}, {"pageNo", "1"}}));
            for (const auto& meeting : fnd::at(reply, "data", "meetings"))
                if (fnd::textForm(fnd::at(meeting, "id")) == id)
                    return chinaDateTime(fnd::intValue(fnd::at(meeting, "meetingTime")));
        }
        return "";
    }
};

// Each change the other side must hear of puts one message first in that
// user's list, for that user alone; changes it need not hear of, and refused
// ones, leave every list as it was.
TEST_F(MeetingNoticeTest, ChangesLeaveTheOtherSideASystemMessageFirstInItsList)
{
    // Both arrangements in the steps below land on this one day, at 09:30 and at 11:00.
    const long long day = openDay();
    ASSERT_NE(day, 0);
    const auto chen = as("u1003", "13800000003", "1");
    const auto zhao = as("u1005", "13800000005", "1");
    // (9 × 60 + 30) × 60 × 1000 = 34 200 000 ms after the day's start, which is 09:30.
    const std::string arrangedTime = chinaDateTime(day + (9 * 60 + 30) * 60 * 1000LL);
    // Read before the steps, because confirming, refusing and cancelling move these meetings out
    // of the lists timeOf searches.
    const std::string m101 = timeOf("m101"), m161 = timeOf("m161"), m108 = timeOf("m108");
    ASSERT_FALSE(m101.empty() || m161.empty() || m108.empty());

    // In every step, type "1" goes with an investor reading and "2" with the project side reading.
    struct Step {
        const char* name;
        std::function<fnd::Value()> act;
        long retCode;
        DispatcherClient::Entries reader;
        const char* type;
        const char* title; // nullptr: no message for anyone
        std::vector<std::string> detailHolds;
        DispatcherClient::Entries bystander; // another user asking for the same type, who must not see it
    };
    // Steps depend on each other: m101 is confirmed by the project side and then cancelled by the
    // investor two steps later, and the refused confirmation of m151 must leave no message.
    const std::vector<Step> steps = {
        {"the investor arranges", [&] { return arrange(day, "09:30"); }, 1, projectSide(), "2", "新的会议邀约",
         {"投资人林嘉言（青岚创投）希望于" + arrangedTime + "与您面聊，地点：杭州市西湖区文三路90号，请及时确认。"}, investor()},
        {"the investor arranges a telephone meeting", [&] { return arrange(day, "11:00", "2"); }, 1, projectSide(), "2",
         "新的会议邀约", {"投资人林嘉言（青岚创投）希望于" + chinaDateTime(day + 11 * 3600 * 1000LL) + "与您电话沟通，请及时确认。"},
         investor()},
        {"the project side confirms", [&] { return update(projectSide(), {{"id", "m101"}, {"flag", "1"}, {"status", "2"}}); },
         1, investor(), "1", "会议已确认", {"您与“云栖智算”" + m101 + "的面聊已确认"}, zhao},
        {"the project side refuses", [&] { return update(projectSide(), {{"id", "m161"}, {"flag", "7"}, {"status", "4"}}); },
         1, chen, "1", "会议已拒绝", {"您与“云栖智算”" + m161 + "的面聊邀约未被接受"}, investor()},
        {"the project side cancels a confirmed one", [&] { return update(projectSide(), {{"id", "m108"}, {"flag", "7"}, {"status", "4"}}); },
         1, zhao, "1", "会议已取消", {"您与“云栖智算”" + m108 + "的面聊已被项目方取消"}, chen},
        {"the investor cancels the confirmed one", [&] { return update(investor(), {{"id", "m101"}, {"flag", "5"}, {"status", "4"}}); },
         1, projectSide(), "2", "会议已取消", {"您与投资人林嘉言（青岚创投）" + m101 + "的面聊已被对方取消"}, zhao},
        {"a refused confirmation", [&] { return update(investor(), {{"id", "m151"}, {"flag", "1"}, {"status", "2"}}); },
         0, investor(), "1", nullptr, {}, {}},
        {"a remark", [&] { return update(projectSide(), {{"id", "m109"}, {"flag", "6"}, {"projectRemark", "已补充材料"}}); },
         1, projectSide(), "2", nullptr, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const fnd::Value readerBefore = messagesOf(step.reader, step.type);
        // Steps with no expected message leave bystander empty, and its list is never read.
        const fnd::Value bystanderBefore = step.bystander.empty() ? fnd::Value() : messagesOf(step.bystander, step.type);
        ASSERT_EQ(retCode(step.act()), step.retCode);
        const fnd::Value readerAfter = messagesOf(step.reader, step.type);
        // A refused change, and a remark the other side need not hear of, must leave the reader's
        // first page exactly as it was.
        if (!step.title) {
            EXPECT_EQ(readerAfter, readerBefore);
            continue;
        }
        // A step with a message needs at least two on the page, since the first is compared with
        // the second.
        const fnd::Value& first = fnd::at(readerAfter, 0);
        EXPECT_EQ(fnd::displayText(fnd::at(first, "messageTitle")), step.title);
        const std::string detail = fnd::displayText(fnd::at(first, "messageDetail"));
        for (const std::string& part : step.detailHolds)
            EXPECT_NE(detail.find(part), std::string::npos) << detail << " lacks " << part;
        // The new message is first: its createTime is no earlier than that of the one after it.
        EXPECT_GE(fnd::intValue(fnd::at(first, "createTime")), fnd::intValue(fnd::at(fnd::at(readerAfter, 1), "createTime")));
        // The bystander's page is compared whole, so the message must not reach another user
        // reading as the same role.
        EXPECT_EQ(messagesOf(step.bystander, step.type), bystanderBefore);
    }
}

// The invitation reaches the devices signed in as the project side when it
// is made; one that signs in later is not told of it, nor is anyone else.
TEST_F(MeetingNoticeTest, TheInvitationIsPushedOnlyToTheProjectSideSignedInAtTheTime)
{
    const long long day = openDay();
    ASSERT_NE(day, 0);
    // Binds a device under an alias made of "a_" and the user's id.
    auto bind = [&](const char* device, const char* alias) {
        return postJson(server, "/push/bind.json", {{"device", device}, {"alias", alias}, {"tags", {"t_2"}}});
    };
    auto poll = [&](const char* device) {
        return fnd::at(postJson(server, "/push/poll.json", {{"device", device}, {"after", 0}}), "messages");
    };
    ASSERT_TRUE(fnd::boolValue(fnd::at(bind("project-phone", "a_u2001"), "ok")));
    ASSERT_TRUE(fnd::boolValue(fnd::at(bind("investor-phone", "a_u1005"), "ok")));
    // Arranged only after both binds, so the project phone is bound when the invitation is made.
    ASSERT_EQ(retCode(arrange(day, "10:30")), 1);

    const fnd::Value pushed = poll("project-phone");
    ASSERT_EQ(pushed.size(), 1u);
    const fnd::Value& message = fnd::at(fnd::at(pushed, 0), "message");
    EXPECT_EQ(fnd::displayText(fnd::at(message, "title")), "新的会议邀约");
    const fnd::Value projectMessages = messagesOf(projectSide(), "2");
    // The pushed content matches the detail of the newest system message in the project side's
    // list.
    EXPECT_EQ(fnd::at(message, "content"), fnd::at(fnd::at(projectMessages, 0), "messageDetail"));

    // A later push shows what each device had waiting: only that one.
    ASSERT_TRUE(fnd::boolValue(fnd::at(bind("second-project-phone", "a_u2001"), "ok")));
    // A test send to each alias gives each device something waiting; a device that had also
    // received the invitation would poll two messages, not one.
    for (const char* alias : {"a_u2001", "a_u1005"})
        postJson(server, "/push/test/send.json", {{"alias", alias}, {"title", "稍后"}, {"content", "x"}});
    for (const char* device : {"second-project-phone", "investor-phone"}) {
        SCOPED_TRACE(device);
        const fnd::Value waiting = poll(device);
        // Polling from 0 returns everything the device holds, so exactly one message means the
        // invitation never reached it.
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(fnd::at(fnd::at(waiting, 0), "message", "title"), "稍后");
    }
}
