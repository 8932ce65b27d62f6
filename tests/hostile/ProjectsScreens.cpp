// The projects screens in the hostile-reply run: the investor's home list in
// each of its modes with its banners, the filter panel with the dictionary and
// the stored preference, the search results, what a card's buttons send from
// either list, and the project side's own tab.
#include <string>

#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

constexpr const char* kQuery = "/project/query.json";
constexpr const char* kBanners = "/user/getBanner.json";
constexpr const char* kDict = "/project/getDict.json";
constexpr const char* kFavorite = "/user/getFavorite.json";
constexpr const char* kCollect = "/collection/modify.json";
constexpr const char* kNotInterested = "/project/addNotInterested.json";
constexpr const char* kDetails = "/project/getDetails.json";
constexpr const char* kKeyword = "医疗";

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

constexpr const char* kDictionary =
    R"({"retCode":1,"data":{"dicts":[{"id":"d1","name":"不限","val":"0","type":1},)"
    R"({"id":"d2","name":"人工智能","val":"101","type":1},{"id":"d6","name":"北京","val":"110100","type":2},)"
    R"({"id":"d9","name":"A轮","val":"303","type":3}]}})";

constexpr const char* kStoredPreference =
    R"({"retCode":1,"data":{"fieldId":"101,102","cityId":"110100","raundId":"303"}})";
// No preference stored: the form is offered.
constexpr const char* kNoPreference = R"({"retCode":1,"data":""})";

constexpr const char* kDone = R"({"retCode":1,"msg":"成功"})";

constexpr const char* kProjectDetails =
    R"({"retCode":1,"data":{"project":{"id":"p1","uid":"u2001","name":"云栖智算","city":"北京",)"
    R"("address":"北京市海淀区","team":"[{\"name\":\"周明远\",\"position\":\"CEO\"}]","bpUrl":"http://127.0.0.1:9/bp.pdf"}}})";

hostile::Action query(const std::string& type)
{
    return {.path = kQuery, .successReplies = {kOnePage}, .sentWith = {{"type", type}}};
}

// The investor's home list with a page of projects and its banners.
void openHome(hostile::World& world)
{
    world.answer(kQuery, kOnePage);
    world.answer(kBanners, kTwoBanners);
    world.launchSignedIn(1);
}

void openFilterPanel(hostile::World& world)
{
    world.answer(kDict, kDictionary);
    openHome(world);
    world.step(world.driver().tap("筛选"));
}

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
    if (action == kCollect) {
        world.step(world.driver().tap("收藏"));
    } else if (action == kNotInterested) {
        world.step(world.driver().tap("没兴趣"));
        world.step(world.driver().pressAlertButton("确定"));
    } else if (action == kDetails) {
        world.step(world.driver().tapNamed("viewlable"));
    }
}

const std::vector<hostile::Action> kCardActions = {
    {kCollect, {kDone}},
    {kNotInterested, {kDone}},
    {kDetails, {kProjectDetails}},
};

std::vector<hostile::Action> withCardActions(std::vector<hostile::Action> actions)
{
    actions.insert(actions.end(), kCardActions.begin(), kCardActions.end());
    return actions;
}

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
         world.answer(kFavorite, kStoredPreference);
         openFilterPanel(world);
         world.step(world.driver().tap("立即看看"));
     }},
    {"filter panel",
     {{kDict, {kDictionary}}, {kFavorite, {kStoredPreference, kNoPreference}}},
     [](hostile::World& world, const std::string& action) {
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
    {"projects tab, project side", {}, [](hostile::World& world, const std::string&) { world.openTab(2, "项目"); }},
});

} // namespace
