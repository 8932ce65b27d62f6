// The projects screens in the hostile-reply run: the investor's project list,
// a project's details with its collect and mail requests, the followed and
// collected lists, and the project side's own project.
#include <string>

#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"
#include "UI/IndexPath.h"
#include "UI/TableView.h"

namespace {

constexpr const char* kQuery = "/project/query.json";
constexpr const char* kDetails = "/project/getDetails.json";
constexpr const char* kModify = "/collection/modify.json";
constexpr const char* kMail = "/project/sendForMail.json";
constexpr const char* kCollected = "/collection/query.json";
constexpr const char* kFollowed = "/project/getFollowingProjects.json";

constexpr const char* kProjectRow =
    R"({"id":"p101","name":"云栖智算","intro":"一站式模型推理平台/n按调用量计费","field":"人工智能",)"
    R"("city":"杭州","raund":"A轮","amount":"3000","readNum":1863,"imageList":"http://127.0.0.1:9/p101.png"})";

std::string listReply()
{
    return std::string(R"({"retCode":1,"msg":"成功","data":{"projects":[)") + kProjectRow +
           R"(]},"page":{"totalCount":1,"lastPage":true}})";
}

constexpr const char* kDetailsReply =
    R"({"retCode":1,"msg":"成功","data":{"project":{"id":"p101","name":"云栖智算","intro":"一站式/n按量计费",)"
    R"("field":"人工智能","amount":"3000","city":"杭州","raund":"A轮","uid":"u2001","address":"杭州市西湖区",)"
    R"("conference":"工作日优先","investment":"亮点一/n亮点二","market":"市场","product":"产品","business":"模式",)"
    R"("company":"杭州云栖智算科技有限公司","url":"http://127.0.0.1:9/site","iosUrl":"http://127.0.0.1:9/app",)"
    R"("outcomes":"数据","imageList":"http://127.0.0.1:9/p101.png","bpUrl":"http://127.0.0.1:9/plan.html",)"
    R"("team":"[{\"avatar\":\"http://127.0.0.1:9/a1.png\",\"name\":\"周明远\",\"position\":\"CEO\",\"intro\":\"十年\"}]"}}})";

constexpr const char* kDone = R"({"retCode":1,"msg":"成功"})";

// The home list's first card opened; then the details' collect or mail request.
void openDetails(hostile::World& world, const std::string& action)
{
    world.answer(kQuery, listReply());
    world.answer(kDetails, kDetailsReply);
    world.openTab(1, "项目");
    world.step(world.driver().tap("云栖智算"));
    if (action == kModify)
        world.step(world.driver().tapNamed("collectAction"));
    if (action == kMail) {
        world.step(world.driver().tapNamed("projectText"));
        world.step(world.driver().pressAlertButton("发送邮箱"));
    }
}

// The personal centre's row of a list; in the collected list, a row un-collected.
void openList(hostile::World& world, const std::string& action, const char* row)
{
    world.answer(kCollected, listReply());
    world.answer(kFollowed, listReply());
    world.openTab(1, "我的");
    world.step(world.driver().tap(row));
    if (action == kModify) {
        auto* table = world.driver().viewNamed<ui::TableView>("tableView");
        if (table)
            world.step(world.driver().swipeToDelete(*table, ui::IndexPath::forRow(0, 0)));
    }
}

[[maybe_unused]] const bool joined = hostile::join({
    {"projects tab, investor", {}, [](hostile::World& world, const std::string&) { world.openTab(1, "项目"); }},
    {"projects tab, project side", {{kDetails, {kDetailsReply}}},
     [](hostile::World& world, const std::string&) { world.openTab(2, "项目"); }},
    {"project details", {{kDetails, {kDetailsReply}}, {kModify, {kDone}}, {kMail, {kDone}}}, openDetails},
    {"collected projects", {{kCollected, {listReply()}}, {kModify, {kDone}}},
     [](hostile::World& world, const std::string& action) { openList(world, action, "收藏的项目"); }},
    {"followed projects", {{kFollowed, {listReply()}}},
     [](hostile::World& world, const std::string& action) { openList(world, action, "我跟进的项目"); }},
});

} // namespace
