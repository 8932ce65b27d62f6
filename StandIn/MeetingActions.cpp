/*
 * Serves the six meeting endpoints over the shared demo state. The project side publishes offered
 * days, the investor reads the bookable ones and books a meeting, both roles list their meetings,
 * and updateMeeting applies the flag-numbered changes. Meetings are records in state.meetings
 * whose numeric "status" runs 1 pending, 2 confirmed, 4 refused or cancelled, 5 awaiting feedback,
 * 6 or 7 after feedback; setStatus keeps the displayed "statusStr" in step with it. Both list
 * actions first move finished confirmed meetings to 5, then choose pointers into state.meetings
 * for listed to sort and page. Bookings, confirmations, refusals and cancellations also leave
 * system messages through meetingNotices.
 */
#include "Action.h"

#include <algorithm>

#include "ChinaTime.h"
#include "MeetingNotices.h"
#include "Reply.h"

// Meetings between an investor and a project side: offered days, arranging,
// the lists of both roles and the seven changes named by "flag".
namespace {

// Reads a field through fnd::textForm; ids and uids are compared in this form throughout the file.
std::string text(const fnd::Value& value, const char* key)
{
    return fnd::textForm(fnd::at(value, key));
}

long status(const fnd::Value& meeting)
{
    return fnd::intValue(fnd::at(meeting, "status"));
}

// Every status change in this file goes through here, so the code and the words the lists display
// move together.
void setStatus(fnd::Value& meeting, long code, const char* words)
{
    meeting["status"] = code;
    meeting["statusStr"] = words;
}

// A confirmed meeting is over an hour after it began; it then waits for the
// investor's feedback.
void endPastMeetings(DemoState& state, int64_t nowMs)
{
    // Runs whenever a list is read rather than on a timer, so a meeting changes the first time any
    // list is fetched after its end. Example: confirmed for 09:30 and read at 10:31, it becomes 5;
    // a pending (1) meeting is never moved.
    for (auto& meeting : state.meetings) {
        if (status(meeting) == 2 && fnd::intValue(fnd::at(meeting, "meetingTime")) + 3600 * 1000 < nowMs)
            setStatus(meeting, 5, "待反馈");
    }
}

// The meeting as both roles' lists show it, with the names and numbers of
// the investor and the project side filled in from their records.
fnd::Value meetingEntry(DemoState& state, const fnd::Value& meeting)
{
    fnd::Value entry;
    for (const char* key : {"id", "projectId", "type", "address", "status", "statusStr", "meetingTime", "faName",
                            "faPhone", "projectRemark", "investmentRemark", "investmentUid"})
        entry[key] = fnd::at(meeting, key);
    // Both roles' cells tell an empty remark from none; a meeting without one
    // is sent without the key.
    for (const char* remark : {"projectRemark", "investmentRemark"})
        if (fnd::displayText(entry[remark]).empty())
            entry.erase(remark);
    // A missing investor or project record leaves its names and numbers as empty strings rather
    // than dropping the keys, so every entry carries the same fields.
    const fnd::Value* investor = state.userByUid(text(meeting, "investmentUid"));
    entry["investmentName"] = investor ? fnd::at(*investor, "nickname") : "";
    entry["investmentPhone"] = investor ? fnd::at(*investor, "account") : "";
    entry["organization"] = investor ? fnd::at(*investor, "organization") : "";
    const fnd::Value* project = state.projectById(text(meeting, "projectId"));
    entry["projectName"] = project ? fnd::at(*project, "name") : "";
    entry["projectUid"] = project ? fnd::at(*project, "uid") : "";
    entry["projectUsername"] = project ? fnd::at(*project, "projectUsername") : "";
    entry["projectPhone"] = project ? fnd::at(*project, "projectPhone") : "";
    return entry;
}

// The owner is the uid on the meeting's project record; a meeting whose project is gone yields ""
// here.
std::string ownerOf(DemoState& state, const fnd::Value& meeting)
{
    const fnd::Value* project = state.projectById(text(meeting, "projectId"));
    return project ? text(*project, "uid") : "";
}

// Unfinished meetings soonest first; ended ones latest first.
fnd::Value listed(DemoState& state, const std::vector<const fnd::Value*>& chosen, bool ended, long pageNo)
{
    // Sorts a copy of the pointers, leaving state.meetings in booking order; the stable sort keeps
    // meetings at the same time in booking order. Example: times 3000, 1000, 2000 list as 1000,
    // 2000, 3000 when unfinished and 3000, 2000, 1000 when ended.
    std::vector<const fnd::Value*> sorted = chosen;
    std::stable_sort(sorted.begin(), sorted.end(), [ended](const fnd::Value* a, const fnd::Value* b) {
        long first = fnd::intValue(fnd::at(*a, "meetingTime"));
        long second = fnd::intValue(fnd::at(*b, "meetingTime"));
        return ended ? first > second : first < second;
    });
    fnd::Value entries = fnd::Value::array();
    for (const fnd::Value* meeting : sorted)
        entries.push_back(meetingEntry(state, *meeting));
    // Every chosen meeting becomes an entry; reply::page is given the full list together with the
    // page number.
    return reply::page("meetings", entries, pageNo);
}

// A meeting awaiting feedback (5) counts as ended, so it sits in the ended lists, where the
// investor answers it with flag 4.
bool isEnded(const fnd::Value& meeting)
{
    long code = status(meeting);
    return code >= 4 && code <= 7;
}

fnd::Value getMeetingTimes(ReadingCall& call)
{
    call.caller();
    const fnd::Value& offered = fnd::at(call.state.offeredDays, call.entry("projectUid"));
    // The window opens at tomorrow's China-time midnight and closes offeredWindowDays later, both
    // ends included. Example: a window of 7 called on the 9th lets through days from the 10th to
    // the 17th. Both bounds are sent as millisecond text.
    int64_t minDate = chinaTime::midnightOf(call.nowMs) + chinaTime::kDayMs;
    int64_t maxDate = minDate + call.state.offeredWindowDays * chinaTime::kDayMs;
    fnd::Value days = fnd::Value::array();
    for (const auto& day : offered) {
        long date = fnd::intValue(fnd::at(day, "meetingDate"));
        if (date >= minDate && date <= maxDate)
            days.push_back(day);
    }
    return reply::succeeded("成功", {{"minDate", std::to_string(minDate)}, {"maxDate", std::to_string(maxDate)},
                                     {"meetingTimes", days}});
}

// The part of the day a starting time falls in, as the offered days' "timeFlag" codes it.
const char* partOfDay(int64_t minutes)
{
    // Up to and including 12:00 is "1", up to and including 18:00 is "2", later is "3". Example:
    // 14:30 is 870 minutes, so it gives "2".
    return minutes <= 12 * 60 ? "1" : minutes <= 18 * 60 ? "2" : "3";
}

// Only a future time on a day the project offers, in a part of that day that
// is not closed, can be booked.
void checkBookable(ActionCall& call, const std::string& owner, int64_t time)
{
    if (time <= call.nowMs)
        refuse("会议时间已过，请重新选择");
    int64_t day = chinaTime::midnightOf(time);
    for (const auto& offered : fnd::at(call.state.offeredDays, owner)) {
        if (fnd::intValue(fnd::at(offered, "meetingDate")) != day)
            continue;
        // Wrapping the day's "timeFlag" list and the wanted code in commas makes a code match only
        // as a whole item. Example: "1,3" becomes ",1,3,", which holds ",1," and ",3," but not
        // ",2,".
        std::string closed = "," + fnd::displayText(fnd::at(offered, "timeFlag")) + ",";
        if (closed.find(std::string(",") + partOfDay((time - day) / 60000) + ",") != std::string::npos)
            refuse("该时段不可预约，请重新选择");
        // The first offered entry for the day decides. A day missing from the owner's offered list
        // falls through to the date refusal.
        return;
    }
    refuse("该日期不可预约，请重新选择");
}

fnd::Value saveMeeting(ActionCall& call)
{
    fnd::Value& investor = call.investor();
    const fnd::Value* project = call.state.projectById(call.entry("projectId"));
    if (!project)
        refuse("项目不存在");
    // Type 1 is face to face and needs an address. Type 2 is by telephone, and any address sent
    // with it is not stored.
    long type = fnd::intValue(fnd::Value(call.entry("type")));
    if (type != 1 && type != 2)
        refuse("请选择会议类型");
    if (type == 1 && call.optionalEntry("address").empty())
        refuse("请填写会议地址");
    auto time = chinaTime::parseDateTime(call.entry("meetingTimeStr"));
    if (!time)
        refuse("请选择会议的开始时间");
    // The time is checked against the project owner's offered days, not the investor's.
    checkBookable(call, text(*project, "uid"), *time);

    fnd::Value meeting;
    meeting["id"] = call.state.newId("m");
    meeting["projectId"] = fnd::at(*project, "id");
    meeting["investmentUid"] = investor["uid"];
    meeting["type"] = type;
    meeting["address"] = type == 1 ? call.optionalEntry("address") : "";
    meeting["cityId"] = call.optionalEntry("cityId");
    meeting["city"] = call.optionalEntry("city");
    // Stored as decimal millisecond text, the same form as the offered days' dates.
    meeting["meetingTime"] = std::to_string(*time);
    setStatus(meeting, 1, "待确认");
    // Advisers are handed out in turn by the count of meetings already booked. Example: with 3
    // advisers and 4 meetings, the new one gets adviser 1. With no advisers, the meeting has no
    // faName or faPhone.
    if (!call.state.advisers.empty()) {
        const fnd::Value& adviser = call.state.advisers[call.state.meetings.size() % call.state.advisers.size()];
        meeting["faName"] = fnd::at(adviser, "faName");
        meeting["faPhone"] = fnd::at(adviser, "faPhone");
    }
    // Remarks start empty, and meetingEntry leaves them out of the lists until one is written.
    meeting["projectRemark"] = "";
    meeting["investmentRemark"] = "";
    call.state.meetings.push_back(meeting);
    meetingNotices::arranged(call.state, meeting, call.nowMs);
    return reply::succeeded("会议已提交，请等待项目方确认", {{"meeting", meetingEntry(call.state, meeting)}});
}

fnd::Value getMeetings(ActionCall& call)
{
    std::string uid = fnd::textForm(call.investor()["uid"]);
    const std::string& filter = call.entry("status");
    // "unfinished" takes every status outside 4 to 7. deletedByInvestor hides a meeting from this
    // investor's lists only.
    if (filter != "unfinished" && filter != "end")
        refuse("未知的会议列表：" + filter);
    endPastMeetings(call.state, call.nowMs);
    bool ended = filter == "end";
    std::vector<const fnd::Value*> chosen;
    for (const auto& meeting : call.state.meetings) {
        if (text(meeting, "investmentUid") == uid && isEnded(meeting) == ended
            && !fnd::boolValue(fnd::at(meeting, "deletedByInvestor")))
            chosen.push_back(&meeting);
    }
    return listed(call.state, chosen, ended, call.pageNo());
}

fnd::Value getProjectMeetings(ActionCall& call)
{
    std::string uid = fnd::textForm(call.projectSide()["uid"]);
    const std::string& filter = call.entry("status");
    // Three lists: "notConfirm" is status 1, "confirm" is status 2, "end" is 4 to 7. Only "end" is
    // sorted latest first.
    if (filter != "notConfirm" && filter != "confirm" && filter != "end")
        refuse("未知的会议列表：" + filter);
    endPastMeetings(call.state, call.nowMs);
    std::vector<const fnd::Value*> chosen;
    for (const auto& meeting : call.state.meetings) {
        // A meeting belongs to whichever side owns its project now, read through ownerOf.
        // deletedByProject hides it from that side only.
        if (ownerOf(call.state, meeting) != uid || fnd::boolValue(fnd::at(meeting, "deletedByProject")))
            continue;
        long code = status(meeting);
        bool wanted = filter == "notConfirm" ? code == 1 : filter == "confirm" ? code == 2 : isEnded(meeting);
        if (wanted)
            chosen.push_back(&meeting);
    }
    return listed(call.state, chosen, filter == "end", call.pageNo());
}

// The seven changes. Each is allowed only to its role, on its own meetings,
// from the statuses the meeting lists offer it in; a confirmation, refusal or
// cancellation leaves the other side a system message:
//   flag  who       from     to
//   1     project   1        2 confirmed
//   2     project   4        removed from the project side's ended list
//   3     investor  4        removed from the investor's ended list
//   4     investor  5        6 or 7 as sent, with the investor's remark
//   5     investor  1, 2     4 cancelled
//   6     project   4-7      unchanged, with the project side's remark
//   7     project   1, 2     4 refused (from 1) or cancelled (from 2)
fnd::Value updateMeeting(ActionCall& call)
{
    fnd::Value& user = call.caller();
    fnd::Value* found = call.state.meetingById(call.entry("id"));
    if (!found)
        refuse("会议不存在");
    fnd::Value& meeting = *found;
    const std::string& flag = call.entry("flag");
    // Each flag belongs to one role. The caller's uid must match the project owner for a project
    // flag, or the meeting's investor for an investor flag, before any status is looked at.
    bool projectFlag = flag == "1" || flag == "2" || flag == "6" || flag == "7";
    bool investorFlag = flag == "3" || flag == "4" || flag == "5";
    if (!projectFlag && !investorFlag)
        refuse("未知的会议操作：" + flag);
    std::string uid = fnd::textForm(user["uid"]);
    if (uid != (projectFlag ? ownerOf(call.state, meeting) : text(meeting, "investmentUid")))
        refuse("无权操作该会议");

    // Read once before any change, so flag 7 can choose between refusal and cancellation from the
    // status the meeting had.
    long code = status(meeting);
    auto require = [&](bool allowed) {
        if (!allowed)
            refuse("会议当前的状态不能进行此操作");
    };
    if (flag == "1") {
        require(code == 1);
        setStatus(meeting, 2, "已确认");
        meetingNotices::changed(call.state, meeting, meetingNotices::Change::Confirmed, call.nowMs);
        return reply::succeeded("会议已确认");
    }
    if (flag == "2" || flag == "3") {
        require(code == 4);
        // Deleting only sets a per-role mark. The meeting stays in state.meetings and in the other
        // role's lists.
        meeting[flag == "2" ? "deletedByProject" : "deletedByInvestor"] = true;
        return reply::succeeded("已删除");
    }
    if (flag == "4") {
        require(code == 5);
        // The choice arrives in the "status" entry. 6 keeps following, and getFollowingProjects
        // lists projects with a meeting at 6; 7 does not follow.
        long choice = fnd::intValue(fnd::Value(call.entry("status")));
        if (choice != 6 && choice != 7)
            refuse("请选择是否继续跟进");
        setStatus(meeting, choice, choice == 6 ? "保持跟进" : "不跟进");
        meeting["investmentRemark"] = call.optionalEntry("investmentRemark");
        return reply::succeeded("反馈成功");
    }
    if (flag == "5") {
        require(code == 1 || code == 2);
        setStatus(meeting, 4, "已取消");
        meetingNotices::changed(call.state, meeting, meetingNotices::Change::CancelledByInvestor, call.nowMs);
        return reply::succeeded("会议已取消");
    }
    if (flag == "6") {
        require(isEnded(meeting));
        // The project side may rewrite its remark as often as it likes while the meeting is ended;
        // the status is left unchanged.
        meeting["projectRemark"] = call.entry("projectRemark");
        return reply::succeeded("备注已保存");
    }
    // Only flag "7" reaches here, since every other accepted flag has returned above.
    require(code == 1 || code == 2);
    // Example: a pending meeting becomes "已拒绝" with a Refused notice; a confirmed one becomes
    // "已取消" with a CancelledByProject notice.
    setStatus(meeting, 4, code == 1 ? "已拒绝" : "已取消");
    meetingNotices::changed(call.state, meeting,
                            code == 1 ? meetingNotices::Change::Refused : meetingNotices::Change::CancelledByProject,
                            call.nowMs);
    return reply::succeeded(code == 1 ? "已拒绝该会议" : "会议已取消");
}

// The project side's offered days, sent as JSON text; a day sent again
// replaces the one offered before.
fnd::Value submitMeetingTime(ActionCall& call)
{
    fnd::Value& user = call.projectSide();
    auto sent = fnd::parseJSON(call.entry("meetingTimes"));
    if (!sent || !sent->is_array())
        refuse("会议时间格式不正确");
    // Offered days are kept per project-side uid and start as an empty array on the first
    // submission.
    fnd::Value& offered = call.state.offeredDays[fnd::textForm(user["uid"])];
    if (!offered.is_array())
        offered = fnd::Value::array();
    for (const auto& day : *sent) {
        auto date = chinaTime::parseDate(fnd::displayText(fnd::at(day, "meetingDate")));
        if (!date)
            refuse("会议时间格式不正确");
        // A sent day with the same date as an offered one replaces it: the old entry is erased and
        // the new one appended at the end. If two sent entries share a date, the later one stays.
        auto same = std::find_if(offered.begin(), offered.end(), [&](const fnd::Value& old) {
            return fnd::intValue(fnd::at(old, "meetingDate")) == *date;
        });
        if (same != offered.end())
            offered.erase(same);
        // Every field is stored as display text, and the date as the text of its millisecond
        // value, whatever form it was sent in.
        offered.push_back(fnd::Value {{"meetingDate", std::to_string(*date)}, {"city", fnd::displayText(fnd::at(day, "city"))},
                                      {"cityId", fnd::displayText(fnd::at(day, "cityId"))},
                                      {"timeFlag", fnd::displayText(fnd::at(day, "timeFlag"))}});
    }
    return reply::succeeded("提交成功");
}

} // namespace

// Maps each request path to its action. getMeetingTimes takes a ReadingCall; the other five take
// an ActionCall.
void addMeetingActions(ActionTable& table)
{
    table["/meeting/getMeetingTimes.json"] = getMeetingTimes;
    table["/meeting/saveMeeting.json"] = saveMeeting;
    table["/meeting/getMeetings.json"] = getMeetings;
    table["/meeting/getProjectMeetings.json"] = getProjectMeetings;
    table["/meeting/updateMeeting.json"] = updateMeeting;
    table["/meeting/submitMeetingTime.json"] = submitMeetingTime;
}
