// The projects screens in the hostile-reply run: the investor's home list in
// each of its modes with its banners, the filter panel with the dictionary and
// the stored preference, the search results, what a card's buttons send from
// either list, a project's details with its collect and mail requests, the
// followed and collected lists, and the project side's own project.
#include <string>

#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"
#include "UI/IndexPath.h"
#include "UI/TableView.h"

namespace {

// Each path below is both a request the screens send and, for the card and details actions, the
// action string: actOnFirstCard, openDetails and openList compare the action they are given with
// these paths directly.
constexpr const char* kQuery = "/project/query.json";
constexpr const char* kBanners = "/user/getBanner.json";
constexpr const char* kDict = "/project/getDict.json";
constexpr const char* kFavorite = "/user/getFavorite.json";
constexpr const char* kCollect = "/collection/modify.json";
constexpr const char* kNotInterested = "/project/addNotInterested.json";
constexpr const char* kDetails = "/project/getDetails.json";
// The same constant is typed into the search field and expected as the query's keyWord, so the two
// always agree.
constexpr const char* kKeyword = "医疗";

// Unlike listReply's page, lastPage is false here, and collectionId is empty.
constexpr const char* kOnePage =
    R"({"retCode":1,"msg":"成功","data":{"projects":[{"id":"p1","name":"云栖智算","intro":"面向中小企业的算力平台",)"
    R"("field":"人工智能","city":"北京","raund":"A轮","address":"北京市海淀区","amount":"500","readNum":12,)"
    R"("imageList":"http://127.0.0.1:9/p1.png","collectionId":""}]},"page":{"totalCount":1,"lastPage":false}})";

// Two banners make the turning carousel; the corpus's reply without the second is the single picture.
constexpr const char* kTwoBanners =
    R"({"retCode":1,"data":{"banners":[)"
    R"({"id":"b0","name":"路演日","imageUrl":"http://127.0.0.1:9/b0.png","url":"http://127.0.0.1:9/b0.html",)"
    R"("redirectType":2,"width":750,"height":300},)"
    R"({"id":"b1","name":"新项目","imageUrl":"http://127.0.0.1:9/b1.png","url":"http://127.0.0.1:9/b1.html",)"
    R"("redirectType":1,"width":750,"height":300}]}})";

// The dictionary holds entries of types 1, 2 and 3. Type 1 has two entries, the first with val
// "0"; types 2 and 3 have one each.
constexpr const char* kDictionary =
    R"({"retCode":1,"data":{"dicts":[{"id":"d1","name":"不限","val":"0","type":1},)"
    R"({"id":"d2","name":"人工智能","val":"101","type":1},{"id":"d6","name":"北京","val":"110100","type":2},)"
    R"({"id":"d9","name":"A轮","val":"303","type":3}]}})";

// The fieldId is two ids joined by a comma, while cityId and raundId are single ids.
constexpr const char* kStoredPreference =
    R"({"retCode":1,"data":{"fieldId":"101,102","cityId":"110100","raundId":"303"}})";
// No preference stored: the form is offered.
constexpr const char* kNoPreference = R"({"retCode":1,"data":""})";

// This is the success reply for the requests that only need success: collect, not interested and
// mail.
constexpr const char* kDone = R"({"retCode":1,"msg":"成功"})";

// Here team is a JSON array written as an escaped string inside the reply, not as a JSON array.
constexpr const char* kProjectDetails =
    R"({"retCode":1,"data":{"project":{"id":"p1","uid":"u2001","name":"云栖智算","city":"北京",)"
    R"("address":"北京市海淀区","team":"[{\"name\":\"周明远\",\"position\":\"CEO\"}]","bpUrl":"http://127.0.0.1:9/bp.pdf"}}})";

// The home-list variants below call this with "1", "2", "3" and "4". Each expects the query to
// carry that type and answers it with kOnePage.
hostile::Action query(const std::string& type)
{
    return {.path = kQuery, .successReplies = {kOnePage}, .sentWith = {{"type", type}}};
}

// The investor's home list with a page of projects and its banners.
void openHome(hostile::World& world)
{
    // The replies are registered before launchSignedIn, so they are already in place when the home
    // list opens.
    world.answer(kQuery, kOnePage);
    world.answer(kBanners, kTwoBanners);
    world.launchSignedIn(1);
}

// The dictionary reply is registered before the home list opens. The tap on 筛选 then opens the
// panel.
void openFilterPanel(hostile::World& world)
{
    world.answer(kDict, kDictionary);
    openHome(world);
    world.step(world.driver().tap("筛选"));
}

// The keyword is typed and return is pressed. The return is the step that the keyWord query in
// "search results" is expected from.
void openSearchResults(hostile::World& world)
{
    openHome(world);
    world.step(world.driver().tapNamed("searchButton"));
    world.step(world.driver().type("searchField", kKeyword));
    world.step(world.driver().pressReturn("searchField"));
}

// What the first card's buttons send, on whichever list shows.
void actOnFirstCard(hostile::World& world, const std::string& action)
{
    // Each branch matches one path of kCardActions. Any other action, such as a query or the
    // banners, taps nothing and leaves the list as it opened.
    if (action == kCollect) {
        world.step(world.driver().tap("收藏"));
    } else if (action == kNotInterested) {
        world.step(world.driver().tap("没兴趣"));
        // The alert is answered with 确定 so the flow goes past the question to the not-interested
        // request.
        world.step(world.driver().pressAlertButton("确定"));
    } else if (action == kDetails) {
        world.step(world.driver().tapNamed("viewlable"));
    }
}

// Three actions are shared by the home list and the search results: collect, not interested and
// details, each with a single success reply.
const std::vector<hostile::Action> kCardActions = {
    {kCollect, {kDone}},
    {kNotInterested, {kDone}},
    {kDetails, {kProjectDetails}},
};

// The vector is taken by value and kCardActions are appended to it. The caller's own actions come
// first, followed by the three card actions.
std::vector<hostile::Action> withCardActions(std::vector<hostile::Action> actions)
{
    actions.insert(actions.end(), kCardActions.begin(), kCardActions.end());
    return actions;
}

constexpr const char* kMail = "/project/sendForMail.json";
constexpr const char* kCollected = "/collection/query.json";
constexpr const char* kFollowed = "/project/getFollowingProjects.json";

// One row is shared by the collected list, the followed list and the home list that openDetails
// uses. Its id, p101, matches kDetailsReply, not kOnePage.
constexpr const char* kProjectRow =
    R"({"id":"p101","name":"云栖智算","intro":"一站式模型推理平台/n按调用量计费","field":"人工智能",)"
    R"("city":"杭州","raund":"A轮","amount":"3000","readNum":1863,"imageList":"http://127.0.0.1:9/p101.png"})";

// kProjectRow is wrapped as a single last page with totalCount 1.
std::string listReply()
{
    return std::string(R"({"retCode":1,"msg":"成功","data":{"projects":[)") + kProjectRow +
           R"(]},"page":{"totalCount":1,"lastPage":true}})";
}

// Every text field of the details is filled, and the team entry has an avatar and intro, which
// kProjectDetails lacks.
constexpr const char* kDetailsReply =
    R"({"retCode":1,"msg":"成功","data":{"project":{"id":"p101","name":"云栖智算","intro":"一站式/n按量计费",)"
    R"("field":"人工智能","amount":"3000","city":"杭州","raund":"A轮","uid":"u2001","address":"杭州市西湖区",)"
    R"("conference":"工作日优先","investment":"亮点一/n亮点二","market":"市场","product":"产品","business":"模式",)"
    R"("company":"杭州云栖智算科技有限公司","url":"http://127.0.0.1:9/site","iosUrl":"http://127.0.0.1:9/app",)"
    R"("outcomes":"数据","imageList":"http://127.0.0.1:9/p101.png","bpUrl":"http://127.0.0.1:9/plan.html",)"
    R"("team":"[{\"avatar\":\"http://127.0.0.1:9/a1.png\",\"name\":\"周明远\",\"position\":\"CEO\",\"intro\":\"十年\"}]"}}})";

// The home list's first card opened; then the details' collect or mail request.
void openDetails(hostile::World& world, const std::string& action)
{
    // openDetails is passed to join as it is, since it already takes the world and the action.
    world.answer(kQuery, listReply());
    world.answer(kDetails, kDetailsReply);
    world.openTab(1, "项目");
    world.step(world.driver().tap("云栖智算"));
    // The two ifs can match at most one action. For kDetails, the steps end with the details
    // opened.
    if (action == kCollect)
        world.step(world.driver().tapNamed("collectAction"));
    if (action == kMail) {
        world.step(world.driver().tapNamed("projectText"));
        world.step(world.driver().pressAlertButton("发送邮箱"));
    }
}

// The personal centre's row of a list; in the collected list, a row un-collected.
void openList(hostile::World& world, const std::string& action, const char* row)
{
    // Both lists are answered whichever row is tapped, so the same setup serves the collected and
    // the followed screens.
    world.answer(kCollected, listReply());
    world.answer(kFollowed, listReply());
    world.openTab(1, "我的");
    world.step(world.driver().tap(row));
    // Only "collected projects" lists kCollect, so only it reaches the swipe on row 0. If no table
    // named tableView is shown, the swipe is skipped without a step.
    if (action == kCollect) {
        auto* table = world.driver().viewNamed<ui::TableView>("tableView");
        if (table)
            world.step(world.driver().swipeToDelete(*table, ui::IndexPath::forRow(0, 0)));
    }
}

// The bool keeps the call at namespace scope, so the screens join during static initialisation.
// Each entry gives a name, the actions expected, and the steps that reach the screen given one
// action.
[[maybe_unused]] const bool joined = hostile::join({
    {"home list",
     withCardActions({query("1"), {kBanners, {kTwoBanners}}}),
     [](hostile::World& world, const std::string& action) {
         openHome(world);
         actOnFirstCard(world, action);
     }},
    {"home list, hottest", {query("2")},
     [](hostile::World& world, const std::string&) {
         openHome(world);
         world.step(world.driver().tap("最热"));
     }},
    {"home list, filtered", {query("3")},
     [](hostile::World& world, const std::string&) {
         openFilterPanel(world);
         world.step(world.driver().tapNamed("makesurebutton"));
     }},
    {"home list, by preference", {query("4")},
     [](hostile::World& world, const std::string&) {
         // The stored preference is answered before the panel opens, so the tap on 立即看看 leads to
         // the type "4" query.
         world.answer(kFavorite, kStoredPreference);
         openFilterPanel(world);
         world.step(world.driver().tap("立即看看"));
     }},
    {"filter panel",
     {{kDict, {kDictionary}}, {kFavorite, {kStoredPreference, kNoPreference}}},
     [](hostile::World& world, const std::string& action) {
         // kFavorite has two replies here, a stored preference and none. Only that action taps
         // 立即看看; the dictionary action stops at the opened panel.
         openFilterPanel(world);
         if (action == kFavorite)
             world.step(world.driver().tap("立即看看"));
     }},
    {"search results",
     withCardActions({{.path = kQuery, .successReplies = {kOnePage}, .sentWith = {{"keyWord", kKeyword}}}}),
     [](hostile::World& world, const std::string& action) {
         openSearchResults(world);
         actOnFirstCard(world, action);
     }},
    {"projects tab, project side", {{kDetails, {kDetailsReply}}},
     [](hostile::World& world, const std::string&) { world.openTab(2, "项目"); }},
    {"project details", {{kDetails, {kDetailsReply}}, {kCollect, {kDone}}, {kMail, {kDone}}}, openDetails},
    {"collected projects", {{kCollected, {listReply()}}, {kCollect, {kDone}}},
     [](hostile::World& world, const std::string& action) { openList(world, action, "收藏的项目"); }},
    {"followed projects", {{kFollowed, {listReply()}}},
     [](hostile::World& world, const std::string& action) { openList(world, action, "我跟进的项目"); }},
});

} // namespace
