#pragma once
#include <string>
#include <vector>
#include "Foundation/Value.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"

// Replies of the meeting actions for the screen tests.
namespace meetingReplies {

inline constexpr const char* kInvestorLists = "/meeting/getMeetings.json";
inline constexpr const char* kProjectLists = "/meeting/getProjectMeetings.json";
inline constexpr const char* kUpdate = "/meeting/updateMeeting.json";
// 9 April 2016, 09:30 in UTC+8.
inline constexpr const char* kMeetingTime = "1460165400000";

// A meeting of the demo's shape: project "项目<id>" (id "p<id>", owner
// "u2<id>") face to face at 文三路90号, with adviser and project phones.
inline fnd::Value meeting(const std::string& id, int status, int type = 1)
{
    return {{"id", id},
            {"projectId", "p" + id},
            {"projectName", "项目" + id},
            {"projectUid", "u2" + id},
            {"type", type},
            {"address", type == 1 ? "杭州市西湖区文三路90号" : ""},
            {"status", status},
            {"statusStr", status == 4 ? "已取消" : status == 5 ? "待反馈" : "已确认"},
            {"meetingTime", kMeetingTime},
            {"faName", "刘晓雯"},
            {"faPhone", "13900000011"},
            {"projectUsername", "周明远"},
            {"projectPhone", "13800000002"}};
}

// The same meeting as the project side's lists give it: with its investor
// (uid "i<id>") and organisation, and without a remark of the project side.
inline fnd::Value projectSideMeeting(const std::string& id, int status, int type = 1)
{
    fnd::Value entry = meeting(id, status, type);
    entry["investmentUid"] = "i" + id;
    entry["investmentName"] = "林嘉言";
    entry["investmentPhone"] = "13800000001";
    entry["organization"] = "青岚创投";
    return entry;
}

inline std::string page(const std::vector<fnd::Value>& meetings, bool lastPage = false)
{
    fnd::Value list = fnd::Value::array();
    for (const fnd::Value& item : meetings)
        list.push_back(item);
    return fnd::Value {{"retCode", 1},
                       {"msg", "成功"},
                       {"data", {{"meetings", list}}},
                       {"page", {{"totalCount", meetings.size()}, {"lastPage", lastPage}}}}
        .dump();
}

// Requests of `action` for the list `status`, of one page (0: any page).
inline ScriptedTransport::Matcher listOf(const char* action, const std::string& status, int pageNo)
{
    return [action, status, pageNo](const ScriptedTransport::Request& request) {
        std::optional<DecodedRequest> decoded = decodeRequest(request);
        if (!decoded || decoded->action != action)
            return false;
        const std::string* filter = decoded->find("status");
        const std::string* sentPage = decoded->find("pageNo");
        return filter && *filter == status && (pageNo == 0 || (sentPage && *sentPage == std::to_string(pageNo)));
    };
}

// Requests for one list of the investor's, of one page (0: any page).
inline ScriptedTransport::Matcher investorList(const std::string& status, int pageNo = 0)
{
    return listOf(kInvestorLists, status, pageNo);
}

// Requests for one list of the project side's, of one page (0: any page).
inline ScriptedTransport::Matcher projectList(const std::string& status, int pageNo = 0)
{
    return listOf(kProjectLists, status, pageNo);
}

} // namespace meetingReplies
