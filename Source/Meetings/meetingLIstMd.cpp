/*
 * Fills a meeting from a server dictionary through a table that binds keys to fields, and defines
 * the five meeting lists along with the facade call each one pages through. The field table and
 * the filter list are each built once, on first use, and then shared by every caller. The named
 * filter accessors index into that list by position, so its order is fixed: the investor's
 * unfinished and ended lists come first, then the project side's not-confirmed, confirmed and
 * ended lists.
 */
#include "Meetings/meetingLIstMd.h"

#include "Core/ZVUser.h"

void meetingLIstMd::setValuesForKeysWithDictionary(const fnd::Value& dictionary)
{
    fieldTable().fill(*this, dictionary);
}

const fnd::FieldTable<meetingLIstMd>& meetingLIstMd::fieldTable()
{
    using M = meetingLIstMd;
    // This function-local static is built on the first call and reused afterwards. The last
    // argument makes the server's "id" also set `myid`; each other key sets the field listed
    // beside it.
    static const fnd::FieldTable<meetingLIstMd> table("meetingLIstMd",
        {{"myid", &M::myid},
         {"organization", &M::organization},
         {"projectId", &M::projectId},
         {"projectName", &M::projectName},
         {"type", &M::type},
         {"address", &M::address},
         {"status", &M::status},
         {"investmentUid", &M::investmentUid},
         {"investmentName", &M::investmentName},
         {"investmentPhone", &M::investmentPhone},
         {"projectUid", &M::projectUid},
         {"projectUsername", &M::projectUsername},
         {"projectPhone", &M::projectPhone},
         {"statusStr", &M::statusStr},
         {"meetingTime", &M::meetingTime},
         {"faName", &M::faName},
         {"faPhone", &M::faPhone},
         {"projectRemark", &M::projectRemark},
         {"investmentRemark", &M::investmentRemark}},
        {{"id", "myid"}});
    return table;
}

const std::string& meetingLIstMd::text(const std::optional<std::string>& field)
{
    // The empty string is static so that the returned reference stays valid after the call
    // returns; returning a temporary "" would leave the caller holding a dangling reference.
    static const std::string none;
    return field ? *field : none;
}

const std::vector<MeetingListFilter>& MeetingListFilter::all()
{
    using Role = MeetingListFilter::Role;
    // The accessors below take entries 0 to 4 by position, so inserting or reordering an entry
    // changes which list each accessor returns.
    static const std::vector<MeetingListFilter> filters = {
        {Role::Investor, "/meeting/getMeetings.json", "unfinished", "invest", "未结束"},
        {Role::Investor, "/meeting/getMeetings.json", "end", "invest", "已结束"},
        {Role::ProjectSide, "/meeting/getProjectMeetings.json", "notConfirm", nullptr, "待确认"},
        {Role::ProjectSide, "/meeting/getProjectMeetings.json", "confirm", nullptr, "已确认"},
        {Role::ProjectSide, "/meeting/getProjectMeetings.json", "end", nullptr, "已结束"},
    };
    return filters;
}

const MeetingListFilter& MeetingListFilter::investorUnfinished() { return all()[0]; }
const MeetingListFilter& MeetingListFilter::investorEnded() { return all()[1]; }
const MeetingListFilter& MeetingListFilter::projectNotConfirmed() { return all()[2]; }
const MeetingListFilter& MeetingListFilter::projectConfirmed() { return all()[3]; }
const MeetingListFilter& MeetingListFilter::projectEnded() { return all()[4]; }

// Investor lists go through getMeetingListWithStatus with their user type, turned into "" when it
// is nullptr because a null pointer cannot become a std::string. Project-side lists take no user
// type. For example, projectConfirmed() sends status "confirm" with `pageNo`.
void MeetingListFilter::requestPage(int32_t pageNo, replyBlock block) const
{
    if (role == Role::Investor)
        ZVUser::getMeetingListWithStatus(status, userType ? userType : "", pageNo, std::move(block));
    else
        ZVUser::projectUserGetMeetingsWithstatus(status, pageNo, std::move(block));
}
