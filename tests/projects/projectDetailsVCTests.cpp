/*
 * Drives the project details screen through DetailScreenTest. Each test opens projectDetailsVC
 * over the project list, with a scripted reply for the request the screen will send, and taps
 * named views through the driver. It then checks the requests sent, the picture, toast or alert
 * shown, and what ends up on top of the navigation stack. The fixture's open builds the hand-over
 * the list would pass and hands it to makeProjectDetailsScreen. That hand-over holds the model
 * from fromProject, the team parsed by jsonstring, the id, the collected flag and a block
 * recording each reported state. Replies must be scripted before the tap that sends, and
 * driver().advance lets timed toasts and pushes settle between cases.
 */
#include <gtest/gtest.h>

#include "Core/CustomButton.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Meetings/MeetingOpeners.h"
#include "Meetings/makeConferenceVc.h"
#include "Messages/ChatViewController.h"
#include "Projects/ProjectDetailTable.h"
#include "Projects/ProjectDetailsOpener.h"
#include "Projects/bpweb.h"
#include "Projects/collectSuccess.h"
#include "Projects/projectDetailsMd.h"
#include "Projects/projectDetailsVC.h"
#include "Services/Analytics.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/TabBar.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "UI/WebView.h"
#include "projects/DetailScreenTest.h"
#include "projects/ScreenAccess.h"
#include "support/ChatHub.h"
#include "support/Found.h"
#include "support/ScriptedFetcher.h"
#include "Chat/Client.h"

namespace {

// Keeps the screen it opened in details and every state its block reported in reported, so cases
// can compare them after a tap.
class ProjectDetailsVCTest : public DetailScreenTest {
public:
    // The details of `project` as a list opens them.
    projectDetailsVC& open(const fnd::Value& project = fullProject(), bool collected = false, long vc = 0,
                           bool search = false)
    {
        // Every open signs in the same user again, so a case that needs another user, as the chat
        // test does, must sign in after open.
        signIn(user(1));
        ProjectDetailsHandOver handOver;
        handOver.pmd = projectDetailsMd::fromProject(project);
        // handOver.pmd is dereferenced unchecked, and fromProject returns nullptr for anything but
        // a dictionary, so open only works for dictionary projects.
        handOver.jsonArray = jsonstring(handOver.pmd->team);
        handOver.myid = "p1";
        handOver.collected = collected;
        handOver.search = search;
        handOver.vc = vc;
        // The block records each state the screen reports, letting a case check that a failed tap
        // reports nothing and a success reports the new state.
        handOver.block = [this](bool state) { reported.push_back(state); };
        details = std::static_pointer_cast<projectDetailsVC>(makeProjectDetailsScreen(std::move(handOver)));
        showOverList(details);
        return *details;
    }
    CustomButton& collectButton()
    {
        return found(driver().viewNamed<CustomButton>("collectAction"), "the button named \"collectAction\"");
    }
    // Compares the button's current image with the named picture; the collect states are told
    // apart only by whether 详默 or 详击 is shown.
    bool collectShows(const char* picture) { return collectButton().currentImage() == gfx::imageNamed(picture); }

    std::shared_ptr<projectDetailsVC> details;
    std::vector<bool> reported;
};

} // namespace

TEST_F(ProjectDetailsVCTest, ShowsTheProjectUnderItsTitleAndTheBar)
{
    open();
    EXPECT_EQ(top(), details.get());
    EXPECT_EQ(details->title(), "项目详情");
    EXPECT_FALSE(tabs->isTabBarVisible());
    // A full project shows eight sections. The texts checked below include the introduction with
    // its /n turned into a line break, and the amount line built from amount, unit, city and
    // round.
    EXPECT_EQ(table().numberOfSections(), 8);
    for (const char* text : {"云栖智算", "一站式模型推理平台\n按调用量计费", "3000万/杭州/A轮", "项目计划书", "安排会议"})
        EXPECT_TRUE(shows(text)) << text;
    // A project opened as not collected shows 详默.
    EXPECT_TRUE(collectShows("详默"));
}

// The collect button's states, as the screen's comment tables them.
TEST_F(ProjectDetailsVCTest, CollectStateMachine)
{
    // Each case fixes the state on opening and whether the server agrees. It lists what one tap
    // must leave: the isDelete flag sent, the picture, the reported states, the toast or alert,
    // any collect-success notification and the usage event.
    struct Case {
        const char* name;
        bool collected;
        long vc;
        bool succeeds;
        const char* isDelete;
        const char* picture;
        std::vector<bool> reported;
        const char* toast;
        bool postsCollectSuccess;
        bool reportsEvent;
    };
    // Collecting sends an empty isDelete and un-collecting sends "1". A failure keeps the picture
    // of the state before the tap, reports nothing and shows the server's msg in an alert. Only
    // the successful collect records the collectionProject event, and only the un-collect whose
    // hand-over carries vc 2 posts the notification.
    const Case cases[] = {
        {"collect", false, 0, true, "", "详击", {true}, "已收藏", false, true},
        {"collect fails", false, 0, false, "", "详默", {}, nullptr, false, false},
        {"un-collect from the home list", true, 0, true, "1", "详默", {false}, "已取消", false, false},
        {"un-collect from the collected list", true, 2, true, "1", "详默", {false}, "已取消", true, false},
        {"un-collect fails", true, 2, false, "1", "详击", {}, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests, reported states and analytics events are cleared per case, so each check sees
        // only this case's tap.
        host.transport().clearRequests();
        reported.clear();
        svc::Analytics::shared().start("test-key", 0, std::nullopt);
        svc::Analytics::shared().clearEvents();
        std::vector<std::string> posted;
        // The observer records the project id carried by each collect-success notification.
        fnd::ObserverToken token = fnd::NotificationCenter::defaultCenter().addObserver(
            kCollectSuccessNotification, nullptr,
            [&](const fnd::Notification& note) { posted.push_back(collectSuccessProjectId(note)); });
        // The reply is queued before open so the tap finds it; a failure reply carries retCode 0
        // and the msg the alert must show.
        reply(kModify, c.succeeds ? R"({"retCode":1})" : R"({"retCode":0,"msg":"操作失败"})");
        open(fullProject(), c.collected, c.vc);

        ASSERT_TRUE(driver().tapNamed("collectAction"));
        EXPECT_EQ(lastEntry(kModify, "projectId"), "p1");
        EXPECT_EQ(lastEntry(kModify, "isDelete"), c.isDelete);
        EXPECT_TRUE(collectShows(c.picture));
        // The screen's flag flips only when the server agrees, so it ends as collected XOR
        // succeeds.
        EXPECT_EQ(projectDetailsVCTestAccess::isCollected(*details), c.succeeds != c.collected);
        EXPECT_EQ(reported, c.reported);
        if (c.toast) {
            EXPECT_TRUE(shows(c.toast));
        } else {
            EXPECT_TRUE(alertShows("提示", "操作失败", {"确定"}));
        }
        // The toast for the other direction must not appear; for example, an un-collect never
        // shows 已收藏.
        EXPECT_FALSE(shows(c.collected ? "已收藏" : "已取消"));
        EXPECT_EQ(posted, c.postsCollectSuccess ? std::vector<std::string> {"p1"} : std::vector<std::string> {});
        bool reportedEvent = false;
        for (const svc::AnalyticsEvent& event : svc::Analytics::shared().events())
            reportedEvent = reportedEvent || event.name == "collectionProject";
        EXPECT_EQ(reportedEvent, c.reportsEvent);
        // Failures leave an alert open. It is dismissed and time is advanced by 2, so the next
        // case starts with no alert or toast on screen.
        if (driver().currentAlert()) {
            EXPECT_TRUE(pressAlert("确定"));
        }
        driver().advance(2);
    }
}

// Each tap sends what the state at that tap asks for; a second collect
// after the first succeeded un-collects.
TEST_F(ProjectDetailsVCTest, EachTapAsksByTheStateAtThatTap)
{
    reply(kModify, R"({"retCode":1})");
    open();
    ASSERT_TRUE(driver().tapNamed("collectAction"));
    // The first reply is handled before the second tap, as the sent flags "" then "1" and the
    // reported true then false show.
    ASSERT_TRUE(driver().tapNamed("collectAction"));
    std::vector<std::string> sentFlags;
    for (const DecodedRequest& request : sent(kModify))
        sentFlags.push_back(entryOf(request, "isDelete"));
    EXPECT_EQ(sentFlags, (std::vector<std::string> {"", "1"}));
    EXPECT_EQ(reported, (std::vector<bool> {true, false}));
}

// "下载查看" shows the plan's page under the project's name; without a plan
// (absent or an empty address) the toast says so and nothing opens.
TEST_F(ProjectDetailsVCTest, PlanSheetDownloadShowsThePlanOrSaysThereIsNone)
{
    struct Case {
        const char* name;
        fnd::Value bpUrl;
        bool opens;
    };
    // An address that is no URL still opens the plan page, with the address as its URL and an
    // empty page. Only an absent bpUrl or the empty text counts as no plan.
    const Case cases[] = {
        {"a plan", "http://plans.test/p1.html", true},
        {"an address that is no URL", "计划书 地址", true},
        {"no plan", nullptr, false},
        {"an empty address", "", false},
    };
    // Only the first address has a body; the others load nothing, and the screen must not turn
    // that into an alert.
    host.fetcher().onBody("http://plans.test/p1.html", "<h1>云栖智算 商业计划书</h1>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(fullProject({{"bpUrl", c.bpUrl}}));
        ASSERT_TRUE(driver().tapNamed("projectText"));
        std::optional<host::AlertInfo> sheet = driver().currentAlert();
        // A tap on projectText opens an action sheet, not an alert, with the two plan actions and
        // 取消.
        ASSERT_TRUE(sheet && sheet->isActionSheet);
        EXPECT_EQ(sheet->buttonTitles, (std::vector<std::string> {"下载查看", "发送邮箱", "取消"}));
        ASSERT_TRUE(pressAlert("下载查看"));
        driver().advance(1);
        auto* plan = dynamic_cast<bpweb*>(top());
        EXPECT_EQ(plan != nullptr, c.opens);
        EXPECT_EQ(shows("商业计划书不存在"), !c.opens);
        if (!plan)
            continue;
        EXPECT_EQ(plan->title(), "云栖智算");
        // The web view gets the address exactly as displayText renders it.
        EXPECT_EQ(plan->webView().url(), fnd::displayText(c.bpUrl));
        EXPECT_FALSE(tabs->isTabBarVisible());
        EXPECT_EQ(plan->webView().pageText(), c.bpUrl == "http://plans.test/p1.html" ? "云栖智算 商业计划书" : "");
        EXPECT_TRUE(noAlert()) << "a page that does not load says nothing";
    }
}

// "发送邮箱" asks the server to mail the plan; without a plan it says so and sends nothing.
TEST_F(ProjectDetailsVCTest, PlanSheetMailSendsThePlanOrSaysThereIsNone)
{
    struct Case {
        const char* name;
        fnd::Value bpUrl;
        const char* reply; // nullptr: the answer is lost after sending
        bool sends;
        const char* toast;
        const char* alert;
    };
    // A refusal shows its msg in an alert that needs 确定, while the two cases without a plan never
    // reach the server.
    const Case cases[] = {
        {"mailed", "http://plans.test/p1.html", R"({"retCode":1})", true, "发送成功", nullptr},
        // It may have gone: a second try could mail it twice.
        {"answer lost", "http://plans.test/p1.html", nullptr, true, "网络异常，请稍后刷新查看结果", nullptr},
        {"refused", "http://plans.test/p1.html", R"({"retCode":0,"msg":"请先在个人信息中填写邮箱"})", true, nullptr,
         "请先在个人信息中填写邮箱"},
        {"no plan", nullptr, R"({"retCode":1})", false, "商业计划书不存在", nullptr},
        {"an empty address", "", R"({"retCode":1})", false, "商业计划书不存在", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.transport().clearRequests();
        // loseReply lets the request go out with no answer coming back, so sent still counts it.
        if (c.reply)
            reply(kMail, c.reply);
        else
            loseReply(kMail);
        open(fullProject({{"bpUrl", c.bpUrl}}));
        ASSERT_TRUE(driver().tapNamed("projectText"));
        ASSERT_TRUE(pressAlert("发送邮箱"));
        EXPECT_EQ(sent(kMail).size(), c.sends ? 1u : 0u);
        if (c.sends) {
            // The mail request carries both the plan address and the project name.
            EXPECT_EQ(lastEntry(kMail, "bpUrl"), fnd::displayText(c.bpUrl));
            EXPECT_EQ(lastEntry(kMail, "name"), "云栖智算");
        }
        if (c.toast) {
            EXPECT_TRUE(shows(c.toast));
        }
        if (c.alert) {
            EXPECT_TRUE(alertShows("提示", c.alert, {"确定"}));
            EXPECT_TRUE(pressAlert("确定"));
        }
        driver().advance(2);
    }
}

// "安排会议" hands the project to the first arranging step, pushed at once;
// saving a meeting returns to these details.
TEST_F(ProjectDetailsVCTest, ArrangingAMeetingGetsTheProjectAndReturnsHere)
{
    // The arranging step asks for meeting times when it shows; an empty list is enough for it to
    // appear.
    reply("/meeting/getMeetingTimes.json", R"({"retCode":1,"data":{"meetingTimes":[]}})");
    open();
    ASSERT_TRUE(driver().tapNamed("conferenceAction"));
    // top() is read right after the tap with no advance, so the arranging screen must already be
    // on top.
    auto* arranging = dynamic_cast<makeConferenceVc*>(top());
    ASSERT_NE(arranging, nullptr) << "pushed without animation";
    // projectUid comes from the project's uid; address, id, name and city are passed as they are.
    EXPECT_EQ(arranging->projectUid, "u2001");
    EXPECT_EQ(arranging->address, "杭州市西湖区文三路90号");
    EXPECT_EQ(arranging->projectId, "p1");
    EXPECT_EQ(arranging->projectName, "云栖智算");
    EXPECT_EQ(arranging->city, "杭州");
    EXPECT_FALSE(tabs->isTabBarVisible());
    driver().advance(1);

    // popToProjectDetails must find these details on the stack and return to them.
    popToProjectDetails(*arranging->navigationController());
    driver().advance(1);
    EXPECT_EQ(top(), details.get());
}

// A project without name, address or city hands empty texts, never "(null)".
TEST_F(ProjectDetailsVCTest, MissingTextsReachTheMeetingStepEmpty)
{
    reply("/meeting/getMeetingTimes.json", R"({"retCode":1,"data":{"meetingTimes":[]}})");
    open(fullProject({{"name", nullptr}, {"address", nullptr}, {"city", nullptr}, {"uid", 2001}}));
    ASSERT_TRUE(driver().tapNamed("conferenceAction"));
    auto* arranging = dynamic_cast<makeConferenceVc*>(top());
    ASSERT_NE(arranging, nullptr);
    // A uid given as the number 2001 arrives as the text "2001"; the null name, address and city
    // arrive as empty texts.
    EXPECT_EQ(arranging->projectUid, "2001");
    EXPECT_EQ(arranging->projectName, "");
    EXPECT_EQ(arranging->address, "");
    EXPECT_EQ(arranging->city, "");
}

// The chat with the stored customer-service account greets it about the
// project at each opening; without a project name there is no greeting;
// without a stored account nothing opens and a toast says so.
TEST_F(ProjectDetailsVCTest, TheChatButtonOpensTheServiceChatWithTheGreeting)
{
    // The client sends through hub, which keeps every message so greetings can read back what
    // reached kefu01.
    auto hub = std::make_shared<ChatHub>();
    hub->addAccount("hx1001", "pw1001");
    chat::Client& client = chat::Client::shared();
    client.setTransport(hub);
    ASSERT_TRUE(client.initializeSDKWithOptions("lanjing#app").ok());
    ASSERT_TRUE(client.login("hx1001", "pw1001").ok());
    // Collects the body text of every message sent to kefu01 so far; each case compares only those
    // added after its own before count.
    auto greetings = [&] {
        std::vector<std::string> texts;
        for (const fnd::Value& message : hub->messagesTo("kefu01"))
            texts.push_back(fnd::displayText(fnd::at(message, "body", "text")));
        return texts;
    };
    personLog investor = user(1);
    investor.nickname = "林嘉言";
    struct Case {
        const char* name;
        bool account;
        fnd::Value projectName;
        std::vector<std::string> greetings;
    };
    // The greeting carries the signed-in user's nickname and the project name.
    const std::string greeting = "您好 林嘉言 正在与您沟通 云栖智算";
    const Case cases[] = {
        {"greets about the project each time", true, "云栖智算", {greeting, greeting}},
        {"no name, no greeting", true, nullptr, {}},
        {"no account", false, "云栖智算", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = greetings().size();
        // The stored account is removed at the start of each case and set again only when the case
        // has one, so the no-account case sees none.
        fnd::UserDefaults::standard().removeObjectForKey("huanxinVO");
        if (c.account) {
            fnd::UserDefaults::standard().setObject(
                {{"service_id", "kefu01"}, {"service_name", "岚鲸客服"}, {"service_avatar", ""}}, "huanxinVO");
        }
        open(fullProject({{"name", c.projectName}}));
        // Signed in after open, which signs in the default user, so that the greeting carries this
        // nickname.
        signIn(investor);
        // Two openings show that the greeting is sent at each opening, not once per screen.
        for (int opening = 0; opening < 2; ++opening) {
            ASSERT_TRUE(driver().tapNamed("messageAction"));
            driver().advance(1);
            auto* chat = dynamic_cast<ChatViewController*>(top());
            if (!c.account) {
                EXPECT_EQ(chat, nullptr);
                EXPECT_TRUE(shows("暂时无法联系客服，请稍后再试"));
                break;
            }
            ASSERT_NE(chat, nullptr);
            EXPECT_EQ(chat->navigationItem().title(), "岚鲸小秘书");
            EXPECT_FALSE(tabs->isTabBarVisible());
            chat->navigationController()->pop(false);
            driver().advance(1);
        }
        const std::vector<std::string> all = greetings();
        // Only messages sent during this case count: everything after the first before entries.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.greetings);
    }
    // The shared client outlives this test, so it is logged out and its transport removed.
    client.logout(false);
    client.setTransport(nullptr);
}

// Back shows the tab bar again, except over the search results, whose screen hides it.
TEST_F(ProjectDetailsVCTest, BackShowsTheTabBarUnlessOpenedFromTheSearch)
{
    for (bool search : {false, true}) {
        SCOPED_TRACE(search ? "from the search" : "from the home list");
        open(fullProject(), false, 0, search);
        // The bar is hidden first so the check shows what back itself does: shown again over the
        // home list, left hidden over the search.
        tabs->tabBar().setHidden(true);
        ASSERT_TRUE(driver().tapNamed("naviBack"));
        driver().advance(1);
        EXPECT_EQ(top(), &list());
        EXPECT_EQ(tabs->tabBar().isHidden(), search);
    }
}

// The links open their addresses outside the application.
TEST_F(ProjectDetailsVCTest, LinksOpenTheirAddresses)
{
    open();
    // cellAt(4) makes the row holding the links exist before their views are tapped by name.
    ASSERT_NE(cellAt(4), nullptr);
    ASSERT_TRUE(driver().tapNamed("appLink"));
    ASSERT_TRUE(driver().tapNamed("webLink"));
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              (std::vector<std::string> {"http://site.test/p1-app.html", "http://site.test/p1.html"}));
    EXPECT_EQ(ProjectDetailTableTestAccess::number(projectDetailsVCTestAccess::detailTable(*details)), 4);
}
