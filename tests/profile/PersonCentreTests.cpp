/*
 * Screen tests of the personal centre for both roles: role 2 gets FApersonVC and any other role
 * gets PersonalVC, each at the root of the selected tab through ProfileTest. They check each
 * role's rows and icons, that the rows lie whole and uncovered, the bars as screens are pushed and
 * popped, how the header portrait follows downloads and accepted saves, and the toasts after
 * accepted replies. Server replies are scripted with reply(). The fetcher can hold downloads until
 * they are released, so tests can look at the screens while a portrait is still on its way.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Core/ScreenOpeners.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Graphics/Image.h"
#include "Host/VisibleViews.h"
#include "Profile/FApersonVC.h"
#include "Profile/PersonalVC.h"
#include "Profile/fankuiVc.h"
#include "Projects/followProjectVC.h"
#include "Profile/perseonInformationVc.h"
#include "Profile/setFavoriteVC.h"
#include "Profile/setUpVc.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/PictureLibrary.h"
#include "UI/TableView.h"
#include "profile/ScreenAccess.h"
#include "projects/ScreenAccess.h"
#include "support/ScriptedFetcher.h"
#include "support/ViewQueries.h"
#include "profile/ProfileTest.h"

namespace {

// Held downloads from this address are answered with a generated PNG registered through onBody.
constexpr const char* kPortraitUrl = "http://127.0.0.1:9/avatars/u1001.png";
// Shared by the save tests, which script an accepted or a refused reply for it.
constexpr const char* kUpdateUser = "/user/updateUser.json";

// Expected layout of one role's centre: sections in table order, each a list of rows.
struct RoleCase {
    const char* name;
    int32_t roleId;
    std::vector<std::vector<std::pair<const char*, const char*>>> sections; // icon, text
};
// The investor has three sections; the project side has two, each with one row.
const RoleCase kRoles[] = {
    {"investor", 1, {{{"钱袋", "我跟进的项目"}, {"心", "投资偏好"}, {"首页 收藏@2x副本", "收藏的项目"}},
                     {{"反馈", "意见反馈"}},
                     {{"设置", "设置"}}}},
    {"project side", 2, {{{"项目方意见反馈", "意见反馈"}}, {{"设置", "设置"}}}},
};

class PersonCentreTest : public ProfileTest {
public:
    // Signs in a copy of the role's stored user with the given portrait URL (empty means none) and
    // shows a new centre in a new tab; calling it again replaces both, so each loop pass starts
    // from a centre alone on its stack.
    void openCentre(int32_t roleId, const std::string& portrait = "")
    {
        personLog stored = user(roleId);
        stored.tinyHeadPortrait = portrait;
        signIn(stored);
        if (roleId == 2)
            centre = FApersonVC::create();
        else
            centre = PersonalVC::create();
        showInTab(centre);
    }
    // Dereferenced without a check, so it needs openCentre first.
    ui::TableView& table() { return *PersonCentreVCTestAccess::tableView(*centre); }
    ui::ImageView& header() { return *centre->headImage; }
    // Goes back with the pushed screen's own back item, then lets one second pass so that the
    // centre is on top before the next check.
    void backToCentre()
    {
        ASSERT_TRUE(driver().tapNamed("naviBack"));
        driver().advance(1);
    }

    // Kept here so that tests can compare top() with centre.get().
    std::shared_ptr<PersonCentreVC> centre;
};

// An image view of the row's content, the icon.
gfx::ImagePtr iconOf(ui::TableViewCell& cell)
{
    // Returns the image of the first image view among the content view's direct subviews, or null
    // when there is none; labels and other views are skipped.
    for (const auto& view : cell.contentView()->subviews())
        if (auto* image = dynamic_cast<ui::ImageView*>(view.get()))
            return image->image();
    return nullptr;
}

} // namespace

TEST_F(PersonCentreTest, EachRoleListsItsEntriesWithTheirIcons)
{
    for (const RoleCase& role : kRoles) {
        SCOPED_TRACE(role.name);
        openCentre(role.roleId);
        ASSERT_EQ(table().numberOfSections(), static_cast<long>(role.sections.size()));
        for (size_t section = 0; section < role.sections.size(); ++section) {
            const auto& rows = role.sections[section];
            ASSERT_EQ(table().numberOfRowsInSection(static_cast<long>(section)), static_cast<long>(rows.size()));
            for (size_t row = 0; row < rows.size(); ++row) {
                SCOPED_TRACE(rows[row].second);
                // A null cell fails with the message that every row shows at once; together with
                // scrolling being off, this keeps every entry reachable.
                auto* cell = table().cellForRowAtIndexPath({static_cast<long>(section), static_cast<long>(row)});
                ASSERT_NE(cell, nullptr) << "every row shows at once";
                // Icons are compared as image pointers, so the check relies on imageNamed giving
                // back the same image for the same name.
                EXPECT_EQ(iconOf(*cell), gfx::imageNamed(rows[row].first));
                EXPECT_TRUE(cell->viewWithVisibleText(rows[row].second));
            }
        }
        // The centre shows no navigation bar of its own but keeps the tab bar, and the name 李投资
        // shows for both roles.
        EXPECT_FALSE(table().isScrollEnabled());
        EXPECT_FALSE(navigationBarShows());
        EXPECT_TRUE(tabBarShows());
        EXPECT_TRUE(shows("李投资"));
    }
}

// The red header does not lie over the first row's top and cut its icon.
TEST_F(PersonCentreTest, EveryRowShowsWholeBelowTheHeader)
{
    for (const RoleCase& role : kRoles) {
        SCOPED_TRACE(role.name);
        openCentre(role.roleId);
        for (size_t section = 0; section < role.sections.size(); ++section) {
            for (size_t row = 0; row < role.sections[section].size(); ++row) {
                SCOPED_TRACE(role.sections[section][row].second);
                auto* cell = table().cellForRowAtIndexPath({static_cast<long>(section), static_cast<long>(row)});
                ASSERT_NE(cell, nullptr);
                // Each row is 44 points tall, and its visible part in the window equals its whole
                // frame.
                EXPECT_DOUBLE_EQ(cell->frame().height(), 44);
                EXPECT_EQ(host::visibleRect(*driver().window(), *cell), host::Driver::frameInWindow(*cell));
                // No opaque view lies over the cell, including the red header.
                EXPECT_TRUE(opaqueViewsOver(*driver().window(), *cell).empty());
            }
        }
    }
}

// The preference form's own red does not stay on the tab's bar for the
// screens shown after it.
TEST_F(PersonCentreTest, ThePreferenceFormsRedLeavesWithTheForm)
{
    // The app's bar look is applied first, so the later checks compare against the theme colours.
    applyNavigationBarLook();
    openCentre(1);
    ASSERT_TRUE(driver().tap("投资偏好"));
    driver().advance(1);
    // While the preference form is on top, the bar carries the form's own red.
    EXPECT_EQ(navigation().navigationBar().barTintColor(), gfx::Color::rgb(229, 63, 65));
    backToCentre();

    // The next screen pushed from the centre must show the theme red and a white title again.
    ASSERT_TRUE(driver().tap("收藏的项目"));
    driver().advance(1);
    EXPECT_TRUE(navigationBarShows());
    EXPECT_EQ(navigation().navigationBar().barTintColor(), HouseColors::themeRed);
    EXPECT_EQ(navigation().navigationBar().titleTextColor(), gfx::Color::white());
}

// A screen's own back item and the bar's back button are the same arrow in
// the same place, not an arrow picture on one screen and a thin "<" on the next.
TEST_F(PersonCentreTest, TheBarsBackButtonIsTheSameArrowAsAScreensBackItem)
{
    applyNavigationBarLook();
    openCentre(1);
    // The header image opens personal information; its own back item gives the reference arrow and
    // place.
    ASSERT_TRUE(driver().tapNamed("headImage"));
    driver().advance(1);
    auto* item = driver().viewNamed<ui::Button>("naviBack");
    ASSERT_NE(item, nullptr);
    const gfx::Rect itemPlace = host::Driver::frameInWindow(*item);
    const gfx::ImagePtr arrow = item->image(ui::ControlState::Normal);
    ASSERT_NE(arrow, nullptr);

    // 机构 pushes a further screen, whose back button is the bar's own, found by the bar's fixed
    // name.
    ASSERT_TRUE(driver().tap("机构"));
    driver().advance(1);
    auto* back = driver().viewNamed<ui::Button>(ui::NavigationBar::kBackButtonName);
    ASSERT_NE(back, nullptr);
    // The same image pointer, no text, the same left edge and the same vertical centre as the
    // screen's item.
    EXPECT_EQ(back->image(ui::ControlState::Normal), arrow);
    EXPECT_EQ(back->visibleText(), "");
    const gfx::Rect backPlace = host::Driver::frameInWindow(*back);
    EXPECT_DOUBLE_EQ(backPlace.minX(), itemPlace.minX());
    EXPECT_DOUBLE_EQ(backPlace.midY(), itemPlace.midY());
    // Tapping it goes back to the screen that shows 个人资料.
    ASSERT_TRUE(driver().tap(*back));
    driver().advance(1);
    EXPECT_TRUE(shows("个人资料"));
}

// Each entry pushes its screen, set up as the centre's role needs, over a
// hidden tab bar; the way back gives the centre its bars again.
TEST_F(PersonCentreTest, EntriesOpenTheirScreens)
{
    // Each case gives the role, the entry text and a check of the pushed screen's type and of what
    // the centre set on it.
    struct Case {
        int32_t roleId;
        const char* entry;
        std::function<bool(ui::ViewController*)> opened;
    };
    const Case cases[] = {
        {1, "我跟进的项目", [](ui::ViewController* s) {
             auto* list = dynamic_cast<followProjectVC*>(s);
             return list && followProjectVCTestAccess::number(*list) == 1 && list->title() == "我跟进的项目";
         }},
        {1, "收藏的项目", [](ui::ViewController* s) {
             auto* list = dynamic_cast<followProjectVC*>(s);
             return list && followProjectVCTestAccess::number(*list) == 2 && list->title() == "我收藏的项目";
         }},
        {1, "投资偏好", [](ui::ViewController* s) {
             auto* form = dynamic_cast<setFavoriteVC*>(s);
             return form && form->num == 0 && form->block;
         }},
        {1, "意见反馈", [](ui::ViewController* s) { return dynamic_cast<fankuiVc*>(s) && dynamic_cast<fankuiVc*>(s)->block; }},
        {1, "设置", [](ui::ViewController* s) { return dynamic_cast<setUpVc*>(s) && dynamic_cast<setUpVc*>(s)->number == 1; }},
        {2, "意见反馈", [](ui::ViewController* s) { return dynamic_cast<fankuiVc*>(s) != nullptr; }},
        {2, "设置", [](ui::ViewController* s) { return dynamic_cast<setUpVc*>(s) && dynamic_cast<setUpVc*>(s)->number == 2; }},
    };
    // An empty preference and an empty dictionary are scripted for the preference form's requests.
    reply("/user/getFavorite.json", R"({"retCode":1,"data":""})");
    reply("/project/getDict.json", R"({"retCode":1,"data":{"dicts":[]}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        openCentre(c.roleId);
        ASSERT_TRUE(driver().tap(c.entry));
        driver().advance(1);
        EXPECT_TRUE(c.opened(top()));
        // Exactly one screen lies over the centre, with the tab bar hidden and the navigation bar
        // shown; going back gives the centre its own bars again.
        EXPECT_EQ(navigation().viewControllers().size(), 2u);
        EXPECT_FALSE(tabBarShows());
        EXPECT_TRUE(navigationBarShows());
        backToCentre();
        EXPECT_EQ(top(), centre.get());
        EXPECT_TRUE(tabBarShows());
        EXPECT_FALSE(navigationBarShows());
    }
}

// Profile alone, before App installs the screen openers: the lists Projects
// would open are not there, so their entries open nothing and the centre keeps
// its bars, with a log line saying why.
TEST_F(PersonCentreTest, EntriesOfAnotherSubsystemOpenNothingWithoutItsOpeners)
{
    // No openers are installed for the whole test. logLines is cleared for each entry, so each
    // check sees only the lines of its own tap.
    ScreenOpeners::install(nullptr);
    for (const char* entry : {"我跟进的项目", "收藏的项目"}) {
        SCOPED_TRACE(entry);
        logLines.clear();
        openCentre(1);
        ASSERT_TRUE(driver().tap(entry));
        driver().advance(1);
        EXPECT_EQ(top(), centre.get());
        EXPECT_TRUE(tabBarShows());
        EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                            "not opened: the followed or collected projects (no screen openers are installed)"),
                  logLines.end());
    }
}

TEST_F(PersonCentreTest, HeaderShowsTheTeamPictureWithoutAPortraitAndTheDownloadWithOne)
{
    openCentre(1);
    // With no portrait URL, the header shows the bundled team picture.
    EXPECT_EQ(header().image(), gfx::imageNamed("团队头像"));

    const gfx::ImagePtr portrait = gfx::Image::solid({60, 60}, 0xff0088ff);
    host.fetcher().setHoldsReplies(true);
    host.fetcher().onBody(kPortraitUrl, portrait->encodePNG());
    openCentre(1, kPortraitUrl);
    // While the download is held, the header is empty rather than showing the team picture.
    EXPECT_EQ(header().image(), nullptr) << "nothing until the picture arrives";
    host.fetcher().releaseAllHeld();
    driver().advance(1);
    ASSERT_NE(header().image(), nullptr);
    // The width of 60 pixels shows that the header holds the downloaded picture.
    EXPECT_EQ(header().image()->pixelWidth(), 60);
}

// Personal information gets the role's layout and the portrait the header
// shows at that moment (none while the download is still on its way).
TEST_F(PersonCentreTest, PortraitOpensPersonalInformationWithWhatTheHeaderShows)
{
    // The download stays held for the whole loop, so each role opens personal information before
    // the portrait arrives.
    host.fetcher().setHoldsReplies(true);
    host.fetcher().onBody(kPortraitUrl, gfx::Image::solid({60, 60}, 0xff0088ff)->encodePNG());
    for (int32_t roleId : {1, 2}) {
        SCOPED_TRACE(roleId);
        openCentre(roleId, kPortraitUrl);
        // Role 1 opens it from the header image, role 2 from headArrow.
        ASSERT_TRUE(driver().tapNamed(roleId == 1 ? "headImage" : "headArrow"));
        driver().advance(1);
        auto* information = dynamic_cast<perseonInformationVc*>(top());
        ASSERT_NE(information, nullptr);
        // Role 2 gets num 2 and role 1 gets num 0; imagehead is null because the header has no
        // picture yet.
        EXPECT_EQ(information->num, roleId == 2 ? 2 : 0);
        EXPECT_EQ(information->imagehead, nullptr);
        EXPECT_FALSE(tabBarShows());
    }
}

// "修改成功" and the new portrait come only with an accepted save; a refused
// save leaves the header as it was.
TEST_F(PersonCentreTest, HeaderChangesOnlyAfterAnAcceptedSave)
{
    // The library offers one generated picture and the upload is accepted in both runs; only the
    // updateUser reply varies.
    const gfx::ImagePtr picked = gfx::Image::solid({300, 300}, 0xff22aa44);
    ui::PictureLibrary::shared().setPictures({picked});
    reply("/user/uploadHeadPortrait.json", R"({"retCode":1,"data":{"tinyHeadPortrait":"http://127.0.0.1:9/new.png"}})");
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        reply(kUpdateUser, accepted ? R"({"retCode":1,"data":{}})" : R"({"retCode":0,"msg":"保存失败"})");
        openCentre(1);
        const gfx::ImagePtr before = header().image();
        ASSERT_TRUE(driver().tapNamed("headImage"));
        driver().advance(1);
        ASSERT_TRUE(pickFromLibrary("headview"));
        ASSERT_TRUE(driver().tap("保存"));
        driver().advance(0.5);
        EXPECT_EQ(shows("修改成功"), accepted);
        if (accepted) {
            ASSERT_NE(header().image(), nullptr);
            // After acceptance, the header holds a picture 500 pixels wide, not the picked
            // 300-pixel one as it came.
            EXPECT_EQ(header().image()->pixelWidth(), 500);
        } else {
            // A refusal shows an alert with the server's message and one 确定 button, and the header
            // keeps its earlier image pointer.
            EXPECT_TRUE(alertShows("提示", "保存失败", {"确定"}));
            EXPECT_EQ(header().image(), before);
        }
    }
}

// Saved without ever having a picture (the download had not arrived): the
// header keeps what it shows rather than going blank.
TEST_F(PersonCentreTest, SaveWithoutAPictureKeepsTheHeadersPortrait)
{
    const gfx::ImagePtr portrait = gfx::Image::solid({60, 60}, 0xff0088ff);
    host.fetcher().setHoldsReplies(true);
    host.fetcher().onBody(kPortraitUrl, portrait->encodePNG());
    reply(kUpdateUser, R"({"retCode":1,"data":{}})");
    openCentre(1, kPortraitUrl);
    ASSERT_TRUE(driver().tapNamed("headImage"));
    driver().advance(1);
    // Released only after personal information has opened, so that screen never had a picture
    // while the header gets the download.
    host.fetcher().releaseAllHeld();
    ASSERT_TRUE(driver().tap("保存"));
    driver().advance(1);
    EXPECT_TRUE(shows("修改成功"));
    ASSERT_NE(header().image(), nullptr);
    // The header keeps the 60-pixel download after the save.
    EXPECT_EQ(header().image()->pixelWidth(), 60);
}

TEST_F(PersonCentreTest, FeedbackAndPreferenceShowTheirToastsAfterAcceptedReplies)
{
    // Every request the two screens send is scripted with an accepted reply.
    reply("/collection/query.json", R"({"retCode":1})");
    reply("/user/getFavorite.json", R"({"retCode":1,"data":""})");
    reply("/project/getDict.json", R"({"retCode":1,"data":{"dicts":[]}})");
    reply("/user/setFavorite.json", R"({"retCode":1})");
    openCentre(1);
    ASSERT_TRUE(driver().tap("意见反馈"));
    driver().advance(1);
    ASSERT_TRUE(driver().type("textView", "很好"));
    ASSERT_TRUE(driver().tap("提交"));
    driver().advance(0.5);
    EXPECT_TRUE(shows("反馈成功"));
    // Three seconds pass so that the next tap finds the centre's entry.
    driver().advance(3);

    ASSERT_TRUE(driver().tap("投资偏好"));
    driver().advance(1);
    ASSERT_TRUE(driver().tap("保存"));
    driver().advance(0.5);
    EXPECT_TRUE(shows("设置成功"));
    // After the preference toast the form is gone, leaving the centre on top.
    EXPECT_EQ(top(), centre.get());
}
