/*
 * Tests the review-pending page, which shows a pending application and offers a button back to
 * sign-in. The fixture builds a navigation stack from given screens, pushes the page on top with
 * the application set, and advances the host so layout and the card fetch settle. Card images are
 * served by the host's scripted fetcher, and the card tests render the window to a canvas to check
 * which pixels the card covers. Other tests check the interface file's outlets and action, the
 * label texts and colours, and where the back button pops to.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Core/HouseLook.h"
#include "Core/loginVC.h"
#include "Core/personDetail.h"
#include "Core/reviewSecondVC.h"
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"
#include "UI/ImageView.h"
#include "UI/InterfaceFile.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/WindowRenderer.h"
#include "support/ScriptedFetcher.h"
#include "support/TestHost.h"

namespace {

constexpr const char* kCardUrl = "http://127.0.0.1:9/cards/pending.png";
constexpr gfx::Color kTextDark = gfx::Color::rgb(51, 51, 51);

// An application under review (checkStatus 1) with every shown field filled, whose card address
// the fetcher is scripted to answer.
std::shared_ptr<personDetail> pendingApplication()
{
    auto application = std::make_shared<personDetail>();
    application->nickname = "王小明";
    application->organization = "蓝鲸资本";
    application->position = "合伙人";
    application->account = "13800000003";
    application->weixin = "wxm2016";
    application->checkStatus = 1;
    application->businessCard = kCardUrl;
    return application;
}

class ReviewSecondVCTest : public ::testing::Test {
protected:
    // `below` are the screens under the page, bottom first.
    std::shared_ptr<ui::NavigationController> openOn(std::vector<std::shared_ptr<ui::ViewController>> below,
                                                     std::shared_ptr<personDetail> application = pendingApplication())
    {
        // The first screen becomes the root, so `below` must not be empty; the rest are pushed
        // without animation so the stack is in place at once.
        auto navigation = ui::NavigationController::create(below.front());
        host.show(navigation);
        for (size_t index = 1; index < below.size(); ++index)
            navigation->push(below[index], false);
        auto page = reviewSecondVC::create();
        page->setPdModel(std::move(application));
        navigation->push(page, false);
        navigation->setNavigationBarHidden(false, false);
        // One second on the host lets the page lay out and its card image arrive before the test
        // reads the screen.
        host.driver().advance(1);
        return navigation;
    }

    // Dereferences the found view, so the outlet must exist on the page.
    std::string labelText(const char* outlet) { return host::Driver::text(*host.driver().viewNamed(outlet)); }

    fnd::LogCapture quiet{[](const std::string&) {}};
    TestHost host;
};

// Each outlet must appear exactly once in the file, and "back:" must be its only action.
TEST(ReviewSecondVCInterface, FileBindsEveryOutletAndAction)
{
    auto file = ui::InterfaceFile::named("Core", "reviewSecondVC");
    ASSERT_TRUE(file);
    auto outlets = file->outletNames();
    for (const char* outlet : {"tishiLable", "name", "phone", "weixin", "positin", "xian1", "xian2", "xian3",
                               "xian4", "back", "xian5", "jigou", "cardview"}) {
        SCOPED_TRACE(outlet);
        EXPECT_EQ(std::count(outlets.begin(), outlets.end(), outlet), 1);
    }
    EXPECT_EQ(file->actionNames(), std::vector<std::string>{"back:"});
}

// The weixin line reads 微信 and the phone line 电话, whatever the outlets are called.
TEST_F(ReviewSecondVCTest, ShowsTheApplicationLineByLine)
{
    host.fetcher().onBody(kCardUrl, gfx::Image::solid({480, 200}, 0xff2a6fdb)->encodePNG());
    auto navigation = openOn({loginVC::create()});
    const std::pair<const char*, const char*> lines[] = {{"name", "姓名  王小明"}, {"phone", "微信  wxm2016"},
        {"weixin", "电话  13800000003"}, {"positin", "职位  合伙人"}, {"jigou", "机构  蓝鲸资本"}};
    for (const auto& [outlet, text] : lines) {
        SCOPED_TRACE(outlet);
        EXPECT_EQ(labelText(outlet), text);
        EXPECT_EQ(host::Driver::textColor(*host.driver().viewNamed(outlet)), kTextDark);
    }
    // The card view holds an image only once the scripted fetch for kCardUrl has been served.
    EXPECT_TRUE(host.driver().viewNamed<ui::ImageView>("cardview")->image());
    EXPECT_EQ(host.driver().viewNamed("back")->backgroundColor(), HouseColors::themeRed);

    EXPECT_TRUE(host.driver().viewWithText("审核中"));
    ui::NavigationBar& bar = navigation->navigationBar();
    EXPECT_EQ(bar.barTintColor(), gfx::Color::rgb(229, 63, 65));
    EXPECT_EQ(bar.titleTextColor(), gfx::Color::white());
    EXPECT_EQ(bar.tintColor(), gfx::Color::white());
    EXPECT_FALSE(navigation->isInteractivePopGestureEnabled());
    // Pop gestures are off, so a back swipe is expected to do nothing.
    EXPECT_FALSE(host.driver().backSwipe()) << "no swipe back to the form";
}

// A card is shown whole with its proportions kept, centred in its box: a
// square card is a square, a wide one spans the box, never stretched to it.
TEST_F(ReviewSecondVCTest, CardKeepsItsProportionsInItsBox)
{
    // The expected sizes imply a 288 by 120 box: 480x200 scales by 0.6 to 288x120, 600x100 by 0.48
    // to 288x48, and 200x200 is bound by the height to 120x120.
    struct Case { const char* name; gfx::Size card; double shownWidth; double shownHeight; };
    const Case cases[] = {
        {"square", {200, 200}, 120, 120},
        {"as wide as the box", {480, 200}, 288, 120},
        {"wider than the box", {600, 100}, 288, 48},
    };
    constexpr gfx::Color kCardBlue = gfx::Color::rgb(42, 111, 219);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An address per card: the image loader keeps what it loaded.
        auto application = pendingApplication();
        // For example a 480 by 200 card is served from ".../cards/480x200.png".
        application->businessCard = "http://127.0.0.1:9/cards/" + std::to_string(std::lround(c.card.width)) + "x" +
                                    std::to_string(std::lround(c.card.height)) + ".png";
        host.fetcher().onBody(application->businessCard, gfx::Image::solid(c.card, 0xff2a6fdb)->encodePNG());
        openOn({loginVC::create()}, application);
        ui::View* cardview = host.driver().viewNamed("cardview");
        ASSERT_NE(cardview, nullptr);
        const gfx::Rect box = host::Driver::frameInWindow(*cardview);
        gfx::Canvas canvas{{375, 667}, 2};
        ui::renderWindow(*host.driver().window(), canvas);

        // Points 2 inside each corner of the expected size must be card colour, and points 2 past
        // its right and bottom edges must not, so the card is neither smaller nor stretched.
        const gfx::Point middle = box.center();
        auto blueAt = [&](double dx, double dy) { return canvas.pixelAt({middle.x + dx, middle.y + dy}) == kCardBlue; };
        EXPECT_TRUE(blueAt(0, 0));
        EXPECT_TRUE(blueAt(c.shownWidth / 2 - 2, c.shownHeight / 2 - 2));
        EXPECT_TRUE(blueAt(-c.shownWidth / 2 + 2, -c.shownHeight / 2 + 2));
        EXPECT_FALSE(blueAt(c.shownWidth / 2 + 2, 0));
        EXPECT_FALSE(blueAt(0, c.shownHeight / 2 + 2));
    }
}

// Absent values leave the caption alone; an application without a card
// address shows an empty card.
TEST_F(ReviewSecondVCTest, AbsentValuesShowAsNothing)
{
    auto empty = std::make_shared<personDetail>();
    // The JSON null for nickname is expected to leave the caption with nothing after it, and the
    // number 7 for weixin to read as the text "7".
    empty->setValuesForKeysWithDictionary(*fnd::parseJSON(R"({"nickname": null, "weixin": 7})"));
    openOn({loginVC::create()}, empty);
    EXPECT_EQ(labelText("name"), "姓名  ");
    EXPECT_EQ(labelText("phone"), "微信  7");
    EXPECT_EQ(labelText("weixin"), "电话  ");
    // No label on the page may show the literal word "null".
    EXPECT_EQ(host.driver().screenText().find("null"), std::string::npos);
    EXPECT_FALSE(host.driver().viewNamed<ui::ImageView>("cardview")->image());
}

// The button pops to the last sign-in screen on the stack, however many
// screens lie between; without one the page stays.
TEST_F(ReviewSecondVCTest, BackReturnsToTheLastSignInScreen)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ui::ViewController>> below;
        // npos marks the case with no sign-in screen, where tapping back must leave this page on
        // top.
        size_t expectedIndex; // of the screen on top afterwards, in `below`; npos: the page stays
    };
    const Case cases[] = {
        {"reached by sign-in", {loginVC::create()}, 0},
        {"reached from the verification form",
         {loginVC::create(), ui::ViewController::create(), ui::ViewController::create()}, 0},
        {"two sign-in screens: the upper one", {loginVC::create(), ui::ViewController::create(), loginVC::create()}, 2},
        {"no sign-in screen", {ui::ViewController::create()}, std::string::npos},
    };
    // Each case opens a fresh stack on the same host, so the previous case's navigation is
    // replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto navigation = openOn(c.below);
        ASSERT_TRUE(host.driver().tap("返回登录"));
        host.driver().advance(1);
        if (c.expectedIndex == std::string::npos) {
            EXPECT_TRUE(dynamic_cast<reviewSecondVC*>(navigation->topViewController()));
        } else {
            EXPECT_EQ(navigation->topViewController(), c.below[c.expectedIndex].get());
            // A stack size of expectedIndex + 1 confirms every screen above the sign-in screen,
            // including the page, was popped.
            EXPECT_EQ(navigation->viewControllers().size(), c.expectedIndex + 1);
        }
    }
}

} // namespace
