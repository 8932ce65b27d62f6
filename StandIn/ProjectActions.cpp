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
// Read once per query, not once per project.
class ValFilter {
public:
    ValFilter(const char* key, const std::string& filter)
        : m_key(key)
    {
        std::stringstream stream(filter);
        for (std::string val; std::getline(stream, val, ',');) {
            if (val == "0") {
                m_wanted.clear();
                return;
            }
            if (!val.empty())
                m_wanted.push_back(val);
        }
    }

    bool passes(const fnd::Value& project) const
    {
        return m_wanted.empty()
            || std::find(m_wanted.begin(), m_wanted.end(), fnd::textForm(fnd::at(project, m_key))) != m_wanted.end();
    }

private:
    const char* m_key;
    std::vector<std::string> m_wanted;
};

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

// Whether the investor marked the project "not interested" (`hidden`: their ids).
bool isHidden(const fnd::Value& project, const fnd::Value& hidden)
{
    return !hidden.empty()
        && std::find(hidden.begin(), hidden.end(), fnd::Value(fnd::textForm(fnd::at(project, "id")))) != hidden.end();
}

// A project's row in a list the investor `uid` sees.
fnd::Value listRow(const DemoState& state, const std::string& uid, const fnd::Value& project)
{
    fnd::Value row = projectRow(project);
    if (const fnd::Value* collection = collectionOf(state, uid, fnd::textForm(fnd::at(project, "id"))))
        row["collectionId"] = fnd::at(*collection, "collectionId");
    return row;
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

    // The projects are chosen first and only the page's rows are made, so a
    // page costs the same however many projects there are to choose from.
    const ValFilter fieldFilter("fieldId", fields);
    const ValFilter cityFilter("cityId", citys);
    const ValFilter raundFilter("raundId", raunds);
    std::vector<const fnd::Value*> chosen;
    chosen.reserve(call.state.projects.size());
    for (const auto& project : call.state.projects) {
        if (!isHidden(project, hidden) && containsKeyword(project, keyword) && fieldFilter.passes(project)
            && cityFilter.passes(project) && raundFilter.passes(project))
            chosen.push_back(&project);
    }
    const size_t total = chosen.size();
    const reply::PageRange range = reply::pageRange(total, call.pageNo());
    if (type == "2") {
        // Most read first, ties in list order: the start of a stable sort,
        // sorted only as far as the page's end.
        struct Ranked {
            long readNum;
            size_t index;
        };
        std::vector<Ranked> order;
        for (size_t index = 0; index < chosen.size(); ++index)
            order.push_back({fnd::intValue(fnd::at(*chosen[index], "readNum")), index});
        std::partial_sort(order.begin(), order.begin() + static_cast<long>(range.end), order.end(),
                          [](const Ranked& a, const Ranked& b) {
                              return a.readNum != b.readNum ? a.readNum > b.readNum : a.index < b.index;
                          });
        std::vector<const fnd::Value*> sorted;
        for (size_t index = 0; index < range.end; ++index)
            sorted.push_back(chosen[order[index].index]);
        chosen.swap(sorted);
    }
    fnd::Value rows = fnd::Value::array();
    for (size_t index = range.first; index < range.end; ++index)
        rows.push_back(listRow(call.state, uid, *chosen[index]));
    return reply::page("projects", std::move(rows), total, range);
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
        rows.push_back(listRow(call.state, uid, *project));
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
