/*
 * Checks the meeting update table and the ZVUser calls that go through it. Each ZVUser call is run
 * against the screen fixture's scripted transport, and the request it sends is decoded and cut
 * down by operationEntries to the entries from "id" on, so the user and device entries in front do
 * not matter. The first test walks every row of meetingUpdateTable(); the others check that a call
 * missing a meeting id, a party uid or a signed-in user sends nothing, settles as NotSent and logs
 * exactly one line.
 */
#include <functional>
#include <gtest/gtest.h>

#include "Core/MeetingUpdateTable.h"
#include "Core/ZVUser.h"
#include "Foundation/UserDefaults.h"
#include "support/ScreenTest.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries a request carried after the user's and the device's.
Entries operationEntries(const DecodedRequest& request)
{
    // Example: entries uid, device, id, flag give id and flag; a request without "id" gives
    // nothing.
    Entries entries;
    bool reached = false;
    for (const auto& [key, value] : request.entries) {
        reached = reached || key == "id";
        if (reached)
            entries.emplace_back(key, value);
    }
    return entries;
}

} // namespace

using MeetingUpdateTableTest = ScreenTest;

// The table walked through the facade: each change sends exactly its row, in
// order, with the stored uid where the row names it.
TEST_F(MeetingUpdateTableTest, EachChangeSendsItsRowInOrder)
{
    // Signing in user(1) stores the uid "u1001" that the two cancel rows expect, though neither
    // call passes it.
    signIn(user(1));
    struct Case {
        MeetingUpdate operation;
        std::function<void(replyBlock)> send;
        Entries expected;
        std::optional<int32_t> statusAfter;
    };
    const Case cases[] = {
        {MeetingUpdate::Confirm, [](replyBlock b) { ZVUser::projectMakeSureProjectWithId("m5", "u9", b); },
         {{"id", "m5"}, {"flag", "1"}, {"status", "2"}, {"investmentUid", "u9"}}, 2},
        {MeetingUpdate::ProjectDelete, [](replyBlock b) { ZVUser::deleteProjectWithId("m5", b); },
         {{"id", "m5"}, {"flag", "2"}, {"status", "5"}}, std::nullopt},
        {MeetingUpdate::InvestorDelete, [](replyBlock b) { ZVUser::investmentUserDeleteMeetingWithId("m5", b); },
         {{"id", "m5"}, {"flag", "3"}}, std::nullopt},
        {MeetingUpdate::Feedback, [](replyBlock b) { ZVUser::updateMeetingWithId("m5", 7, "", b); },
         {{"id", "m5"}, {"flag", "4"}, {"status", "7"}, {"investmentRemark", ""}}, std::nullopt},
        {MeetingUpdate::InvestorCancel, [](replyBlock b) { ZVUser::cancleMeetingWithId("m5", "u2", b); },
         {{"id", "m5"}, {"flag", "5"}, {"status", "4"}, {"investmentUid", "u1001"}, {"projectUid", "u2"}}, 4},
        {MeetingUpdate::Remark, [](replyBlock b) { ZVUser::projectUserRemarkWithId("m5", "好&=", b); },
         {{"id", "m5"}, {"flag", "6"}, {"projectRemark", "好&="}}, std::nullopt},
        {MeetingUpdate::ProjectCancel, [](replyBlock b) { ZVUser::projectUserCancelMeetingWithId("m5", "u9", b); },
         {{"id", "m5"}, {"flag", "7"}, {"status", "4"}, {"investmentUid", "u9"}, {"projectUid", "u1001"}}, 4},
    };
    // The table has as many rows as there are cases, so each row is checked.
    ASSERT_EQ(meetingUpdateTable().size(), std::size(cases));
    for (const Case& c : cases) {
        const MeetingUpdateRow& row = meetingUpdateRow(c.operation);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.operation, c.operation);
        EXPECT_EQ(row.statusAfter, c.statusAfter);
        // Cleared per case, so sent() sees only the request of this call.
        host.transport().clearRequests();
        // An empty reply block, since only the sent request is checked here.
        c.send({});
        std::vector<DecodedRequest> requests = sent(kMeetingUpdateAction);
        ASSERT_EQ(requests.size(), 1u);
        // The decoded entries must match in order as well as in content.
        EXPECT_EQ(operationEntries(requests[0]), c.expected);
    }
}

// A change that would name no meeting or no party is not sent, settles as
// not sent, and says why in one log line.
TEST_F(MeetingUpdateTableTest, AChangeWithoutAnIdentityIsNotSent)
{
    struct Case {
        const char* name;
        bool signedIn;
        std::function<void(replyBlock)> send;
        std::string logLine;
    };
    const Case cases[] = {
        {"no meeting id", true, [](replyBlock b) { ZVUser::investmentUserDeleteMeetingWithId("", b); },
         "/meeting/updateMeeting.json not sent: the investor's delete has no \"id\""},
        {"no project side to cancel with", true, [](replyBlock b) { ZVUser::cancleMeetingWithId("m5", "", b); },
         "/meeting/updateMeeting.json not sent: the investor's cancel has no \"projectUid\""},
        {"no investor to confirm with", true, [](replyBlock b) { ZVUser::projectMakeSureProjectWithId("m5", "", b); },
         "/meeting/updateMeeting.json not sent: the confirm has no \"investmentUid\""},
        {"nobody signed in", false, [](replyBlock b) { ZVUser::projectUserCancelMeetingWithId("m5", "u9", b); },
         "/meeting/updateMeeting.json not sent: nobody is signed in"},
        {"a save without its project", true,
         [](replyBlock b) { ZVUser::saveMeetingWothProjectId("", "云栖", "330100", "杭州", "", 1, "u2", "2016-4-9 09:30", b); },
         "/meeting/saveMeeting.json not sent: no \"projectId\""},
        {"a save without its project side", true,
         [](replyBlock b) { ZVUser::saveMeetingWothProjectId("p1", "云栖", "330100", "杭州", "", 1, "", "2016-4-9 09:30", b); },
         "/meeting/saveMeeting.json not sent: no \"projectUid\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts signed out; only the cases that need a user sign in again.
        fnd::UserDefaults::standard().removeObjectForKey("USER");
        if (c.signedIn)
            signIn(user(1));
        host.transport().clearRequests();
        // Cleared, so the log must hold exactly the one expected line.
        logLines.clear();
        std::optional<RequestOutcome> outcome;
        // The success handler is ignored; the second handler records how the call settled.
        c.send(replyBlock([](const fnd::Value&) {}, [&](RequestOutcome settled) { outcome = settled; }));
        // Draining runs whatever the call queued, so a request or a settle that came late would
        // still be seen.
        driver().drain();
        EXPECT_TRUE(host.transport().requests().empty());
        EXPECT_EQ(outcome, RequestOutcome::NotSent);
        EXPECT_EQ(logLines, std::vector<std::string> {c.logLine});
    }
}

// A stored user without a uid names nobody either.
TEST_F(MeetingUpdateTableTest, AStoredUserWithoutUidCannotCancel)
{
    personLog nobody = user(1);
    // The stored user exists but its uid is empty, so the cancel has no investor to name.
    nobody.uid = "";
    signIn(nobody);
    ZVUser::cancleMeetingWithId("m5", "u2", {});
    driver().drain();
    // Only the absence of an update request is checked here, not the outcome or the log.
    EXPECT_TRUE(sent(kMeetingUpdateAction).empty());
}
