/*
 * Words and delivers the system messages for meeting changes. partiesOf reads the meeting's
 * investor and project records once into display texts. arranged sends a new booking to the
 * project owner, and changed sends a confirmation, refusal or cancellation to the side that did
 * not make it. Each message goes through state.addMessage with the reader's uid and role type; a
 * booking is also pushed when state.pushToSignedIn is set.
 */
#include "MeetingNotices.h"

#include "ChinaTime.h"

namespace meetingNotices {

namespace {

// These match the "type" the message list filters on: 1 is read by investors, 2 by the project
// side.
constexpr long kInvestorMessage = 1;
constexpr long kProjectMessage = 2;

std::string text(const fnd::Value& value, const char* key)
{
    return fnd::displayText(fnd::at(value, key));
}

// What the other side needs to know of a meeting, read from the records it names.
struct Parties {
    std::string investorUid;
    std::string ownerUid;
    std::string investor; // "投资人林嘉言（青岚创投）"
    std::string project;  // "“云栖智算”"
    std::string time;     // "2016-04-09 09:30"
    std::string kind;     // "面聊" or "电话会"
    std::string address;  // empty for a telephone meeting
};

// Missing records give fallback words instead of failing. No investor name gives "一位投资人", and the
// organization is added only after a name. No project name gives "项目方". An empty ownerUid means
// there was no project record.
Parties partiesOf(const DemoState& state, const fnd::Value& meeting)
{
    Parties parties;
    parties.investorUid = text(meeting, "investmentUid");
    const fnd::Value* investor = state.userByUid(parties.investorUid);
    const std::string name = investor ? text(*investor, "nickname") : "";
    const std::string organization = investor ? text(*investor, "organization") : "";
    parties.investor = name.empty() ? "一位投资人" : "投资人" + name;
    if (!name.empty() && !organization.empty())
        parties.investor += "（" + organization + "）";

    const fnd::Value* project = state.projectById(text(meeting, "projectId"));
    parties.ownerUid = project ? text(*project, "uid") : "";
    const std::string projectName = project ? text(*project, "name") : "";
    parties.project = projectName.empty() ? "项目方" : "“" + projectName + "”";

    parties.time = chinaTime::formatDateTime(fnd::intValue(fnd::at(meeting, "meetingTime")));
    const bool faceToFace = fnd::intValue(fnd::at(meeting, "type")) == 1;
    parties.kind = faceToFace ? "面聊" : "电话会";
    parties.address = faceToFace ? text(meeting, "address") : "";
    return parties;
}

void leave(DemoState& state, long type, const std::string& uid, const std::string& title,
           const std::string& detail, int64_t nowMs)
{
    // A message with no reader uid is dropped. So a meeting with an empty investor uid, or whose
    // project record is gone, leaves nothing for that side.
    if (!uid.empty())
        state.addMessage(type, uid, title, detail, nowMs);
}

} // namespace

void arranged(DemoState& state, const fnd::Value& meeting, int64_t nowMs)
{
    const Parties parties = partiesOf(state, meeting);
    // Without a project owner, neither the message nor the push is sent.
    if (parties.ownerUid.empty())
        return;
    // The wording depends on the meeting kind: a telephone meeting says so, and a face-to-face one
    // names its address only when one was given.
    std::string detail = parties.investor + "希望于" + parties.time + "与您";
    if (parties.kind == "电话会")
        detail += "电话沟通，";
    else if (parties.address.empty())
        detail += "面聊，";
    else
        detail += "面聊，地点：" + parties.address + "，";
    detail += "请及时确认。";
    const char* title = "新的会议邀约";
    leave(state, kProjectMessage, parties.ownerUid, title, detail, nowMs);
    // The application binds the push alias "a_" and the user's uid at sign-in.
    if (state.pushToSignedIn)
        state.pushToSignedIn("a_" + parties.ownerUid, fnd::Value {{"title", title}, {"content", detail}});
}

void changed(DemoState& state, const fnd::Value& meeting, Change change, int64_t nowMs)
{
    const Parties parties = partiesOf(state, meeting);
    // Shared opening for the investor's messages, naming the project, the time and the kind.
    const std::string withProject = "您与" + parties.project + parties.time + "的" + parties.kind;
    switch (change) {
    case Change::Confirmed:
        leave(state, kInvestorMessage, parties.investorUid, "会议已确认", withProject + "已确认，请准时参加。", nowMs);
        break;
    case Change::Refused:
        leave(state, kInvestorMessage, parties.investorUid, "会议已拒绝",
              withProject + "邀约未被接受，可以另选时间再约。", nowMs);
        break;
    case Change::CancelledByProject:
        leave(state, kInvestorMessage, parties.investorUid, "会议已取消", withProject + "已被项目方取消。", nowMs);
        break;
    // An investor's cancellation tells the project side, naming the investor instead of the
    // project.
    case Change::CancelledByInvestor:
        leave(state, kProjectMessage, parties.ownerUid, "会议已取消",
              "您与" + parties.investor + parties.time + "的" + parties.kind + "已被对方取消。", nowMs);
        break;
    }
}

} // namespace meetingNotices
