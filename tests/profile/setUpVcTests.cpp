#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Host/EscapeKey.h"
#include "Profile/CacheFolder.h"
#include "Profile/ourweb.h"
#include "Profile/setUpVc.h"
#include "UI/Switch.h"
#include "UI/TableView.h"
#include "UI/WebView.h"
#include "profile/CacheFixture.h"
#include "profile/ProfileTest.h"
#include "profile/ScreenAccess.h"

namespace {

constexpr const char* kUpdateUser = "/user/updateUser.json";

class SetUpVcTest : public ProfileTest {
public:
    void open(long number, const std::string& remind = "1")
    {
        personLog stored = user(number == 1 ? 1 : 2);
        stored.isProjectRemind = remind;
        signIn(stored);
        screen = setUpVc::create();
        screen->setNumber(number);
        pushOverCentre(screen);
    }

    ui::Switch* reminder() { return driver().viewNamed<ui::Switch>("reminderSwitch"); }
    std::string storedRemind() { return ZVUser::getPersonDetail()->isProjectRemind; }

    std::shared_ptr<setUpVc> screen;
};

} // namespace

TEST_F(SetUpVcTest, EachRoleSeesItsRowsAndTheButtonBelowThem)
{
    struct Case {
        long number;
        std::vector<const char*> rows;
        double tableHeight;
    };
    const Case cases[] = {
        {1, {"新项目上线提醒", "关于我们", "清理缓存"}, 132},
        {2, {"关于我们", "清理缓存"}, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        open(c.number);
        EXPECT_EQ(setUpVcTestAccess::tableView(*screen)->numberOfRowsInSection(0), static_cast<long>(c.rows.size()));
        for (const char* row : c.rows)
            EXPECT_TRUE(shows(row)) << row;
        EXPECT_EQ(reminder() != nullptr, c.number == 1);
        EXPECT_EQ(setUpVcTestAccess::tableView(*screen)->frame().height(), c.tableHeight);
        auto* button = driver().viewWithText("退出登录");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->frame().minY(), c.tableHeight + 15);
        EXPECT_TRUE(navigationBarShows());
        EXPECT_FALSE(tabBarShows());
    }
}

TEST_F(SetUpVcTest, SwitchStartsOnOnlyForAStoredOne)
{
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"", false}, {"2", false}, {"1x", true}};
    for (const auto& [stored, on] : cases) {
        SCOPED_TRACE(stored);
        open(1, stored);
        ASSERT_NE(reminder(), nullptr);
        EXPECT_EQ(reminder()->isOn(), on);
    }
}

// Each flip is stored at once and sent with the four other entries empty.
TEST_F(SetUpVcTest, FlippingTheSwitchStoresAndSendsEachValue)
{
    reply(kUpdateUser, R"({"retCode":1,"msg":"保存成功","data":{}})");
    open(1, "0");
    ASSERT_TRUE(driver().tapNamed("reminderSwitch"));
    EXPECT_EQ(storedRemind(), "1");
    ASSERT_TRUE(driver().tapNamed("reminderSwitch"));
    driver().advance(1);

    const auto requests = sent(kUpdateUser);
    ASSERT_EQ(requests.size(), 2u);
    for (size_t index = 0; index < requests.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(entryOf(requests, index, "isProjectRemind"), index == 0 ? "1" : "0");
        for (const char* empty : {"organization", "city", "userInfo", "email"})
            EXPECT_EQ(entryOf(requests, index, empty), "") << empty;
    }
    EXPECT_EQ(storedRemind(), "0");
    EXPECT_FALSE(reminder()->isOn());
}

// A change the server refused is taken back from the switch and the stored user.
TEST_F(SetUpVcTest, RefusedChangeTurnsTheSwitchAndStoredUserBack)
{
    reply(kUpdateUser, R"({"retCode":0,"msg":"保存失败"})");
    open(1, "1");
    ASSERT_TRUE(driver().tapNamed("reminderSwitch"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "保存失败", {"确定"}));
    EXPECT_EQ(storedRemind(), "1");
    EXPECT_TRUE(reminder()->isOn());
}

TEST_F(SetUpVcTest, ChangeThatNeverReachedTheServerIsTakenBackToo)
{
    failTransport(kUpdateUser);
    open(1, "1");
    ASSERT_TRUE(driver().tapNamed("reminderSwitch"));
    driver().advance(1);
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(storedRemind(), "1");
    EXPECT_TRUE(reminder()->isOn());
}

// Two quick flips, on then off: the "off" is refused before the "on" is
// confirmed. Once both are answered the switch shows what the server holds.
TEST_F(SetUpVcTest, OvertakingRepliesLeaveTheValueTheServerHolds)
{
    holdReplies();
    host.transport().on(actionIs(kUpdateUser), [](const ScriptedTransport::Request& request) {
        auto decoded = decodeRequest(request);
        const bool on = decoded && decoded->find("isProjectRemind") && *decoded->find("isProjectRemind") == "1";
        return ScriptedTransport::reply(on ? R"({"retCode":1})" : R"({"retCode":0,"msg":"稍后再试"})")(request);
    });
    open(1, "0");
    ASSERT_TRUE(driver().tapNamed("reminderSwitch")); // on
    ASSERT_TRUE(driver().tapNamed("reminderSwitch")); // off
    host.transport().releaseHeld(1);                   // the "off" is refused first
    driver().advance(1);
    ASSERT_TRUE(pressAlert("确定"));
    EXPECT_EQ(storedRemind(), "0") << "nothing moves while the first change is unanswered";
    host.transport().releaseAllHeld();                 // then the "on" is confirmed
    driver().advance(1);
    EXPECT_EQ(storedRemind(), "1");
    EXPECT_TRUE(reminder()->isOn());
}

TEST_F(SetUpVcTest, AboutPageLoadsFromTheApiServersBase)
{
    open(2);
    ASSERT_TRUE(driver().tap("关于我们"));
    driver().advance(1);
    auto* page = dynamic_cast<ourweb*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "关于我们");
    EXPECT_EQ(page->webview()->url(), NetworkRequest::baseAddress() + "/user/about.htm");
}

// The investor's row clears at once; the project side is asked first, with
// the size measured without following links.
TEST_F(SetUpVcTest, ProjectSideIsAskedWithTheFixturesSizeAndMayDecline)
{
    open(2);
    CacheFixture fixture(host.dataFolder());
    ASSERT_TRUE(driver().tap("清理缓存"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "是否清除1.5M缓存", {"清除", "不了"}));
    ASSERT_TRUE(pressAlert("不了"));
    EXPECT_GT(fixture.entriesLeft(), 0u);

    ASSERT_TRUE(driver().tap("清理缓存"));
    driver().advance(1);
    ASSERT_TRUE(pressAlert("清除"));
    EXPECT_EQ(fixture.entriesLeft(), 0u);
    EXPECT_TRUE(shows("清理成功"));
    EXPECT_TRUE(std::filesystem::exists(fixture.outsideFolder() + "/kept.bin"));
}

// The desktop's Esc answers the questions of settings with their cancelling
// button, as a tap on it would: "不了" leaves the cache as it is, "取消"
// keeps the user signed in.
TEST_F(SetUpVcTest, EscapeAnswersTheQuestionsWithTheirCancellingButton)
{
    open(2);
    CacheFixture fixture(host.dataFolder());
    ASSERT_TRUE(driver().tap("清理缓存"));
    driver().advance(1);
    ASSERT_TRUE(alertShows("提示", "是否清除1.5M缓存", {"清除", "不了"}));
    const host::Outcome escaped = host::pressEscape(driver());
    driver().advance(1);
    EXPECT_TRUE(escaped) << escaped.message();
    EXPECT_TRUE(noAlert());
    EXPECT_GT(fixture.entriesLeft(), 0u);
    EXPECT_FALSE(shows("清理成功"));
    EXPECT_EQ(top(), screen.get());

    ASSERT_TRUE(driver().tap("退出登录"));
    driver().advance(1);
    ASSERT_TRUE(alertShows("提示", "确认退出当前账号", {"确认", "取消"}));
    EXPECT_TRUE(host::pressEscape(driver()));
    driver().advance(1);
    EXPECT_TRUE(noAlert());
    EXPECT_NE(ZVUser::getPersonDetail(), nullptr);
    EXPECT_EQ(top(), screen.get());
}

TEST_F(SetUpVcTest, EmptyCacheAsksAboutZero)
{
    open(2);
    CacheFolder::setPath(host.dataFolder() + "/empty-caches");
    ASSERT_TRUE(driver().tap("清理缓存"));
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "是否清除0.0M缓存", {"清除", "不了"}));
}

TEST_F(SetUpVcTest, InvestorClearsAtOnceAndSaysWhenItCouldNotClear)
{
    open(1);
    CacheFixture fixture(host.dataFolder());
    ASSERT_TRUE(driver().tap("清理缓存"));
    EXPECT_TRUE(noAlert());
    EXPECT_EQ(fixture.entriesLeft(), 0u);
    EXPECT_TRUE(shows("清理成功"));
    driver().advance(3);

    CacheFixture second(host.dataFolder() + "/again");
    second.pointAtLinkToFolder();
    ASSERT_TRUE(driver().tap("清理缓存"));
    EXPECT_FALSE(shows("清理成功"));
    EXPECT_TRUE(shows("清理失败"));
}

// A phone used for months: thousands of small pictures, and more arriving
// while the cache is cleared (the image cache writes into its folder from its
// own thread). What arrives after the listing stays, and with it the folder it
// landed in; everything listed went, so either role hears "清理成功".
TEST_F(SetUpVcTest, PicturesArrivingWhileClearingAreNoFailure)
{
    for (long number : {1, 2}) {
        SCOPED_TRACE(number);
        open(number);
        const std::string folder = host.dataFolder() + "/busy-caches-" + std::to_string(number);
        const std::string images = folder + "/images";
        std::filesystem::create_directories(images);
        constexpr int kOldPictures = 3000;
        for (int index = 0; index < kOldPictures; ++index)
            writeBytes(images + "/old-" + std::to_string(index), 64);
        CacheFolder::setPath(folder);

        std::atomic<bool> clearing{true};
        std::atomic<int> arrived{0};
        std::thread imageCache([&] {
            while (clearing) {
                std::error_code ignored;
                std::filesystem::create_directories(images, ignored);
                writeBytes(images + "/new-" + std::to_string(arrived++), 64);
            }
        });
        ASSERT_TRUE(driver().tap("清理缓存"));
        if (number == 2) {
            driver().advance(1);
            ASSERT_TRUE(pressAlert("清除"));
        }
        driver().drain();
        clearing = false;
        imageCache.join();

        EXPECT_TRUE(shows("清理成功"));
        EXPECT_FALSE(shows("清理失败"));
        size_t oldLeft = 0;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(images, missing))
            oldLeft += entry.path().filename().string().rfind("old-", 0) == 0;
        EXPECT_EQ(oldLeft, 0u) << "a listed picture stayed";
        driver().advance(3);
    }
}

// The folder is walked on a background queue (run on the main loop under the
// test host): clearing returns at once, and the toast follows the walk.
TEST_F(SetUpVcTest, ClearingWalksTheFolderOffTheMainThreadAndTellsTheResultAfter)
{
    open(1);
    CacheFixture fixture(host.dataFolder());
    screen->clearFile();
    EXPECT_GT(fixture.entriesLeft(), 0u);
    EXPECT_FALSE(shows("清理成功"));
    driver().drain();
    EXPECT_EQ(fixture.entriesLeft(), 0u);
    EXPECT_TRUE(shows("清理成功"));
}

TEST_F(SetUpVcTest, BackLeavesForTheCentreWithItsBars)
{
    open(1);
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);
    EXPECT_NE(top(), screen.get());
    EXPECT_FALSE(navigationBarShows());
    EXPECT_TRUE(tabBarShows());
}
