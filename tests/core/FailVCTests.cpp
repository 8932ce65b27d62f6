/*
 * Tests failVC, the screen for resubmitting a refused application. It covers the interface file's
 * outlets and actions and the five editable fields filled from a personDetail. It checks when
 * "重新提交" sends "/user/register.json" and with which parts, and how the card box is sized from a
 * downloaded or newly chosen card. FailVCTest pushes the screen onto RegistrationScreenTest's
 * sign-in navigation controller. Replies come from the scripted transport and the picture fetcher,
 * whose replies can be held to control the order in which things arrive.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Core/HouseLook.h"
#include "Core/failVC.h"
#include "Core/loginVC.h"
#include "Core/personDetail.h"
#include "Core/reviewSecondVC.h"
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/InterfaceFile.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/PictureLibrary.h"
#include "UI/ScrollView.h"
#include "UI/TextField.h"
#include "UI/WindowRenderer.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedFetcher.h"
#include "support/ScriptedTransport.h"
#include "support/RegistrationScreenTest.h"

namespace {

constexpr const char* kCardUrl = "http://127.0.0.1:9/cards/refused.png";
// The submit button's grey while nothing counts as changed; themeRed means the form may be sent.
constexpr gfx::Color kUnchanged = gfx::Color::rgb(153, 153, 153);

// A successful reply whose application has a changed organization, so the review screen that
// follows shows "机构  新锐资本".
constexpr const char* kResubmitted = R"({"retCode": 1, "data": {"user": {
    "nickname": "王小明", "organization": "新锐资本", "position": "合伙人", "account": "13800000004",
    "weixin": "wxm2016", "checkStatus": 1, "businessCard": "http://127.0.0.1:9/cards/new.png"}}})";

// checkStatus 3 with kCardUrl as its card; tests that script no body for kCardUrl get no
// downloaded card.
std::shared_ptr<personDetail> refusedApplication()
{
    auto application = std::make_shared<personDetail>();
    application->nickname = "王小明";
    application->organization = "蓝鲸资本";
    application->position = "合伙人";
    application->account = "13800000004";
    application->weixin = "wxm2016";
    application->checkStatus = 3;
    application->businessCard = kCardUrl;
    return application;
}

// A PNG of one solid colour at the given size, for tests that need a real picture of a given
// shape.
std::string pictureBytes(gfx::Size size)
{
    return gfx::Image::solid(size, 0xff2a6fdb)->encodePNG();
}

// The refused-application screen as the sign-in screen leaves it: pushed onto
// the sign-in flow's navigation controller, the bar shown and opaque.
class FailVCTest : public RegistrationScreenTest {
public:
    void SetUp() override
    {
        RegistrationScreenTest::SetUp();
        navigation->navigationBar().setTranslucent(false);
    }

    // The application is handed over before the screen opens, so the fields and the card download
    // start from it.
    void open(std::shared_ptr<personDetail> application = refusedApplication())
    {
        auto screen = failVC::create();
        screen->setPdModel(std::move(application));
        RegistrationScreenTest::open(screen);
    }

    // Read after each step to tell whether the form counts as changed: kUnchanged grey or
    // themeRed.
    gfx::Color submitColour() { return driver().viewNamed("tijiao")->backgroundColor(); }

    // Keeps the register requests from everything the transport recorded, in the order they were
    // sent.
    std::vector<const ScriptedTransport::Request*> registrations()
    {
        std::vector<const ScriptedTransport::Request*> found;
        for (const auto& request : host.transport().requests())
            if (actionIs("/user/register.json")(request))
                found.push_back(&request);
        return found;
    }
};

// Loads the interface file without a screen, checks that each outlet and action name is bound
// exactly once, then builds it into a 375 x 603 view to check that the scroll view has some
// content height.
TEST(FailVCInterface, FileBindsEveryOutletAndAction)
{
    fnd::LogCapture quiet{[](const std::string&) {}};
    auto file = ui::InterfaceFile::named("Core", "failVC");
    ASSERT_TRUE(file);
    auto outlets = file->outletNames();
    for (const char* outlet : {"headlable", "name", "jigoou", "positon", "phone", "weixin", "cardview", "tijiao",
                               "back", "xian1", "xian2", "xian3", "xian4", "xian5", "mainScrollView"}) {
        SCOPED_TRACE(outlet);
        EXPECT_EQ(std::count(outlets.begin(), outlets.end(), outlet), 1);
    }
    auto actions = file->actionNames();
    for (const char* action : {"tijiao:", "fanhui:"}) {
        SCOPED_TRACE(action);
        EXPECT_EQ(std::count(actions.begin(), actions.end(), action), 1);
    }
    auto root = ui::View::create({0, 0, 375, 603});
    auto built = file->instantiate(*root, {});
    auto* page = dynamic_cast<ui::ScrollView*>(built["mainScrollView"].get());
    ASSERT_TRUE(page);
    EXPECT_GT(page->contentSize().height, 0);
}

// The application fills the five fields, each editable with a clear button;
// the submit button stays grey until something changes.
TEST_F(FailVCTest, ShowsTheRefusedApplicationInEditableFields)
{
    open();
    EXPECT_TRUE(driver().viewWithText("审核失败"));
    const std::pair<const char*, const char*> fields[] = {{"name", "王小明"}, {"jigoou", "蓝鲸资本"},
        {"positon", "合伙人"}, {"phone", "13800000004"}, {"weixin", "wxm2016"}};
    // Each field shows its text in dark grey and takes a tap to start editing with a clear button;
    // pressing return ends editing before the next field is tried.
    for (const auto& [outlet, text] : fields) {
        SCOPED_TRACE(outlet);
        auto* field = driver().viewNamed<ui::TextField>(outlet);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), text);
        EXPECT_EQ(host::Driver::textColor(*field), gfx::Color::rgb(51, 51, 51));
        ASSERT_TRUE(driver().tap(*field)) << "a field on the page takes its own tap";
        EXPECT_TRUE(field->isEditing());
        EXPECT_TRUE(field->isClearButtonVisible());
        ASSERT_TRUE(driver().pressReturn(outlet));
    }
}

// Submitting unchanged shows "您的信息没有修改" and sends nothing; advance(2) lets that message go before
// the test ends.
TEST_F(FailVCTest, UnchangedApplicationIsNotSent)
{
    open();
    EXPECT_EQ(submitColour(), kUnchanged);
    ASSERT_TRUE(driver().tap("重新提交"));
    EXPECT_TRUE(driver().viewWithText("您的信息没有修改"));
    EXPECT_TRUE(registrations().empty());
    driver().advance(2);
}

// A changed text goes out as typed; without a new card there is no file part,
// and the review screen takes the reply's application.
TEST_F(FailVCTest, ChangedTextIsResubmittedWithoutAFilePart)
{
    host.transport().on(actionIs("/user/register.json"), ScriptedTransport::reply(kResubmitted));
    open();
    // Clearing first makes the field hold exactly the typed text, which differs from the original,
    // so the button turns themeRed.
    ASSERT_TRUE(driver().clear("jigoou"));
    ASSERT_TRUE(driver().type("jigoou", "新锐资本"));
    EXPECT_EQ(submitColour(), HouseColors::themeRed);
    ASSERT_TRUE(driver().pressReturn("jigoou"));
    ASSERT_TRUE(driver().tap("重新提交"));
    driver().advance(1);

    auto sent = registrations();
    ASSERT_EQ(sent.size(), 1u);
    auto decoded = decodeRequest(*sent[0]);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(entryOf(decoded, "organization"), "新锐资本");
    EXPECT_EQ(entryOf(decoded, "nickname"), "王小明");
    // The phone number goes out under both "phone" and "account", and the unchanged nickname is
    // sent as well.
    EXPECT_EQ(entryOf(decoded, "phone"), "13800000004");
    EXPECT_EQ(entryOf(decoded, "account"), "13800000004");
    EXPECT_EQ(sent[0]->part("file"), nullptr);

    // The reply's application, not the one that was refused, is what the review screen shows.
    EXPECT_TRUE(dynamic_cast<reviewSecondVC*>(navigation->topViewController()));
    EXPECT_TRUE(driver().viewWithText("机构  新锐资本"));
}

// Focusing a field counts as editing even when nothing is typed.
TEST_F(FailVCTest, FocusingAFieldLetsTheApplicationBeSentUnchanged)
{
    host.transport().on(actionIs("/user/register.json"), ScriptedTransport::reply(kResubmitted));
    open();
    // Tapping into the field and out again marks the form changed, so the unchanged weixin is sent
    // as it was.
    ASSERT_TRUE(driver().tapNamed("weixin"));
    ASSERT_TRUE(driver().tapNamed("headlable")) << "a tap on the page ends editing";
    EXPECT_FALSE(ui::View::firstResponder());
    EXPECT_EQ(submitColour(), HouseColors::themeRed);
    ASSERT_TRUE(driver().tap("重新提交"));
    driver().advance(1);
    ASSERT_EQ(registrations().size(), 1u);
    EXPECT_EQ(entryOf(decodeRequest(*registrations()[0]), "weixin"), "wxm2016");
}

// A newly chosen card is a change of its own and travels as the file part.
TEST_F(FailVCTest, NewCardIsResubmittedWithAFilePart)
{
    host.transport().on(actionIs("/user/register.json"), ScriptedTransport::reply(kResubmitted));
    open();
    // Choosing from the picture library puts the new card in "bussinimage", 120 high and centred
    // in the card box.
    chooseCardFromLibrary();
    auto* card = driver().viewNamed<ui::ImageView>("bussinimage");
    ASSERT_TRUE(card && card->image());
    gfx::Rect box = host::Driver::frameInWindow(*driver().viewNamed("cardview"));
    gfx::Rect shown = host::Driver::frameInWindow(*card);
    EXPECT_EQ(shown.size.height, 120);
    EXPECT_DOUBLE_EQ(shown.center().x, box.center().x);
    EXPECT_EQ(submitColour(), HouseColors::themeRed);

    ASSERT_TRUE(driver().tap("重新提交"));
    driver().advance(1);
    auto sent = registrations();
    ASSERT_EQ(sent.size(), 1u);
    const net::FormPart* file = sent[0]->part("file");
    ASSERT_TRUE(file);
    // The file part must decode as a picture.
    EXPECT_TRUE(gfx::Image::decode(file->data));
}

// A new card wider than high shows whole, 120 high and as wide as its shape
// asks, from its left end to its right.
TEST_F(FailVCTest, AWideNewCardShowsWholeWithItsShapeKept)
{
    // bandedCard has three colour bands, 'r', 'b' and 'g' from left to right. A shown size of 360
    // x 120 means its width-to-height ratio is 3 to 1, and sampling 2 points in from each end and
    // at the centre shows that the picture is drawn whole, not cropped.
    ui::PictureLibrary::shared().setPictures({bandedCard()});
    open();
    chooseCardFromLibrary();
    auto* card = driver().viewNamed<ui::ImageView>("bussinimage");
    ASSERT_TRUE(card && card->image());
    const gfx::Rect shown = host::Driver::frameInWindow(*card);
    EXPECT_EQ(shown.size, (gfx::Size{360, 120}));
    // Renders the whole 375 x 667 window at scale 2 so the sampled points can be read back.
    gfx::Canvas canvas{{375, 667}, 2};
    ui::renderWindow(*driver().window(), canvas);
    const double middle = shown.center().y;
    EXPECT_EQ(bandAt(canvas, {shown.minX() + 2, middle}), 'r');
    EXPECT_EQ(bandAt(canvas, {shown.center().x, middle}), 'b');
    EXPECT_EQ(bandAt(canvas, {shown.maxX() - 2, middle}), 'g');
}

// The downloaded card sets the box to its proportions, 120 high and centred;
// a card that cannot be had leaves the box as it was, never a broken frame.
TEST_F(FailVCTest, CardBoxFollowsTheDownloadedCard)
{
    struct Case {
        const char* name;
        std::string address;
        std::optional<std::string> body; // nullopt: the download fails
        // The expected width is 120 times width over height: 480 x 200 gives 120 × 2.4 = 288, and
        // 100 x 200 gives 60.
        std::optional<double> width;     // nullopt: the box keeps its frame
    };
    const Case cases[] = {
        {"card 2.4 times as wide as high", "http://127.0.0.1:9/a.png", pictureBytes({480, 200}), 288},
        {"portrait card", "http://127.0.0.1:9/b.png", pictureBytes({100, 200}), 60},
        {"bytes that are no picture", "http://127.0.0.1:9/c.png", std::string("not a picture"), std::nullopt},
        {"download fails", "http://127.0.0.1:9/d.png", std::nullopt, std::nullopt},
        {"no address", "", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.body)
            host.fetcher().onBody(c.address, *c.body);
        auto application = refusedApplication();
        application->businessCard = c.address;
        auto screen = failVC::create();
        screen->setPdModel(application);
        // The frame as designed, from a fresh instance of the interface file, to compare against
        // whenever the box must not move.
        gfx::Rect designed = ui::InterfaceFile::named("Core", "failVC")->instantiate(*ui::View::create(), {})
                                 ["cardview"]->frame();
        navigation->push(screen, false);
        driver().advance(1);

        gfx::Rect box = driver().viewNamed("cardview")->frame();
        if (c.width) {
            EXPECT_DOUBLE_EQ(box.width(), *c.width);
            EXPECT_DOUBLE_EQ(box.height(), 120);
            // Centred on the 375-wide screen, so at x = 187.5, with its top left where the design
            // put it.
            EXPECT_DOUBLE_EQ(box.center().x, 375.0 / 2);
            EXPECT_DOUBLE_EQ(box.y(), designed.y());
        } else {
            EXPECT_EQ(box, designed);
        }
        // Popped so that each case opens a fresh screen on the same navigation controller.
        navigation->pop(false);
        driver().advance(1);
    }
}

// A card of extreme proportions keeps its box on the screen and tappable: at
// most the screen's width, never thinner than a finger, 120 high, the
// picture's proportions kept inside it. A new card of such proportions alike.
TEST_F(FailVCTest, CardOfExtremeProportionsKeepsItsBoxOnScreen)
{
    // At 120 high these would be 120 / 3000 = 0.04 and 4000 × 120 = 480000 wide, so the box must
    // be clamped to between 44 and 375.
    const gfx::Size sizes[] = {{1, 3000}, {4000, 1}};
    for (gfx::Size size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ui::PictureLibrary::shared().setPictures({gfx::Image::solid(size, 0xff3366cc)});
        host.fetcher().onBody(kCardUrl, pictureBytes(size));
        open();
        // The same checks run first for the downloaded card, then after the same-shaped picture is
        // chosen as a new card.
        for (const char* step : {"downloaded card", "new card"}) {
            SCOPED_TRACE(step);
            if (std::string(step) == "new card")
                chooseCardFromLibrary();
            for (const char* name : {"cardview", "bussinimage"}) {
                SCOPED_TRACE(name);
                gfx::Rect placed = host::Driver::frameInWindow(*driver().viewNamed(name));
                EXPECT_GE(placed.minX(), 0);
                EXPECT_LE(placed.maxX(), 375);
                EXPECT_GE(placed.width(), 44);
                EXPECT_EQ(placed.height(), 120);
            }
            ASSERT_TRUE(driver().tapNamed("cardview"));
            // The picture-source alert opening proves the box still takes its tap; cancelling it
            // closes it before the next step.
            EXPECT_TRUE(alertShows("请选择", "", {"打开照相机", "从相册中选取", "取消"})) << "the box takes its tap";
            ASSERT_TRUE(pressAlert("取消"));
        }
        navigation->pop(false);
        driver().advance(1);
    }
}

// The new card is centred in the box even when no downloaded card moved it.
TEST_F(FailVCTest, NewCardAfterAnUnloadableOneIsCentredInTheBox)
{
    // No body is scripted for kCardUrl, so no downloaded card moves the box; the new card must
    // still be centred, and cardview itself holds no picture.
    open();
    chooseCardFromLibrary();
    gfx::Rect box = host::Driver::frameInWindow(*driver().viewNamed("cardview"));
    gfx::Rect shown = host::Driver::frameInWindow(*driver().viewNamed("bussinimage"));
    EXPECT_DOUBLE_EQ(shown.center().x, box.center().x);
    EXPECT_FALSE(driver().viewNamed<ui::ImageView>("cardview")->image());
}

// The refused card arriving after a new one was chosen is dropped: it neither
// shows behind the new card nor moves the box from under it.
TEST_F(FailVCTest, OldCardArrivingAfterANewOneIsDropped)
{
    // Holding the fetcher's replies lets the new card be chosen before the old 480 x 100 card
    // arrives; after release, the box, the new card and cardview's empty image must all stay as
    // they were.
    host.fetcher().onBody(kCardUrl, pictureBytes({480, 100}));
    host.fetcher().setHoldsReplies(true);
    open();
    gfx::Rect designed = driver().viewNamed("cardview")->frame();
    chooseCardFromLibrary();
    gfx::Rect shown = host::Driver::frameInWindow(*driver().viewNamed("bussinimage"));

    host.fetcher().releaseAllHeld();
    driver().advance(1);
    EXPECT_FALSE(driver().viewNamed<ui::ImageView>("cardview")->image());
    EXPECT_EQ(driver().viewNamed("cardview")->frame(), designed);
    EXPECT_EQ(host::Driver::frameInWindow(*driver().viewNamed("bussinimage")), shown);
}

// Transport replies are held so the second tap comes while the first request is still open; only
// one request goes out, and after release one review screen is pushed: sign-in, this screen and
// the review make three.
TEST_F(FailVCTest, DoubleTapOnSubmitSendsOneRequest)
{
    host.transport().on(actionIs("/user/register.json"), ScriptedTransport::reply(kResubmitted));
    host.transport().setHoldsReplies(true);
    open();
    // Tapping the field and pressing return marks the form changed without typing anything.
    ASSERT_TRUE(driver().tapNamed("name"));
    ASSERT_TRUE(driver().pressReturn("name"));
    ASSERT_TRUE(driver().tap("重新提交"));
    ASSERT_TRUE(driver().tap("重新提交"));
    driver().advance(1);
    EXPECT_EQ(registrations().size(), 1u);
    host.transport().releaseAllHeld();
    driver().advance(1);
    EXPECT_TRUE(dynamic_cast<reviewSecondVC*>(navigation->topViewController()));
    EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one review screen";
}

// A refusal shows the server's message; a body that is not JSON has none to
// show, so no empty alert comes up. The form stays either way.
TEST_F(FailVCTest, RefusedResubmissionShowsTheServersMessage)
{
    // A null message means the body is not JSON and no alert is expected.
    struct Case { const char* name; const char* body; const char* message; };
    const Case cases[] = {
        {"refused", R"({"retCode":0,"msg":"资料不全"})", "资料不全"},
        {"not JSON", "<html>busy</html>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.transport().on(actionIs("/user/register.json"), ScriptedTransport::reply(c.body));
        open();
        ASSERT_TRUE(driver().tapNamed("name"));
        ASSERT_TRUE(driver().pressReturn("name"));
        ASSERT_TRUE(driver().tap("重新提交"));
        driver().advance(1);
        EXPECT_EQ(sent("/user/register.json").size(), 1u);
        if (c.message) {
            EXPECT_TRUE(alertShows("提示", c.message, {"确定"}));
            EXPECT_TRUE(pressAlert("确定"));
        } else {
            EXPECT_TRUE(noAlert());
        }
        EXPECT_TRUE(dynamic_cast<failVC*>(navigation->topViewController()));
        // Cleared so that the next case's count of one covers only its own submission.
        host.transport().clearRequests();
    }
}

TEST_F(FailVCTest, BackButtonReturnsToSignIn)
{
    open();
    // "返回" pops back to the sign-in screen that lies under this one.
    ASSERT_TRUE(driver().tap("返回"));
    driver().advance(1);
    EXPECT_TRUE(dynamic_cast<loginVC*>(navigation->topViewController()));
}

} // namespace
