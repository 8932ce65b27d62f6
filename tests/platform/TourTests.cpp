#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <gtest/gtest.h>

#include "Graphics/Image.h"
#include "Host/Tour.h"
#include "Net/HttpTransport.h"
#include "Net/ServiceAddresses.h"
#include "UI/Button.h"
#include "UI/ImagePickerController.h"
#include "UI/Label.h"
#include "UI/PickerView.h"
#include "UI/PictureLibrary.h"
#include "UI/TextField.h"
#include "platform/HttpTestServer.h"
#include "support/BlockingGet.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

TEST(HostTour, PlaysItsStepsAndWritesScreenshotSteps)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    const std::string out = host.dataFolder() + "/tour";
    const host::Tour tour = host::Tour::parse(R"(
# the sample screen
type nameField 张 三
tap 点我
tap-name countButton
expect-text 2
screenshot sample
tap 下一页
expect-text 欢迎
back
expect-no-text 欢迎
tap 下一页
expect-text 欢迎
escape
expect-no-text 欢迎
frame
)");

    const host::TourResult result = tour.play(host.driver(), out);

    EXPECT_TRUE(result.passed) << "line " << result.line << ": " << result.message;
    EXPECT_EQ(host.driver().viewNamed<ui::TextField>("nameField")->text(), "张 三");
    gfx::ImagePtr picture = gfx::Image::load(out + "/sample.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 750);
    EXPECT_EQ(picture->pixelHeight(), 1334);
}

namespace {

// Three cities on one wheel; remembers what the user turned to.
class CityPicker : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    long numberOfRowsInComponent(ui::PickerView&, long) override { return 3; }
    std::string titleForRow(ui::PickerView&, long row, long) override { return kCities[row]; }
    void didSelectRow(ui::PickerView&, long row, long) override { chosen = kCities[row]; }

    static constexpr const char* kCities[] = {"北京", "上海", "深圳"};
    std::string chosen;
};

class PictureReceiver : public ui::ImagePickerControllerDelegate {
public:
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerInfo& info) override
    {
        picked = info.originalImage;
        picker.dismiss(true);
    }

    gfx::ImagePtr picked;
};

} // namespace

TEST(HostTour, TurnsPickersAndChoosesPictures)
{
    TestHost host;
    const std::vector<gfx::ImagePtr> pictures{gfx::Image::solid({10, 10}, 0xFFFF0000), gfx::Image::solid({10, 10}, 0xFF00FF00)};
    ui::PictureLibrary::shared().setPictures(pictures);
    auto screen = ui::ViewController::create();
    auto cities = std::make_shared<CityPicker>();
    auto picker = ui::PickerView::create({0, 400, 375, 216});
    picker->setName("cityPicker");
    picker->setDataSource(cities);
    picker->setDelegate(cities);
    screen->view()->addSubview(picker);
    host.show(screen);

    ASSERT_TRUE(host::Tour::parse("picker cityPicker 2\n").play(host.driver(), "").passed);
    EXPECT_EQ(cities->chosen, "深圳");

    auto receiver = std::make_shared<PictureReceiver>();
    auto imagePicker = ui::ImagePickerController::create();
    imagePicker->setDelegate(receiver);
    screen->present(imagePicker, true);
    // An index too large to count pictures by must not wrap round to the first one.
    EXPECT_FALSE(host::Tour::parse("pick-image 1e300\n").play(host.driver(), "").passed);
    EXPECT_EQ(receiver->picked, nullptr);
    const host::TourResult tooFar = host::Tour::parse("pick-image 5\n").play(host.driver(), "");
    EXPECT_EQ(tooFar.message, "pick-image: there is no picture 5 (the picker offers 2)");
    ASSERT_TRUE(host::Tour::parse("pick-image 1\nwait 0.5\n").play(host.driver(), "").passed);
    EXPECT_EQ(receiver->picked, pictures[1]);
    EXPECT_EQ(host.driver().imagePicker(), nullptr);
}

// A screen no tap reaches is opened by its registered name onto the stack of
// the screen on top; a name nobody registered fails the step.
TEST(HostTour, OpensARegisteredScreenByName)
{
    TestHost host;
    auto navigation = SampleScreen::createInNavigation();
    host.show(navigation);
    host::Tour::registerScreen("Unreached", [] {
        auto screen = ui::ViewController::create();
        screen->setTitle("无人到达");
        return screen;
    });

    const host::TourResult opened = host::Tour::parse("open Unreached\nwait 1\nexpect-text 无人到达\n").play(host.driver(), "");
    EXPECT_TRUE(opened.passed) << "line " << opened.line << ": " << opened.message;
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    const host::TourResult unknown = host::Tour::parse("open Nowhere\n").play(host.driver(), "");
    EXPECT_FALSE(unknown.passed);
    EXPECT_EQ(unknown.message, "open: no screen is registered as 'Nowhere'");
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST(HostTour, StopsAtTheFirstFailingStepAndNamesItsLine)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    const host::Tour tour = host::Tour::parse("tap 点我\n\n# the count is 1 now\nexpect-text 2\ntap 点我\n");

    const host::TourResult result = tour.play(host.driver(), "");

    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.line, 4);
    EXPECT_EQ(result.message, "expect-text: no visible view shows '2'");
    // The step after the failure never ran.
    EXPECT_NE(host.driver().viewWithText("1"), nullptr);
}

TEST(HostTour, UnreadableLinesFailBeforeAnyStepRuns)
{
    struct Case {
        const char* name;
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"unknown step", "tap 点我\ntouch 点我\n", 2, "unknown step 'touch'"},
        {"missing text", "tap 点我\nexpect-text   \n", 2, "'expect-text' needs a text"},
        {"missing word", "scroll list 0\n", 1, "'scroll' needs 3 word(s)"},
        {"not a number", "tap 点我\nwait soon\n", 2, "'soon' is not a number"},
        {"extra words", "back now\n", 1, "unexpected 'now' after 'back'"},
        {"open without a name", "open\n", 1, "'open' needs 1 word(s)"},
        {"screenshot outside the folder", "screenshot ../escape\n", 1, "a screenshot name is a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.show(SampleScreen::createInNavigation());

        const host::TourResult result = host::Tour::parse(c.text).play(host.driver(), "");

        EXPECT_FALSE(result.passed);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.message, c.message);
        EXPECT_NE(host.driver().viewWithText("0"), nullptr) << "no step may run";
    }
}

// Each verb that acts on a named view is played by its own step: it looks for
// the kind of view it acts on and names itself when there is none.
TEST(HostTour, EachVerbOnANamedViewLooksForItsOwnKindOfView)
{
    struct Case { const char* line; const char* message; };
    const Case cases[] = {
        {"tap-name nowhere", "tap-name: no visible view is named 'nowhere'"},
        {"type nowhere 13800000001", "type: no visible text input is named 'nowhere'"},
        {"paste nowhere 138", "paste: no visible text input is named 'nowhere'"},
        {"delete nowhere", "delete: no visible text input is named 'nowhere'"},
        {"clear nowhere", "clear: no visible text input is named 'nowhere'"},
        {"return nowhere", "return: no visible text input is named 'nowhere'"},
        {"scroll nowhere 0 100", "scroll: no visible scroll view is named 'nowhere'"},
        {"drag nowhere 0 -300", "drag: no visible scroll view is named 'nowhere'"},
        {"pull-down nowhere", "pull-down: no visible scroll view is named 'nowhere'"},
        {"pull-up nowhere", "pull-up: no visible scroll view is named 'nowhere'"},
        {"swipe-delete nowhere 0 0", "swipe-delete: no visible table is named 'nowhere'"},
        {"picker nowhere 3 1", "picker: no visible picker is named 'nowhere'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TestHost host;
        host.show(SampleScreen::createInNavigation());

        const host::TourResult result = host::Tour::parse(c.line).play(host.driver(), "");

        EXPECT_FALSE(result.passed);
        EXPECT_EQ(result.line, 1);
        EXPECT_EQ(result.message, c.message);
    }
}

// A newcomer writing a tour asks the screen for the names and texts it can use.
TEST(HostTour, ListViewsPrintsTheNamesClassesTextsAndPlacesOfTheViewsOnScreen)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    std::ostringstream listing;

    const host::TourResult result = host::Tour::parse("tap 点我\nlist-views\n").play(host.driver(), "", {}, listing);

    ASSERT_TRUE(result.passed) << result.message;
    EXPECT_EQ(listing.str(), "views on screen at line 2 (name, class, text, place):\n"
                             "-  ui::Label  \"样例\"  (8,20 359x44)\n"
                             "greeting  ui::Label  \"你好，世界\"  (20,84 200x30)\n"
                             "nameField  ui::TextField  \"请输入姓名\"  (20,134 335x40)\n"
                             "countButton  ui::Button  \"点我\"  (20,194 100x44)\n"
                             "countLabel  ui::Label  \"1\"  (140,201 60x30)\n"
                             "-  ui::Button  \"下一页\"  (255,194 100x44)\n");
    EXPECT_EQ(host.driver().viewListing(), listing.str().substr(listing.str().find('\n') + 1));
}

// "server-down" takes the API server away from the application, so that
// requests fail as against a server that is down, and "server-up" brings it
// back; each must come in its turn.
TEST(HostTour, ServerDownAndUpTakeTheAPIServerAwayAndBackInTurn)
{
    HttpTestServer server;
    server.server().Get("/ping", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    });
    ASSERT_TRUE(server.start());
    const char* before = std::getenv("LANJING_API_BASE");
    const std::optional<std::string> savedBase = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("LANJING_API_BASE", server.url("").c_str(), 1);
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    auto pingSucceeds = [&] { return getBlocking(net::apiBaseAddress() + "/ping", 5.0).succeeded(); };
    ASSERT_TRUE(pingSucceeds());

    EXPECT_TRUE(host::Tour::parse("server-down\n").play(host.driver(), "").passed);
    EXPECT_FALSE(pingSucceeds());
    const host::TourResult twice = host::Tour::parse("server-down\n").play(host.driver(), "");
    EXPECT_FALSE(twice.passed);
    EXPECT_EQ(twice.line, 1);

    EXPECT_TRUE(host::Tour::parse("server-up\n").play(host.driver(), "").passed);
    EXPECT_EQ(net::apiBaseAddress(), server.url(""));
    EXPECT_TRUE(pingSucceeds());
    EXPECT_FALSE(host::Tour::parse("server-up\n").play(host.driver(), "").passed);
    if (savedBase)
        setenv("LANJING_API_BASE", savedBase->c_str(), 1);
    else
        unsetenv("LANJING_API_BASE");
}

namespace {

// A button "发送" that posts one form through the HTTP transport; the label
// shows "到了" when the answer comes.
std::shared_ptr<ui::ViewController> sendingScreen(const std::string& url)
{
    auto screen = ui::ViewController::create();
    auto answer = ui::Label::create({20, 200, 200, 30});
    auto send = ui::Button::create(ui::ButtonType::System, {20, 100, 200, 44});
    send->setTitle("发送");
    send->addAction([url, weakAnswer = std::weak_ptr<ui::Label>(answer)](ui::Button&) {
        net::Transport::current().postForm(url, {net::FormPart::field("v", "1")},
                                           [weakAnswer](const net::HttpResult& result) {
                                               if (auto shown = weakAnswer.lock())
                                                   shown->setText(result.succeeded() ? "到了" : result.error);
                                           });
    });
    screen->view()->addSubview(send);
    screen->view()->addSubview(answer);
    return screen;
}

} // namespace

// The application's clock here is virtual: five seconds of it pass in no
// wall time at all, while a reply takes real time to come. Steps that wait
// keep waiting in wall time while a request is on its way, up to their limit.
TEST(HostTour, StepsThatWaitWaitInWallTimeWhileRequestsAreOnTheirWay)
{
    HttpTestServer server;
    // One exchange a connection: a kept-alive one would hold the server's stop.
    server.server().set_keep_alive_max_count(1);
    server.server().Post("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        response.set_content(R"({"retCode":1})", "application/json");
    });
    ASSERT_TRUE(server.start());
    TestHost host;
    net::Transport::install(std::make_shared<net::HttpTransport>());
    host.show(sendingScreen(server.url("/slow")));

    struct Case { const char* name; const char* steps; };
    const Case cases[] = {
        {"a text looked for", "tap 发送\nexpect-text 到了\n"},
        {"a wait", "tap 发送\nwait 0.5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (auto* answered = dynamic_cast<ui::Label*>(host.driver().viewWithText("到了")))
            answered->setText("");
        const host::TourResult result = host::Tour::parse(c.steps).play(host.driver(), "");
        EXPECT_TRUE(result.passed) << "line " << result.line << ": " << result.message;
        EXPECT_NE(host.driver().viewWithText("到了"), nullptr);
        EXPECT_FALSE(host::Driver::hasRequestsInFlight());
    }
    net::Transport::install(nullptr);
}
