#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Files.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/Value.h"
#include "e2e/HeadlessTourTest.h"
#include "platform/TestFolder.h"

// The profile in the real headless application against a fresh stand-in,
// played by tours: the demo investor without a preference or an introduction
// sets both, sees the introduction again after a relaunch, signs out onto the
// sign-in screen and stays signed out across the next relaunch.
class ProfileEndToEnd : public HeadlessTourTest {
protected:
    // The last logged request for `action`, or null.
    fnd::Value lastRequest(const std::string& action) const
    {
        // Starts null, so an action never logged yields null; each later match overwrites the
        // earlier one, leaving the last.
        fnd::Value found;
        for (const fnd::Value& request : server.loggedRequests())
            if (fnd::displayText(fnd::at(request, "action")) == action)
                found = request;
        return found;
    }

    // Whether the application's user defaults file holds a stored user now
    // (read from the file: this process's defaults keep what they read first).
    static bool userIsStored()
    {
        fnd::FileRead file = fnd::readWholeFile(fnd::UserDefaults::filePath());
        // A missing or unparsable defaults file counts as no stored user.
        std::optional<fnd::Value> defaults = file.contents ? fnd::parseJSON(*file.contents) : std::nullopt;
        // A "USER" key that is present but null also counts as signed out.
        return defaults && !fnd::at(*defaults, "USER").is_null();
    }
};

namespace {

// The two picked fields come back comma-joined, "人工智能,智能硬件", and the request later checks them as
// fieldId "101,106"; the amounts 200 and 3000 are typed as text and checked as such.
constexpr const char* kSetPreference = "tap 我的\n"
                                       "tap 投资偏好\n"
                                       "expect-text 备注\n"
                                       "tap 领域行业\n"
                                       "expect-text 选择领域\n"
                                       "tap 人工智能\n"
                                       "tap 智能硬件\n"
                                       "tap 确定\n"
                                       "expect-text 人工智能,智能硬件\n"
                                       "type leftview 200\n"
                                       "type rightview 3000\n"
                                       "type beizhutextview 只看有收入的项目\n"
                                       "tap 保存\n"
                                       "expect-text 设置成功\n"
                                       "expect-text 我跟进的项目\n";

// The introduction must show on the profile screen before saving, so the later relaunch proves it
// was kept rather than only displayed.
constexpr const char* kWriteIntroduction = "tap-name headImage\n"
                                           "expect-text 个人资料\n"
                                           "tap 说点什么吧\n"
                                           "type textView 看好硬科技\n"
                                           "tap 确认\n"
                                           "expect-text 看好硬科技\n"
                                           "tap 保存\n"
                                           "expect-text 修改成功\n";

// Opens with "expect-text 我的" so the relaunched application has come up signed in before the tour
// navigates. It ends only when the sign-in screen (获取验证码) shows and the tab is gone.
constexpr const char* kSeeIntroductionAndSignOut = "expect-text 我的\n"
                                                   "tap 我的\n"
                                                   "tap-name headImage\n"
                                                   "expect-text 看好硬科技\n"
                                                   "tap-name naviBack\n"
                                                   "tap 设置\n"
                                                   "tap 退出登录\n"
                                                   "alert-press 确认\n"
                                                   "expect-text 获取验证码\n"
                                                   "expect-no-text 我的\n";

// The whole third tour is one relaunch, so it checks only what shows at start.
constexpr const char* kStillSignedOut = "expect-text 获取验证码\n"
                                        "expect-no-text 我的\n"
                                        "expect-no-text 立即体验\n";

} // namespace

TEST_F(ProfileEndToEnd, InvestorSetsAPreferenceWritesAnIntroductionAndSignsOut)
{
    TestFolder home;
    std::string log;
    const std::string firstTour = firstSignInTour("13800000007") + kSetPreference + kWriteIntroduction;
    // The same home folder goes to every play, so each relaunch sees what the earlier tours
    // stored.
    ASSERT_EQ(play(home.path(), firstTour, log), 0) << log;

    const fnd::Value saved = lastRequest("/user/setFavorite.json");
    EXPECT_EQ(fnd::displayText(fnd::at(saved, "entries", "fieldId")), "101,106");
    EXPECT_EQ(fnd::displayText(fnd::at(saved, "entries", "field")), "人工智能,智能硬件");
    EXPECT_EQ(fnd::displayText(fnd::at(saved, "entries", "minAmount")), "200");
    EXPECT_EQ(fnd::displayText(fnd::at(saved, "entries", "maxAmount")), "3000");
    EXPECT_EQ(fnd::displayText(fnd::at(saved, "entries", "remark")), "只看有收入的项目");
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->userInfo, "看好硬科技");

    ASSERT_EQ(play(home.path(), kSeeIntroductionAndSignOut, log), 0) << log;
    // Checked on disk because this process's defaults would still hold the user read earlier.
    EXPECT_FALSE(userIsStored());

    ASSERT_EQ(play(home.path(), kStillSignedOut, log), 0) << log;
}
