#include <memory>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Core/ClityListDatePick.h"
#include "Core/StoredUser.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Profile/perseonInformationVc.h"
#include "UI/CollectionView.h"
#include "UI/ImageView.h"
#include "UI/NavigationBar.h"
#include "UI/PictureLibrary.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/Window.h"
#include "profile/ProfileTest.h"
#include "profile/ScreenAccess.h"
#include "support/RefusedWrites.h"

namespace {

constexpr const char* kUpdateUser = "/user/updateUser.json";
constexpr const char* kUpload = "/user/uploadHeadPortrait.json";
constexpr const char* kDict = "/project/getDict.json";
constexpr const char* kCities = R"({"retCode":1,"data":{"dicts":[
    {"id":"1","name":"北京","val":"110100","type":2},
    {"id":"2","name":"人工智能","val":"101","type":1},
    {"id":"3","name":"停用","val":"0","type":2},
    {"id":"4","name":"杭州","val":"330100","type":"2"}]}})";

struct Profile {
    int32_t roleId = 1;
    std::string organization;
    std::string email;
    std::string city;
    std::string userInfo;
};

class PerseonInformationVcTest : public ProfileTest {
public:
    void open(const Profile& profile, gfx::ImagePtr portrait = nullptr)
    {
        storeUser(profile);
        openStored(profile.roleId, std::move(portrait));
    }

    void storeUser(const Profile& profile)
    {
        personLog stored = user(profile.roleId);
        stored.organization = profile.organization;
        stored.position = "合伙人";
        stored.email = profile.email;
        stored.weixin = "wx_li";
        stored.city = profile.city;
        stored.userInfo = profile.userInfo;
        signIn(stored);
    }

    // The screen over the user stored now, as the centre opens it.
    void openStored(int32_t roleId = 1, gfx::ImagePtr portrait = nullptr)
    {
        screen = perseonInformationVc::create();
        if (roleId == 2)
            screen->setNum(2);
        screen->setImagehead(std::move(portrait));
        screen->setBlock([this](const gfx::ImagePtr& image) {
            ++saves;
            handedBack = image;
        });
        pushOverCentre(screen);
    }

    void save()
    {
        ASSERT_TRUE(driver().tap("保存"));
        driver().advance(1);
    }

    std::string entry(const char* key) { return lastEntry(kUpdateUser, key).value_or("(none sent)"); }
    std::shared_ptr<personLog> stored() { return ZVUser::getPersonDetail(); }
    ui::ImageView& headview() { return *screen->headview; }

    std::shared_ptr<perseonInformationVc> screen;
    int saves = 0;
    gfx::ImagePtr handedBack;
};

const gfx::ImagePtr kPicture = gfx::Image::solid({400, 240}, 0xff3366cc);

} // namespace

TEST_F(PerseonInformationVcTest, EachRoleShowsItsRows)
{
    reply(kDict, kCities);
    open({1, "", "", "", ""});
    for (const char* title : {"头像", "姓名", "机构", "职位", "邮箱", "微信", "电话", "常驻城市", "个人简介"})
        EXPECT_TRUE(shows(title)) << title;
    EXPECT_TRUE(shows("请选择城市"));
    EXPECT_TRUE(shows("说点什么吧"));
    EXPECT_EQ(driver().viewNamed<ui::TextField>("textfield")->placeholder(), "请输入邮箱");

    open({2, "", "li@example.com", "", "做产品"});
    EXPECT_EQ(perseonInformationVcTestAccess::tableView(*screen)->numberOfRowsInSection(0), 6);
    for (const char* absent : {"机构", "职位", "常驻城市"})
        EXPECT_FALSE(shows(absent)) << absent;
    EXPECT_TRUE(shows("li@example.com")) << "a stored e-mail shows as a label";
    EXPECT_EQ(driver().viewNamed("textfield"), nullptr);
    EXPECT_TRUE(shows("做产品"));
}

// Every save carries all five entries; what a layout does not change, or the
// user has not got, goes as the empty text.
TEST_F(PerseonInformationVcTest, SaveSendsEveryEntryByRole)
{
    struct Case {
        const char* name;
        Profile profile;
        std::string typedEmail;
        std::string organization, city, userInfo, email;
    };
    const Case cases[] = {
        {"investor with nothing stored", {1, "", "", "", ""}, "", "", "", "", ""},
        {"investor with everything stored", {1, "青岚创投", "li@example.com", "北京", "早期项目"}, "",
         "青岚创投", "北京", "早期项目", ""},
        {"investor entering an e-mail", {1, "", "", "", ""}, "new@example.com", "", "", "", "new@example.com"},
        {"project side with an introduction", {2, "云栖", "", "杭州", "做产品"}, "", "", "", "做产品", ""},
        {"project side entering an e-mail", {2, "", "", "", ""}, "pm@example.com", "", "", "", "pm@example.com"},
    };
    reply(kUpdateUser, R"({"retCode":1,"data":{}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.profile);
        if (!c.typedEmail.empty()) {
            ASSERT_TRUE(driver().type("textfield", c.typedEmail));
        }
        save();
        EXPECT_EQ(entry("organization"), c.organization);
        EXPECT_EQ(entry("city"), c.city);
        EXPECT_EQ(entry("userInfo"), c.userInfo);
        EXPECT_EQ(entry("isProjectRemind"), "");
        EXPECT_EQ(entry("email"), c.email);
    }
}

// Only an accepted save writes the stored user, and only the keys the reply
// holds as texts; the centre hears of it only then.
TEST_F(PerseonInformationVcTest, AcceptedSaveStoresTheRepliedTextsAndLeaves)
{
    reply(kUpdateUser, R"({"retCode":1,"data":{"city":"杭州","userInfo":"新简介","organization":null,"email":7}})");
    open({1, "青岚创投", "", "北京", "旧简介"}, kPicture);
    save();
    EXPECT_EQ(stored()->city, "杭州");
    EXPECT_EQ(stored()->userInfo, "新简介");
    EXPECT_EQ(stored()->organization, "青岚创投");
    EXPECT_EQ(stored()->email, "");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(handedBack, kPicture);
    EXPECT_NE(top(), screen.get());
    EXPECT_TRUE(tabBarShows());
}

// On a disk that refuses writes an accepted save still holds for the session:
// the stored user reads the new introduction at once. The person is told once
// for a run of failed saves, not once a save; after a save that reached the
// disk, the next failure is told again.
TEST_F(PerseonInformationVcTest, AcceptedSaveOnAFullDiskHoldsForTheSessionAndIsToldOncePerRunOfFailures)
{
    struct Step { const char* name; bool diskFull; bool told; };
    const Step steps[] = {
        {"the disk fills", true, true},
        {"still full", true, false},
        {"space again", false, false},
        {"full again", true, true},
    };
    storeUser({1, "", "", "", "旧简介"});
    int saved = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::string introduction = "简介" + std::to_string(++saved);
        reply(kUpdateUser, R"({"retCode":1,"data":{"userInfo":")" + introduction + R"("}})");
        std::optional<RefusedWrites> full;
        if (step.diskFull)
            full.emplace(fnd::UserDefaults::filePath());
        openStored();
        ASSERT_TRUE(driver().tap("保存"));
        EXPECT_EQ(shows(kStorageFullText), step.told);
        EXPECT_EQ(stored()->userInfo, introduction);
        driver().advance(3);
        EXPECT_FALSE(shows(kStorageFullText)) << "the toast goes by itself";
    }
}

TEST_F(PerseonInformationVcTest, RefusedSaveShowsTheMessageAndChangesNothing)
{
    reply(kUpdateUser, R"({"retCode":0,"msg":"保存失败","data":{"userInfo":"不该写入"}})");
    open({1, "", "", "", "旧简介"});
    save();
    EXPECT_TRUE(alertShows("提示", "保存失败", {"确定"}));
    EXPECT_EQ(stored()->userInfo, "旧简介");
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(top(), screen.get());
}

// A save whose answer was lost may have been made: the person is told the
// outcome is unknown; nothing unconfirmed is stored, and the screen stays.
TEST_F(PerseonInformationVcTest, SaveWhoseAnswerWasLostSaysItsOutcomeIsUnknown)
{
    loseReply(kUpdateUser);
    open({1, "", "", "", "旧简介"});
    ASSERT_TRUE(driver().tap("保存"));
    driver().drain();
    EXPECT_TRUE(shows("网络异常，请稍后刷新查看结果"));
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(stored()->userInfo, "旧简介");
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(top(), screen.get());
}

// A save answered after sign-out must not bring the old user back, nor
// change a different user who signed in meanwhile.
TEST_F(PerseonInformationVcTest, SaveReplyAfterTheUserLeftIsDropped)
{
    reply(kUpdateUser, R"({"retCode":1,"data":{"userInfo":"迟到的回复"}})");
    for (bool anotherSignsIn : {false, true}) {
        SCOPED_TRACE(anotherSignsIn ? "another user signed in" : "signed out");
        open({1, "", "", "", "旧简介"});
        holdReplies();
        save();
        fnd::UserDefaults::standard().removeObjectForKey("USER");
        if (anotherSignsIn) {
            personLog other = user(1);
            other.uid = "u2002";
            other.userInfo = "别人的简介";
            signIn(other);
        }
        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().advance(1);
        if (anotherSignsIn)
            EXPECT_EQ(stored()->userInfo, "别人的简介");
        else
            EXPECT_EQ(stored(), nullptr);
    }
}

// The portrait upload and the save are in flight together; whichever answers
// first, the stored user ends with both changes.
TEST_F(PerseonInformationVcTest, UploadAndSaveRepliesInEitherOrderKeepBoth)
{
    ui::PictureLibrary::shared().setPictures({kPicture});
    reply(kUpload, R"({"retCode":1,"data":{"tinyHeadPortrait":"http://127.0.0.1/head.png"}})");
    reply(kUpdateUser, R"({"retCode":1,"data":{"userInfo":"新简介"}})");
    for (size_t first : {0u, 1u}) {
        SCOPED_TRACE(first == 0 ? "upload answers first" : "save answers first");
        open({1, "", "", "", "旧简介"});
        holdReplies();
        ASSERT_TRUE(pickFromLibrary("headview"));
        save();
        ASSERT_EQ(host.transport().heldCount(), 2u);
        host.transport().releaseHeld(first);
        driver().advance(1);
        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().advance(1);
        EXPECT_EQ(stored()->tinyHeadPortrait, "http://127.0.0.1/head.png");
        EXPECT_EQ(stored()->userInfo, "新简介");
    }
}

// Whatever the library hands over, the upload is one 500 x 500 PNG.
TEST_F(PerseonInformationVcTest, PickedPortraitIsUploadedAsA500SquarePng)
{
    ui::PictureLibrary::shared().setPictures({gfx::Image::solid({1600, 900}, 0xff22aa44)});
    reply(kUpload, R"({"retCode":1,"data":{"tinyHeadPortrait":"http://127.0.0.1/head.png"}})");
    open({1, "", "", "", ""});
    ASSERT_TRUE(pickFromLibrary("headview"));

    const ScriptedTransport::Request* upload = nullptr;
    for (const auto& request : host.transport().requests())
        if (auto decoded = decodeRequest(request); decoded && decoded->action == kUpload)
            upload = &request;
    ASSERT_NE(upload, nullptr);
    const net::FormPart* file = upload->part("file");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->contentType, "image/png");
    EXPECT_EQ(file->fileName->size(), std::string("yyyyMMddHHmmss.png").size());
    auto sentPicture = gfx::Image::decode(file->data);
    ASSERT_NE(sentPicture, nullptr);
    EXPECT_EQ(sentPicture->pixelWidth(), 500);
    EXPECT_EQ(sentPicture->pixelHeight(), 500);
    EXPECT_EQ(headview().image()->pixelWidth(), 500);
    EXPECT_EQ(stored()->tinyHeadPortrait, "http://127.0.0.1/head.png");
}

// An upload the server did not take leaves neither a stand-in text as the
// stored address nor the refused picture on screen to be handed back.
TEST_F(PerseonInformationVcTest, UploadWithoutAnAddressStoresNothingAndRestoresThePortrait)
{
    ui::PictureLibrary::shared().setPictures({kPicture});
    const char* replies[] = {R"({"retCode":1,"data":{"tinyHeadPortrait":null}})", R"({"retCode":1,"data":{}})",
                             R"({"retCode":0,"msg":"上传失败"})"};
    const gfx::ImagePtr before = gfx::Image::solid({60, 60}, 0xffaa0000);
    for (const char* body : replies) {
        SCOPED_TRACE(body);
        reply(kUpload, body);
        open({1, "", "", "", ""}, before);
        ASSERT_TRUE(pickFromLibrary("headview"));
        driver().advance(1);
        if (driver().currentAlert()) {
            ASSERT_TRUE(pressAlert("确定"));
        }
        EXPECT_EQ(stored()->tinyHeadPortrait, "");
        EXPECT_EQ(headview().image(), before);
    }
}

// The upload is the person's act, set off by their choice in the picker: an
// upload that gets no reply they can read says nothing came of it, one whose
// answer was lost says its outcome is unknown, and either way the portrait
// shown before comes back.
TEST_F(PerseonInformationVcTest, AFailedOrLostUploadSaysSoAndRestoresThePortrait)
{
    struct Case {
        const char* name;
        std::function<void(PerseonInformationVcTest&)> script;
        const char* toast;
    };
    const Case cases[] = {
        {"no connection", [](PerseonInformationVcTest& t) { t.failTransport(kUpload); }, "网络连接失败，请稍后重试"},
        {"status 502", [](PerseonInformationVcTest& t) { t.reply(kUpload, "<html>502</html>", 502); },
         "网络连接失败，请稍后重试"},
        {"answer lost", [](PerseonInformationVcTest& t) { t.loseReply(kUpload); }, "网络异常，请稍后刷新查看结果"},
    };
    ui::PictureLibrary::shared().setPictures({kPicture});
    const gfx::ImagePtr before = gfx::Image::solid({60, 60}, 0xffaa0000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script(*this);
        open({1, "", "", "", ""}, before);
        ASSERT_TRUE(driver().tapNamed("headview"));
        driver().advance(1);
        ASSERT_TRUE(driver().pressAlertButton("从相册中选取"));
        driver().advance(1);
        // The person's finger on the first picture of the picker.
        driver().window()->layoutIfNeeded();
        ui::View* picture = driver().window()->findView(
            [](const ui::View& view) { return dynamic_cast<const ui::CollectionViewCell*>(&view) != nullptr; });
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(driver().tap(*picture));
        driver().advance(1);
        EXPECT_EQ(sent(kUpload).size(), 1u);
        EXPECT_TRUE(shows(c.toast));
        EXPECT_TRUE(noAlert());
        EXPECT_EQ(headview().image(), before);
        EXPECT_EQ(stored()->tinyHeadPortrait, "");
        driver().advance(2);
        host.transport().clearRequests();
    }
}

TEST_F(PerseonInformationVcTest, EmptyPickedPictureNeverBlanksThePortrait)
{
    const gfx::ImagePtr shown = gfx::Image::solid({60, 60}, 0xffaa0000);
    for (gfx::ImagePtr empty : {gfx::ImagePtr(), gfx::ImagePtr(std::make_shared<const gfx::Image>(0, 0, 1.0, std::vector<uint32_t>{}))}) {
        ui::PictureLibrary::shared().setPictures({empty});
        open({1, "", "", "", ""}, shown);
        ASSERT_TRUE(pickFromLibrary("headview"));
        EXPECT_EQ(headview().image(), shown);
        EXPECT_TRUE(sent(kUpload).empty());
    }
}

TEST_F(PerseonInformationVcTest, CityPickerOffersTheDictionarysCitiesAndItsChoiceIsSaved)
{
    reply(kDict, kCities);
    reply(kUpdateUser, R"({"retCode":1,"data":{}})");
    open({1, "", "", "", ""});
    ASSERT_TRUE(driver().tap("请选择城市"));
    driver().advance(1);
    auto* picker = driver().viewNamed<ClityListDatePick>("cityPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->dataArr(), (std::vector<std::string>{"北京", "杭州"}));
    ASSERT_TRUE(driver().tap("确定"));
    driver().advance(1);
    EXPECT_TRUE(shows("北京"));
    save();
    EXPECT_EQ(entry("city"), "北京");
}

// "请选择城市" and "说点什么吧" show in the placeholder grey, not in the
// values' dark grey as if they were a city and an introduction.
TEST_F(PerseonInformationVcTest, MissingValuesShowTheirPromptsInThePlaceholderGrey)
{
    reply(kDict, kCities);
    struct Case { const char* name; Profile profile; const char* city; const char* introduction; bool prompts; };
    const Case cases[] = {
        {"nothing chosen", {1, "", "", "", ""}, "请选择城市", "说点什么吧", true},
        {"both given", {1, "", "", "杭州", "看好硬科技"}, "杭州", "看好硬科技", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.profile);
        const gfx::Color expected = c.prompts ? gfx::Color::placeholderText() : gfx::Color::rgb(51, 51, 51);
        for (const char* text : {c.city, c.introduction}) {
            SCOPED_TRACE(text);
            ui::View* label = driver().viewWithText(text);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(host::Driver::textColor(*label), expected);
        }
    }
    ASSERT_TRUE(driver().tap("杭州"));
    driver().advance(1);
    ASSERT_TRUE(driver().tap("确定"));
    driver().advance(1);
    ASSERT_NE(driver().viewWithText("北京"), nullptr);
    EXPECT_EQ(host::Driver::textColor(*driver().viewWithText("北京")), gfx::Color::rgb(51, 51, 51));
}

TEST_F(PerseonInformationVcTest, CityRowDoesNothingWithoutCities)
{
    reply(kDict, R"({"retCode":1,"data":{"dicts":[]}})");
    open({1, "", "", "", ""});
    ASSERT_TRUE(driver().tap("请选择城市"));
    driver().advance(1);
    EXPECT_EQ(driver().viewNamed("cityPicker"), nullptr);
    EXPECT_EQ(perseonInformationVcTestAccess::tableView(*screen)->frame().minY(), 0);
}

// A picker laid out for the whole screen but added below the navigation bar
// would run its wheel 64 points off the bottom. The sheet sits
// on the screen's bottom edge and the city row stays in view above it,
// whether a city is chosen or the picker is cancelled.
TEST_F(PerseonInformationVcTest, CityPickerSitsOnTheScreensBottomWithTheCityRowAboveIt)
{
    struct Case { const char* name; gfx::Size screenSize; };
    const Case cases[] = {{"a tall screen", {375, 667}}, {"a short screen", {320, 568}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Screen::main().setSize(c.screenSize);
        driver().window()->setFrame(ui::Screen::main().bounds());
        reply(kDict, kCities);
        open({1, "", "", "", ""});
        for (const char* leave : {"取消", "确定"}) {
            SCOPED_TRACE(leave);
            const std::string& city = perseonInformationVcTestAccess::draft(*screen).city;
            ui::View* row = driver().viewWithText(city.empty() ? "请选择城市" : city);
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(driver().tap(*row));
            driver().advance(1);
            auto* picker = driver().viewNamed<ClityListDatePick>("cityPicker");
            ASSERT_NE(picker, nullptr);
            const gfx::Rect wheel = host::Driver::frameInWindow(*picker->pickView());
            const gfx::Rect bar = host::Driver::frameInWindow(*picker->bgView());
            EXPECT_DOUBLE_EQ(wheel.maxY(), c.screenSize.height) << "the whole wheel shows";
            EXPECT_DOUBLE_EQ(bar.maxY(), wheel.minY());
            EXPECT_LE(host::Driver::frameInWindow(*row).maxY(), bar.minY()) << "the city row shows above the bar";
            EXPECT_GE(host::Driver::frameInWindow(*row).minY(), ui::NavigationBar::kHeight);
            ASSERT_TRUE(driver().tap(leave));
            driver().advance(1);
            EXPECT_EQ(perseonInformationVcTestAccess::tableView(*screen)->frame().minY(), 0);
        }
    }
}

TEST_F(PerseonInformationVcTest, TableClearsTheKeyboardOnAShortScreenAndComesBack)
{
    ui::Screen::main().setSize({320, 480});
    driver().window()->setFrame(ui::Screen::main().bounds());
    open({1, "", "", "", ""});
    ASSERT_TRUE(driver().tapNamed("textfield"));
    EXPECT_EQ(perseonInformationVcTestAccess::tableView(*screen)->frame().minY(), 416 - (204 + 44 + 216));
    ASSERT_TRUE(driver().pressReturn("textfield"));
    EXPECT_EQ(perseonInformationVcTestAccess::tableView(*screen)->frame().minY(), 0);
}
