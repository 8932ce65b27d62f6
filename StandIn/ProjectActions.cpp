#include "Action.h"

#include <algorithm>
#include <sstream>

#include "ProjectRow.h"
#include "Reply.h"

// The project list in its modes, details, the dictionary, "not interested",
// the followed projects and the business plan by e-mail.
namespace {

constexpr const char* kDetailKeys[] = {
    "name", "intro", "field", "amount", "city", "cityId", "raund", "uid", "address", "conference", "investment",
    "market", "product", "business", "company", "url", "iosUrl", "outcomes", "team", "imageList", "bpUrl",
};

std::string uidOf(const fnd::Value& user)
{
    return fnd::textForm(fnd::at(user, "uid"));
}

const fnd::Value* collectionOf(const DemoState& state, const std::string& uid, const std::string& projectId)
{
    for (const auto& item : fnd::at(state.collections, uid)) {
        if (fnd::textForm(fnd::at(item, "projectId")) == projectId)
            return &item;
    }
    return nullptr;
}

// A filter text is a comma-separated list of dictionary "val"s; "0" is the
// "不限" item, so a list that is empty or holds it lets every project through.
bool passesFilter(const fnd::Value& project, const char* key, const std::string& filter)
{
    std::vector<std::string> wanted;
    std::stringstream stream(filter);
    for (std::string val; std::getline(stream, val, ',');) {
        if (val == "0")
            return true;
        if (!val.empty())
            wanted.push_back(val);
    }
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), fnd::textForm(fnd::at(project, key))) != wanted.end();
}

bool containsKeyword(const fnd::Value& project, const std::string& keyword)
{
    if (keyword.empty())
        return true;
    for (const char* key : {"name", "intro", "field"}) {
        if (fnd::displayText(fnd::at(project, key)).find(keyword) != std::string::npos)
            return true;
    }
    return false;
}

fnd::Value getDict(ReadingCall& call)
{
    return reply::succeeded("成功", {{"dicts", call.state.dicts}, {"huanxinVO", call.state.huanxinVO}});
}

// Types: "1" newest, "2" most read, "3" the filter panel's choice, "4" the
// stored preference's ids; the search sends "" with a keyword.
fnd::Value query(ReadingCall& call)
{
    const std::string& type = call.entry("type");
    if (type != "" && type != "1" && type != "2" && type != "3" && type != "4")
        refuse("未知的查询类型：" + type);
    const std::string& keyword = call.optionalEntry("keyWord");
    std::string fields = call.optionalEntry("fields");
    std::string citys = call.optionalEntry("citys");
    std::string raunds = call.optionalEntry("raunds");
    if (type != "3" && type != "4")
        fields = citys = raunds = "";

    const fnd::Value* user = call.state.userByUid(call.optionalEntry("uid"));
    std::string uid = user ? uidOf(*user) : "";
    const fnd::Value& hidden = fnd::at(call.state.notInterested, uid);

    fnd::Value rows = fnd::Value::array();
    for (const auto& project : call.state.projects) {
        std::string id = fnd::textForm(fnd::at(project, "id"));
        if (std::find(hidden.begin(), hidden.end(), fnd::Value(id)) != hidden.end())
            continue;
        if (!containsKeyword(project, keyword) || !passesFilter(project, "fieldId", fields)
            || !passesFilter(project, "cityId", citys) || !passesFilter(project, "raundId", raunds))
            continue;
        fnd::Value row = projectRow(project);
        if (const fnd::Value* collection = collectionOf(call.state, uid, id))
            row["collectionId"] = fnd::at(*collection, "collectionId");
        rows.push_back(std::move(row));
    }
    if (type == "2") {
        std::stable_sort(rows.begin(), rows.end(), [](const fnd::Value& a, const fnd::Value& b) {
            return fnd::intValue(a["readNum"]) > fnd::intValue(b["readNum"]);
        });
    }
    return reply::page("projects", rows, call.pageNo());
}

fnd::Value addNotInterested(ActionCall& call)
{
    std::string uid = uidOf(call.investor());
    const std::string& projectId = call.entry("projectId");
    if (!call.state.projectById(projectId))
        refuse("项目不存在");
    fnd::Value& hidden = call.state.notInterested[uid];
    if (std::find(hidden.begin(), hidden.end(), fnd::Value(projectId)) == hidden.end())
        hidden.push_back(projectId);
    return reply::succeeded("以后将不再为您推荐该项目");
}

// An empty "id" asks for the signed-in project side's own project.
fnd::Value getDetails(ReadingCall& call)
{
    const std::string& id = call.entry("id");
    const fnd::Value* project = id.empty() ? call.state.projectOwnedBy(uidOf(call.projectSide())) : call.state.projectById(id);
    if (!project)
        refuse(id.empty() ? "您还没有发布项目" : "项目不存在");
    fnd::Value details;
    details["id"] = fnd::at(*project, "id");
    for (const char* key : kDetailKeys)
        details[key] = fnd::displayText(fnd::at(*project, key));
    // The team travels as JSON text inside the reply.
    const fnd::Value& team = fnd::at(*project, "team");
    details["team"] = team.is_array() ? team.dump() : fnd::displayText(team);
    details["serviceId"] = fnd::at(call.state.huanxinVO, "service_id");
    details["serviceName"] = fnd::at(call.state.huanxinVO, "service_name");
    details["serviceAvatar"] = fnd::at(call.state.huanxinVO, "service_avatar");
    return reply::succeeded("成功", {{"project", details}});
}

fnd::Value sendForMail(ReadingCall& call)
{
    const fnd::Value& user = call.caller();
    if (call.entry("bpUrl").empty())
        refuse("该项目暂无商业计划书");
    call.entry("name");
    std::string email = fnd::displayText(fnd::at(user, "email"));
    if (email.empty())
        refuse("请先在个人信息中填写邮箱");
    return reply::succeeded("商业计划书已发送至 " + email);
}

// Followed projects are those whose meeting the investor chose to keep
// following; a followed project the investor collected says so, as in the list.
fnd::Value getFollowingProjects(ReadingCall& call)
{
    std::string uid = uidOf(call.investor());
    fnd::Value rows = fnd::Value::array();
    std::vector<std::string> seen;
    for (const auto& meeting : call.state.meetings) {
        std::string projectId = fnd::textForm(fnd::at(meeting, "projectId"));
        if (fnd::textForm(fnd::at(meeting, "investmentUid")) != uid || fnd::intValue(fnd::at(meeting, "status")) != 6
            || std::find(seen.begin(), seen.end(), projectId) != seen.end())
            continue;
        const fnd::Value* project = call.state.projectById(projectId);
        if (!project)
            continue;
        seen.push_back(projectId);
        fnd::Value row = projectRow(*project);
        if (const fnd::Value* collection = collectionOf(call.state, uid, projectId))
            row["collectionId"] = fnd::at(*collection, "collectionId");
        rows.push_back(std::move(row));
    }
    return reply::succeeded("成功", {{"projects", rows}});
}

} // namespace

void addProjectActions(ActionTable& table)
{
    table["/project/getDict.json"] = getDict;
    table["/project/query.json"] = query;
    table["/project/addNotInterested.json"] = addNotInterested;
    table["/project/getDetails.json"] = getDetails;
    table["/project/sendForMail.json"] = sendForMail;
    table["/project/getFollowingProjects.json"] = getFollowingProjects;
}
