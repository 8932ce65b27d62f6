#include <algorithm>
#include <memory>
#include <string>
#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Core/personDetailVC.h"
#include "Core/reviewSecondVC.h"
#include "Core/xieyiweb.h"
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"
#include "Services/Analytics.h"
#include "UI/ImageView.h"
#include "UI/InterfaceFile.h"
#include "UI/NavigationController.h"
#include "UI/PictureLibrary.h"
#include "UI/TextField.h"
#include "UI/WebView.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedFetcher.h"
#include "support/ScriptedTransport.h"
#include "support/RegistrationScreenTest.h"

namespace {

constexpr const char* kPhone = "13800000009";

constexpr const char* kRegistered = R"({"retCode": 1, "data": {"user": {
    "nickname": "王小明", "organization": "蓝鲸资本", "position": "合伙人", "account": "13800000009",
    "weixin": "wxm2016", "regTime": 1462000000000, "status": 1, "checkStatus": 1,
    "businessCard": "http://127.0.0.1:9/card.png", "uid": "u-77"}}})";

// The verification form as registration leaves it: pushed onto the sign-in
// flow's navigation controller with the checked phone number.
class PersonDetailVCTest : public RegistrationScreenTest {
public:
    void SetUp() override
    {
        RegistrationScreenTest::SetUp();
        auto form = personDetailVC::create();
        form->setPhone(kPhone);
        open(form);
    }

    // Types the four texts, leaving out the field named `skipped` (if any).
    void fillTexts(const std::string& name = "王小明", const std::string& skipped = "")
    {
        const std::pair<const char*, std::string> texts[] = {{"userNameTextField", name},
                                                             {"CompanyTextField", "蓝鲸资本"},
                                                             {"positonTextField", "合伙人"},
                                                             {"wexinTextField", "wxm2016"}};
        for (const auto& [field, text] : texts) {
            if (field != skipped) {
                ASSERT_TRUE(driver().type(field, text));
            }
        }
        driver().window()->endEditing(true); // the keyboard goes away
    }

    void tickAgreement() { ASSERT_TRUE(driver().tapNamed("readImage")); }

    std::string alertMessage()
    {
        auto alert = host.driver().currentAlert();
        return alert && alert->message ? *alert->message : "";
    }

    size_t registrations() { return sent("/user/register.json").size(); }
};

TEST(PersonDetailVCInterface, FileBindsEveryOutletAndAction)
{
    fnd::LogCapture quiet{[](const std::string&) {}};
    auto file = ui::InterfaceFile::named("Core", "personDetailVC");
    ASSERT_TRUE(file);
    auto outlets = file->outletNames();
    for (const char* outlet : {"cardview", "userNameTextField", "CompanyTextField", "positonTextField",
                               "wexinTextField", "compelte", "readImage", "xieyiaction"}) {
        SCOPED_TRACE(outlet);
        EXPECT_EQ(std::count(outlets.begin(), outlets.end(), outlet), 1);
    }
    auto actions = file->actionNames();
    for (const char* action : {"completeAction:", "xieyiaction:"}) {
        SCOPED_TRACE(action);
        EXPECT_EQ(std::count(actions.begin(), actions.end(), action), 1);
    }
    auto root = ui::View::create({0, 0, 375, 603});
    auto built = file->instantiate(*root, {});
    EXPECT_TRUE(built["cardview"]->isUserInteractionEnabled());
    EXPECT_TRUE(built["readImage"]->isUserInteractionEnabled());
}

// Each incomplete form names what is wrong and sends nothing; the checks run
// in order, so an unticked agreement shows only once everything else is there.
TEST_F(PersonDetailVCTest, IncompleteFormsAreRefusedInOrder)
{
    EXPECT_TRUE(driver().viewWithText("投资人认证"));
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(alertMessage(), "请输入完整信息");
    ASSERT_TRUE(driver().pressAlertButton("确定"));
    driver().advance(1);

    fillTexts();
    tickAgreement();
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(alertMessage(), "请输入完整信息") << "no card chosen yet";
    ASSERT_TRUE(driver().pressAlertButton("确定"));
    driver().advance(1);

    tickAgreement(); // unticked again
    chooseCardFromLibrary();
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(alertMessage(), "请同意协议");
    ASSERT_TRUE(driver().pressAlertButton("确定"));
    driver().advance(1);
    EXPECT_EQ(registrations(), 0u);
}

// Each required text left empty on its own is refused, with everything else
// there, and nothing is sent.
TEST_F(PersonDetailVCTest, EachRequiredTextAloneIsRefused)
{
    chooseCardFromLibrary();
    tickAgreement();
    for (const char* skipped : {"userNameTextField", "CompanyTextField", "positonTextField", "wexinTextField"}) {
        SCOPED_TRACE(skipped);
        for (const char* field : {"userNameTextField", "CompanyTextField", "positonTextField", "wexinTextField"}) {
            if (!driver().viewNamed<ui::TextField>(field)->text().empty()) {
                ASSERT_TRUE(driver().clear(field));
            }
        }
        fillTexts("王小明", skipped);
        ASSERT_TRUE(driver().tap("提交"));
        driver().advance(1);
        EXPECT_EQ(alertMessage(), "请输入完整信息");
        ASSERT_TRUE(driver().pressAlertButton("确定"));
        driver().advance(1);
    }
    EXPECT_EQ(registrations(), 0u);
}

// The whole road: texts, card from the library, the tick, one registration
// request with the phone twice and the card as a file part, then the review
// screen filled from the reply.
TEST_F(PersonDetailVCTest, SubmittedApplicationOpensTheReviewScreen)
{
    svc::Analytics::shared().start("test-key", 0, std::nullopt);
    svc::Analytics::shared().clearEvents();
    host.transport().on(actionIs("/user/register.json"), ScriptedTransport::reply(kRegistered));

    fillTexts("  "); // blanks are text: the check only asks for something
    chooseCardFromLibrary();
    auto* card = driver().viewNamed<ui::ImageView>("bussinimage");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->image());
    EXPECT_FALSE(driver().viewNamed<ui::ImageView>("cardview")->image()) << "the upload picture gives way";
    gfx::Rect box = host::Driver::frameInWindow(*driver().viewNamed("cardview"));
    gfx::Rect shown = host::Driver::frameInWindow(*card);
    EXPECT_EQ(shown.size, (gfx::Size{240, 240}));
    EXPECT_EQ(shown.center(), box.center());

    tickAgreement();
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);

    ASSERT_EQ(registrations(), 1u);
    const auto& request = host.transport().requests().back();
    auto decoded = decodeRequest(request);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(entryOf(decoded, "account"), kPhone);
    EXPECT_EQ(entryOf(decoded, "phone"), kPhone);
    EXPECT_EQ(entryOf(decoded, "nickname"), "  ");
    EXPECT_EQ(entryOf(decoded, "organization"), "蓝鲸资本");
    EXPECT_EQ(entryOf(decoded, "position"), "合伙人");
    EXPECT_EQ(entryOf(decoded, "weixin"), "wxm2016");
    const net::FormPart* file = request.part("file");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isFile());
    EXPECT_TRUE(gfx::Image::decode(file->data)) << "the card travels as a picture";

    EXPECT_TRUE(driver().viewWithText("审核中"));
    EXPECT_TRUE(driver().viewWithText("姓名  王小明"));
    EXPECT_TRUE(driver().viewWithText("机构  蓝鲸资本"));
    ASSERT_TRUE(dynamic_cast<reviewSecondVC*>(navigation->topViewController()));
    ASSERT_FALSE(svc::Analytics::shared().events().empty());
    EXPECT_EQ(svc::Analytics::shared().events().back().name, "register");
}

// A card wider than high shows whole in its 240-point square: all its width
// from the left end to the right, its height in proportion, centred; a
// centred square of it would lose both ends (a name's first character).
TEST_F(PersonDetailVCTest, AWideCardShowsWholeWithItsShapeKept)
{
    ui::PictureLibrary::shared().setPictures({bandedCard()});
    chooseCardFromLibrary();
    auto* card = driver().viewNamed<ui::ImageView>("bussinimage");
    ASSERT_TRUE(card && card->image());
    EXPECT_DOUBLE_EQ(card->image()->size().width / card->image()->size().height, 3);
    const gfx::Rect shown = host::Driver::frameInWindow(*card);
    ASSERT_EQ(shown.size, (gfx::Size{240, 240}));
    gfx::Canvas canvas{{375, 667}, 2};
    ui::renderWindow(*driver().window(), canvas);

    // 240 wide and so 80 high, in the middle of the square.
    const double middle = shown.center().y;
    struct Sample { const char* name; gfx::Point point; char band; };
    const Sample samples[] = {
        {"left end", {shown.minX() + 2, middle}, 'r'},
        {"middle", {shown.center().x, middle}, 'b'},
        {"right end", {shown.maxX() - 2, middle}, 'g'},
        {"top edge", {shown.center().x, middle - 38}, 'b'},
        {"above the card", {shown.center().x, middle - 42}, 0},
        {"below the card", {shown.center().x, middle + 42}, 0},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(bandAt(canvas, sample.point), sample.band);
    }
}

TEST_F(PersonDetailVCTest, FailedRegistrationShowsTheServersMessageAndKeepsTheForm)
{
    host.transport().on(actionIs("/user/register.json"),
                        ScriptedTransport::reply(R"({"retCode": 0, "msg": "该手机号已注册"})"));
    fillTexts();
    chooseCardFromLibrary();
    tickAgreement();
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(alertMessage(), "该手机号已注册");
    EXPECT_TRUE(dynamic_cast<personDetailVC*>(navigation->topViewController()));
    EXPECT_EQ(host::Driver::text(*driver().viewNamed("userNameTextField")), "王小明");
}

// A second tap while the request is on its way sends nothing; once it has
// ended, even by a transport failure, the button works again.
TEST_F(PersonDetailVCTest, DoubleTapOnSubmitSendsOneRequest)
{
    host.transport().on(actionIs("/user/register.json"), ScriptedTransport::fail("connection refused"));
    host.transport().setHoldsReplies(true);
    fillTexts();
    chooseCardFromLibrary();
    tickAgreement();

    ASSERT_TRUE(driver().tap("提交"));
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(registrations(), 1u);

    host.transport().releaseAllHeld();
    driver().advance(1);
    EXPECT_FALSE(driver().currentAlert()) << "a transport failure shows nothing";
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(1);
    EXPECT_EQ(registrations(), 2u);
    host.transport().releaseAllHeld();
    driver().advance(1);
}

TEST_F(PersonDetailVCTest, CameraMissingShowsTheNoCameraAlert)
{
    ASSERT_TRUE(driver().tapNamed("cardview"));
    driver().advance(1);
    auto sheet = driver().currentAlert();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isActionSheet);
    EXPECT_EQ(sheet->title, "请选择");
    EXPECT_EQ(sheet->buttonTitles, (std::vector<std::string>{"打开照相机", "从相册中选取", "取消"}));

    ASSERT_TRUE(driver().pressAlertButton("打开照相机"));
    driver().advance(1);
    auto alert = driver().currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "提示");
    EXPECT_EQ(alert->message, "该设备无摄像头");
    EXPECT_EQ(alert->buttonTitles, (std::vector<std::string>{"确认", "返回"}));
    ASSERT_TRUE(driver().pressAlertButton("返回"));
    driver().advance(1);

    chooseCardFromLibrary();
    EXPECT_TRUE(driver().viewNamed<ui::ImageView>("bussinimage")->image()) << "the library still works";
}

TEST_F(PersonDetailVCTest, CameraTakesTheCardWhereThereIsOne)
{
    ui::PictureLibrary::shared().setCameraAvailable(true);
    ASSERT_TRUE(driver().tapNamed("cardview"));
    driver().advance(1);
    ASSERT_TRUE(driver().pressAlertButton("打开照相机"));
    driver().advance(1);
    EXPECT_TRUE(driver().viewWithText("拍照"));
    ASSERT_TRUE(driver().pickImage(0));
    driver().advance(1);
    EXPECT_TRUE(driver().viewNamed<ui::ImageView>("bussinimage")->image());
}

// The agreement page is the API server's, under the same base address.
TEST_F(PersonDetailVCTest, AgreementLinkOpensTheServersAgreementPage)
{
    const std::string url = NetworkRequest::baseAddress() + "/user/registerAgreement.htm";
    host.fetcher().onBody(url, "<html><body><h1>蓝鲸用户协议</h1><p>第一条 总则</p></body></html>");

    ASSERT_TRUE(driver().tap("《用户协议》"));
    driver().advance(1);
    EXPECT_TRUE(dynamic_cast<xieyiweb*>(navigation->topViewController()));
    EXPECT_TRUE(driver().viewWithText("用户协议"));
    EXPECT_EQ(host.fetcher().requests(), std::vector<std::string>{url});
    EXPECT_NE(driver().screenText().find("第一条 总则"), std::string::npos);
}

TEST_F(PersonDetailVCTest, TickTogglesBetweenItsTwoPictures)
{
    auto* tick = driver().viewNamed<ui::ImageView>("readImage");
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->image(), gfx::imageNamed("用户协议按钮"));
    tickAgreement();
    EXPECT_EQ(tick->image(), gfx::imageNamed("矩形-23-拷贝"));
    tickAgreement();
    EXPECT_EQ(tick->image(), gfx::imageNamed("用户协议按钮"));
}

// The focused field is outlined in orange; return walks name, organisation,
// position, weixin and then puts the keyboard away.
TEST_F(PersonDetailVCTest, ReturnWalksThroughTheFieldsInOrder)
{
    const char* order[] = {"userNameTextField", "CompanyTextField", "positonTextField", "wexinTextField"};
    ASSERT_TRUE(driver().tapNamed(order[0]));
    for (size_t index = 0; index < std::size(order); ++index) {
        SCOPED_TRACE(order[index]);
        auto* field = driver().viewNamed<ui::TextField>(order[index]);
        ASSERT_TRUE(field->isEditing());
        EXPECT_EQ(field->borderColor(), gfx::Color::rgb(255, 160, 48));
        for (const char* other : order) {
            if (other != order[index]) {
                EXPECT_EQ(driver().viewNamed(other)->borderColor(), gfx::Color::rgb(199, 199, 199)) << other;
            }
        }
        ASSERT_TRUE(driver().pressReturn(order[index]));
    }
    EXPECT_FALSE(ui::View::firstResponder());
}

} // namespace

// Text and placeholders keep clear of the fields' left border: between the
// border and the first character lies a band of the field's own white.
TEST_F(PersonDetailVCTest, FieldsKeepTheirTextAndPlaceholdersOffTheBorder)
{
    ASSERT_TRUE(driver().type("userNameTextField", "林晓"));
    driver().window()->endEditing(true);
    gfx::Canvas canvas{{375, 667}, 2};
    ui::renderWindow(*driver().window(), canvas);

    for (const char* name : {"userNameTextField", "CompanyTextField", "positonTextField", "wexinTextField"}) {
        SCOPED_TRACE(name);
        ui::View* field = driver().viewNamed(name);
        ASSERT_NE(field, nullptr);
        const gfx::Rect frame = host::Driver::frameInWindow(*field);
        // Just inside the border, from top to bottom, over the first few points.
        for (double x = frame.minX() + 2; x < frame.minX() + 7; x += 0.5)
            for (double y = frame.minY() + 2; y < frame.maxY() - 2; y += 0.5)
                ASSERT_EQ(canvas.pixelAt({x, y}), gfx::Color::white()) << x - frame.minX() << "," << y - frame.minY();
    }
}
