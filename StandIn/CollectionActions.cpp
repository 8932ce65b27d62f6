/*
 * Adds the two collection actions to the table, both keyed by the investor's uid in
 * state.collections. modify adds or removes one project, newest first, without duplicates; query
 * either stores a feedback entry or pages the collected list as project rows.
 */
#include "Action.h"

#include <algorithm>

#include "ProjectRow.h"
#include "Reply.h"

// Collecting projects, the collected list, and the feedback that the
// application posts under the collected list's action path.
namespace {

fnd::Value modify(ActionCall& call)
{
    std::string uid = fnd::textForm(call.investor()["uid"]);
    const std::string& projectId = call.entry("projectId");
    // Only existing projects can be collected or removed.
    if (!call.state.projectById(projectId))
        refuse("项目不存在");
    // Only the exact text "1" removes; any other value, or none, adds.
    bool remove = call.entry("isDelete") == "1";

    fnd::Value& collected = call.state.collections[uid];
    // A first use, or a non-list value, starts an empty list.
    if (!collected.is_array())
        collected = fnd::Value::array();
    auto existing = std::find_if(collected.begin(), collected.end(), [&](const fnd::Value& item) {
        return fnd::textForm(fnd::at(item, "projectId")) == projectId;
    });
    if (remove) {
        // Removing a project that was not collected still succeeds.
        if (existing != collected.end())
            collected.erase(existing);
        return reply::succeeded("已取消收藏");
    }
    if (existing == collected.end())
        collected.insert(collected.begin(), fnd::Value {{"projectId", projectId}, {"collectionId", call.state.newId("c")}});
    return reply::succeeded("已收藏");
}

// "/collection/query.json" carries either the collected list's "pageNo" or
// the feedback form's single "feedback" entry; the entry decides which.
fnd::Value query(ActionCall& call)
{
    if (const std::string* feedback = call.request.find("feedback")) {
        const fnd::Value& user = call.caller();
        // Text of only spaces, tabs or line breaks counts as empty.
        if (feedback->find_first_not_of(" \t\r\n") == std::string::npos)
            refuse("请填写反馈内容");
        call.state.feedback.push_back(fnd::Value {{"uid", user["uid"]}, {"feedback", *feedback}, {"time", call.nowMs}});
        return reply::succeeded("感谢您的反馈");
    }
    std::string uid = fnd::textForm(call.investor()["uid"]);
    fnd::Value rows = fnd::Value::array();
    // Projects gone from state since being collected are skipped, not shown as blanks.
    for (const auto& item : fnd::at(call.state.collections, uid)) {
        const fnd::Value* project = call.state.projectById(fnd::textForm(fnd::at(item, "projectId")));
        if (!project)
            continue;
        fnd::Value row = projectRow(*project);
        row["collectionId"] = fnd::at(item, "collectionId");
        rows.push_back(std::move(row));
    }
    return reply::page("projects", rows, call.pageNo());
}

} // namespace

void addCollectionActions(ActionTable& table)
{
    table["/collection/modify.json"] = modify;
    table["/collection/query.json"] = query;
}
