// The meetings screens in the hostile-reply run: the investor's two lists with
// cancel, feedback, delete and the map lookup; the project's details a meeting
// opens; arranging a meeting from a project's details (both steps and the time editor);
// the project side's three lists with confirm, refuse, cancel, delete and the
// map, the remark editor, and the offered-times editor's load and submit.
#include <string>

#include "Meetings/MapLookup.h"
#include "Meetings/ProjectMakeMeetingController.h"
#include "UI/TableView.h"
#include "hostile/HostileScreen.h"
#include "hostile/HostileWorld.h"

namespace {

constexpr const char* kInvestorLists = "/meeting/getMeetings.json";
constexpr const char* kProjectLists = "/meeting/getProjectMeetings.json";
constexpr const char* kUpdate = "/meeting/updateMeeting.json";
constexpr const char* kDetails = "/project/getDetails.json";
constexpr const char* kTimes = "/meeting/getMeetingTimes.json";
constexpr const char* kSave = "/meeting/saveMeeting.json";
constexpr const char* kSubmitTimes = "/meeting/submitMeetingTime.json";
constexpr const char* kDict = "/project/getDict.json";
constexpr const char* kProjectQuery = "/project/query.json";
constexpr const char* kAddress = "杭州市西湖区文三路90号";

constexpr const char* kDone = R"({"retCode":1,"msg":"成功"})";

// A page of meetings as the lists read them; `meetings` is the list's JSON text.
std::string page(const std::string& meetings)
{
    return R"({"retCode":1,"msg":"成功","data":{"meetings":[)" + meetings +
           R"(]},"page":{"totalCount":1,"lastPage":true}})";
}

// A face-to-face meeting of project p1 at kAddress, in that status; the
// project side's lists add its investor, and the ended lists' cards, which
// show them, both sides' remarks.
std::string meeting(const std::string& id, int status, bool projectSide = false, bool remarked = false)
{
    std::string investor = projectSide ? R"("investmentUid":"u1001","investmentName":"林嘉言",)"
                                         R"("investmentPhone":"13800000001","organization":"青岚创投",)"
                                       : "";
    return R"({"id":")" + id + R"(","projectId":"p1","projectName":"云栖智算","projectUid":"u2001","type":1,)"
           R"("address":")" + std::string(kAddress) + R"(","status":)" + std::to_string(status) +
           R"(,"statusStr":"待反馈","meetingTime":"1460165400000","faName":"刘晓雯","faPhone":"13900000011",)" +
           investor + R"("projectUsername":"周明远","projectPhone":"13800000002")" +
           (remarked ? R"(,"projectRemark":"下周再约","investmentRemark":"已电话沟通"})" : "}");
}

const std::string kUnfinished = page(meeting("m1", 2));
// Awaiting feedback, then a cancelled one that can be swiped away.
const std::string kEnded = page(meeting("m2", 5, false, true) + "," + meeting("m3", 4, false, true));
const std::string kToConfirm = page(meeting("m4", 1, true));
const std::string kConfirmed = page(meeting("m5", 2, true));
// One kept following that takes a remark, then a cancelled one with remarks.
const std::string kProjectEnded = page(meeting("m6", 6, true) + "," + meeting("m7", 4, true, true));

constexpr const char* kProjectDetails =
    R"({"retCode":1,"data":{"project":{"id":"p1","uid":"u2001","name":"云栖智算","city":"杭州",)"
    R"("address":"杭州市西湖区文三路90号"}}})";

constexpr const char* kOneProject =
    R"({"retCode":1,"msg":"成功","data":{"projects":[{"id":"p1","name":"云栖智算","field":"人工智能",)"
    R"("city":"杭州","raund":"A轮","amount":"3000"}]},"page":{"totalCount":1,"lastPage":true}})";

// 6 to 20 April 2016 (service time); the 9th (the fourth day shown) open in the morning.
constexpr const char* kOfferedDays =
    R"({"retCode":1,"msg":"成功","data":{"minDate":"1459872000000","maxDate":"1461081600000","meetingTimes":[)"
    R"({"meetingDate":"1460131200000","city":"杭州","cityId":"330101","timeFlag":"2"}]}})";

constexpr const char* kCities =
    R"({"retCode":1,"data":{"dicts":[{"id":"d11","name":"北京","val":"110100","type":2},)"
    R"({"id":"d12","name":"上海","val":"310100","type":2}]}})";
// 30 May to 1 June 2016, the 31st offered in 上海 in the morning.
constexpr const char* kOwnOfferedDays =
    R"({"retCode":1,"data":{"minDate":"1464570000000","maxDate":"1464742800000","meetingTimes":[)"
    R"({"meetingDate":"1464624000000","city":"上海","cityId":"310100","timeFlag":",2,3"}]}})";

constexpr const char* kGeocoded =
    R"({"status":"1","info":"OK","geocodes":[{"formatted_address":"浙江省杭州市西湖区文三路90号","location":"120.130,30.280"}]})";

hostile::Action meetingChange(int flag)
{
    return {.path = kUpdate, .successReplies = {kDone}, .sentWith = {{"flag", std::to_string(flag)}}};
}

hostile::Action list(const char* action, const char* status, const std::string& reply)
{
    return {.path = action, .successReplies = {reply}, .sentWith = {{"status", status}}};
}

hostile::Action mapLookup()
{
    return {.path = "/v3/geocode/geo", .successReplies = {kGeocoded},
            .fetchedFrom = HttpMapLookup::geocodingAddress(kAddress)};
}

bool isMap(const std::string& action)
{
    return action == mapLookup().name();
}

void openInvestorMeetings(hostile::World& world)
{
    world.answer(kInvestorLists, {{"status", "unfinished"}}, kUnfinished);
    world.answer(kInvestorLists, {{"status", "end"}}, kEnded);
    world.openTab(1, "会议");
}

// From a project's details on the home list to the first arranging step.
void openArranging(hostile::World& world)
{
    world.answer(kProjectQuery, kOneProject);
    world.answer(kDetails, kProjectDetails);
    world.openTab(1, "项目");
    world.step(world.driver().tap("云栖智算"));
    world.step(world.driver().tap("安排会议"));
}

// The 9th at 10:00 chosen, then "下一步".
void openSecondStep(hostile::World& world)
{
    world.answerFirst(kTimes, kOfferedDays);
    openArranging(world);
    world.step(world.driver().tapNamed("day3"));
    world.step(world.driver().tap("10:00"));
    world.step(world.driver().tap("下一步"));
}

// The project side's meetings tab showing the list under `tab`.
void openProjectList(hostile::World& world, const char* tab)
{
    world.answer(kProjectLists, {{"status", "notConfirm"}}, kToConfirm);
    world.answer(kProjectLists, {{"status", "confirm"}}, kConfirmed);
    world.answer(kProjectLists, {{"status", "end"}}, kProjectEnded);
    world.openTab(2, "会议");
    world.step(world.driver().tap(tab));
}

// A row's button that asks first, then "确定".
void tapAndConfirm(hostile::World& world, const std::string& title)
{
    world.step(world.driver().tap(title));
    world.step(world.driver().pressAlertButton("确定"));
}

void swipeAway(hostile::World& world, const std::string& table, long row)
{
    auto* shown = world.driver().viewNamed<ui::TableView>(table);
    if (!shown) {
        world.step(host::Outcome::failure("no table " + table));
        return;
    }
    world.step(world.driver().swipeToDelete(*shown, ui::IndexPath::forRow(row, 0)));
}

[[maybe_unused]] const bool joined = hostile::join({
    {"investor's meetings",
     {list(kInvestorLists, "unfinished", kUnfinished), list(kInvestorLists, "end", kEnded), meetingChange(5),
      meetingChange(4), meetingChange(3), mapLookup()},
     [](hostile::World& world, const std::string& action) {
         openInvestorMeetings(world);
         if (action == meetingChange(5).name()) {
             world.step(world.driver().tap("取消会议"));
             world.step(world.driver().pressAlertButton("确认"));
         } else if (action == meetingChange(4).name()) {
             world.step(world.driver().tap("已结束"));
             world.step(world.driver().tap("反馈"));
             world.step(world.driver().type("textView", "我对你的项目感兴趣"));
             world.step(world.driver().tap("确认"));
         } else if (action == meetingChange(3).name()) {
             world.step(world.driver().tap("已结束"));
             swipeAway(world, "sectableview", 1);
         } else if (isMap(action)) {
             world.step(world.driver().tap("查看地图"));
         }
     }},
    {"project details from a meeting", {{kDetails, {kProjectDetails}}},
     [](hostile::World& world, const std::string&) {
         openInvestorMeetings(world);
         world.step(world.driver().tapNamed("name"));
     }},
    {"arranging a meeting, step 1", {{kTimes, {kOfferedDays}}},
     [](hostile::World& world, const std::string&) {
         world.answer(kTimes, kOfferedDays);
         openArranging(world);
     }},
    {"arranging a meeting, step 2", {{kSave, {kDone}}},
     [](hostile::World& world, const std::string&) {
         openSecondStep(world);
         world.step(world.driver().tap("提交"));
     }},
    {"arranging a meeting, time editor", {{kTimes, {kOfferedDays}}},
     [](hostile::World& world, const std::string&) {
         openSecondStep(world);
         world.step(world.driver().tapNamed("timeRow"));
     }},
    {"project side's meetings to confirm",
     {list(kProjectLists, "notConfirm", kToConfirm), meetingChange(1), meetingChange(7), mapLookup()},
     [](hostile::World& world, const std::string& action) {
         openProjectList(world, "待确认");
         if (action == meetingChange(1).name())
             tapAndConfirm(world, "确认会议");
         else if (action == meetingChange(7).name())
             tapAndConfirm(world, "取消会议");
         else if (isMap(action))
             world.step(world.driver().tap(kAddress));
     }},
    {"project side's confirmed meetings",
     {list(kProjectLists, "confirm", kConfirmed), meetingChange(7), mapLookup()},
     [](hostile::World& world, const std::string& action) {
         openProjectList(world, "已确认");
         if (action == meetingChange(7).name())
             tapAndConfirm(world, "取消会议");
         else if (isMap(action))
             world.step(world.driver().tap(kAddress));
     }},
    {"project side's ended meetings",
     {list(kProjectLists, "end", kProjectEnded), meetingChange(2), mapLookup()},
     [](hostile::World& world, const std::string& action) {
         openProjectList(world, "已结束");
         if (action == meetingChange(2).name())
             swipeAway(world, "end", 1);
         else if (isMap(action))
             world.step(world.driver().tap(kAddress));
     }},
    {"remark editor", {meetingChange(6)},
     [](hostile::World& world, const std::string&) {
         openProjectList(world, "已结束");
         world.step(world.driver().tap("添加备注"));
         world.step(world.driver().type("textView", "下周再约"));
         world.step(world.driver().tap("确认"));
     }},
    {"offered-times editor",
     {{kDict, {kCities}}, {kTimes, {kOwnOfferedDays}}, {kSubmitTimes, {kDone}}},
     [](hostile::World& world, const std::string& action) {
         world.answer(kDict, kCities);
         world.answer(kTimes, kOwnOfferedDays);
         world.launchSignedIn(2);
         world.step(world.driver().push(ProjectMakeMeetingController::create()));
         if (action == kSubmitTimes)
             world.step(world.driver().tap("提交"));
     }},
});

} // namespace
