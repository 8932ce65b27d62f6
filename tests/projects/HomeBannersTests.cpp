/*
 * Tests for the home screen's banner header: its size, which view it becomes, where a tap leads,
 * and how its carousel behaves. Each fixture test starts with three projects served, then builds
 * the home list from a scripted banner reply through the base fixture's helpers. It then inspects
 * the header, navigation stack, opened URLs and decoded pictures. The first test checks the free
 * size function on its own, with no fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include "Graphics/Image.h"
#include "Projects/HomeBanners.h"
#include "Projects/bannerWeb.h"
#include "Projects/projectVC.h"
#include "Projects/scrollViewTool.h"
#include "Projects/webImageview.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/PageControl.h"
#include "UI/TabBarController.h"
#include "UI/TableView.h"
#include "UI/WebView.h"
#include "projects/ProjectsTest.h"
#include "support/ColourContrast.h"
#include "support/ScriptedFetcher.h"

namespace {

// Fixture. top() reads through home's navigation controller, so a test must assign home (via
// showHome) before calling it.
class HomeBannersTest : public ProjectsTest {
public:
    void SetUp() override { serveProjects(projectIds(3)); }
    ui::View* header() { return table().tableHeaderView(); }
    ui::ViewController* top() { return home->navigationController()->topViewController(); }
    std::shared_ptr<projectVC> home;
};

} // namespace

TEST(bannerHeaderSize, TakesTheFirstPictureShapeOrAFixedOneAndIsNeverBroken)
{
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        gfx::Size size;
    };
    // Height follows the first picture's shape at 375 points wide: 750 x 300 scales by 0.5 to 150,
    // 750 x 320 to 160. A zero or negative dimension falls back to 375 x 150.
    const Case cases[] = {
        {"750 x 300 on 375 points", 750, 300, {375, 150}},
        {"750 x 320", 750, 320, {375, 160}},
        {"no width", 0, 300, {375, 150}},
        {"no height", 750, 0, {375, 150}},
        {"negative", -750, 300, {375, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Size size = bannerHeaderSize(375, c.width, c.height);
        EXPECT_EQ(size, c.size);
    }
    // A NaN width may give any size, as long as it stays finite and non-negative.
    gfx::Size odd = bannerHeaderSize(std::nan(""), 750, 300);
    EXPECT_TRUE(std::isfinite(odd.width) && std::isfinite(odd.height) && odd.width >= 0 && odd.height >= 0);
}

TEST_F(HomeBannersTest, TheHeaderIsNoneOnePictureOrTheCarousel)
{
    struct Case {
        const char* name;
        std::string reply;
        const char* kind;
        gfx::Size size;
    };
    // Server retCode 2 and data sent as text both give no header and no alert. One banner gives a
    // single picture; two or more give the carousel. Missing sizes fall back to 150 high.
    const Case cases[] = {
        {"no banners", bannerReply(0), "none", {}},
        {"retCode 2 is ignored quietly", R"({"retCode": 2, "data": {"banners": [{"width": 750, "height": 300}]}})",
         "none", {}},
        {"data as the empty text", R"({"retCode": 1, "data": ""})", "none", {}},
        {"one banner", bannerReply(1), "picture", {375, 150}},
        {"one banner without a size", bannerReply(1, 0, 0), "picture", {375, 150}},
        {"three banners", bannerReply(3, 750, 320), "carousel", {375, 160}},
        {"banners without sizes", R"({"retCode": 1, "data": {"banners": [{"imageUrl": "a"}, {"imageUrl": "b"}]}})",
         "carousel", {375, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home = showHome(c.reply);
        EXPECT_TRUE(noAlert());
        ui::View* shown = header();
        // Classifies the header by its dynamic type. "other" turns an unexpected view into a
        // readable failed expectation instead of a null dereference.
        std::string kind = !shown                                          ? "none"
                           : dynamic_cast<scrollViewTool*>(shown)          ? "carousel"
                           : dynamic_cast<webImageview*>(shown) ? "picture"
                                                                            : "other";
        EXPECT_EQ(kind, c.kind);
        if (shown) {
            EXPECT_EQ(shown->frame().size, c.size);
        }
    }
}

TEST_F(HomeBannersTest, ASingleBannerOpensInTheAppWhateverItsRedirectType)
{
    // Redirect type 1 is passed on purpose: a lone banner still opens its page in the app.
    home = showHome(bannerReply(1, 750, 300, 1));
    ASSERT_TRUE(driver().tapNamed("bannerPicture"));
    driver().advance(1);
    auto* page = dynamic_cast<bannerWeb*>(top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "横幅0");
    EXPECT_EQ(page->webView().url(), "http://pages/b0.html");
    // Nothing is handed to the system to open, and the tab bar hides while the banner page is on
    // top.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    EXPECT_FALSE(tabs->isTabBarVisible());

    // Going back pops to home and brings the tab bar back.
    ASSERT_TRUE(driver().tapNamed("naviBack"));
    driver().advance(1);
    EXPECT_EQ(top(), home.get());
    EXPECT_TRUE(tabs->isTabBarVisible());
}

TEST_F(HomeBannersTest, ACarouselBannerOpensByItsRedirectType)
{
    struct Case {
        long redirectType;
        bool opensOutside;
        bool opensPage;
    };
    // Redirect 1 opens the address outside the app, 2 pushes a banner page, and 3 does neither.
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redirectType);
        home = showHome(bannerReply(2, 750, 300, c.redirectType));
        // The shared application's opened-URL list accumulates across cases, so only the growth
        // since this case began is compared.
        size_t opened = ui::Application::shared().openedURLs().size();
        ASSERT_TRUE(driver().tapNamed("bannerPicture"));
        driver().advance(1);
        EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened + (c.opensOutside ? 1 : 0));
        if (c.opensOutside) {
            EXPECT_EQ(ui::Application::shared().openedURLs().back(), "http://pages/b0.html");
        }
        EXPECT_EQ(dynamic_cast<bannerWeb*>(top()) != nullptr, c.opensPage);
    }
}

// Signing out lets the home list go: the carousel's timer holds nothing.
TEST_F(HomeBannersTest, TheCarouselNeverKeepsASignedOutScreenAlive)
{
    home = showHome(bannerReply(3));
    // Five seconds lets the carousel timer fire at least once before the owners are dropped.
    driver().advance(5);
    std::weak_ptr<projectVC> gone = home;
    home.reset();
    tabs.reset();
    // A fresh root replaces the home screen so the host holds no reference to it. The later
    // advance lets any pending timer fire. An expired weak pointer then shows that nothing still
    // keeps the screen alive.
    host.show(ui::NavigationController::create(ui::ViewController::create()));
    driver().advance(5);
    EXPECT_TRUE(gone.expired());
}

TEST_F(HomeBannersTest, ABannerPageWithABadAddressStaysEmpty)
{
    auto page = bannerWeb::create();
    page->setUrl("not an address at all");
    page->setName("活动");
    show(page);
    driver().advance(1);
    EXPECT_EQ(page->title(), "活动");
    EXPECT_TRUE(page->webView().pageText().empty());
    EXPECT_TRUE(noAlert());
}

TEST_F(HomeBannersTest, TheCarouselTurnsAgainOnceScrolledBackIntoView)
{
    // Ten projects make the table tall enough that a 1200-point drag scrolls the header fully out
    // of view.
    serveProjects(projectIds(10));
    home = showHome(bannerReply(3));
    auto* carousel = dynamic_cast<scrollViewTool*>(header());
    ASSERT_NE(carousel, nullptr);
    ASSERT_TRUE(driver().drag(table(), {0, -1200}));
    driver().advance(5);
    ASSERT_TRUE(driver().drag(table(), {0, 2000}));
    // The index is sampled half a second after the header returns. A different index two seconds
    // later shows the turning has resumed.
    driver().advance(0.5);
    int32_t before = carousel->currentImageindex();
    driver().advance(2);
    EXPECT_NE(carousel->currentImageindex(), before);
    EXPECT_TRUE(carousel->isTurning());
}

// The page dots sit clear of the demo banners' subtitles, and the current dot
// shows on the blue banner too: where the dots are drawn, every demo banner
// shows a plain band on which both dot colours stand out.
TEST_F(HomeBannersTest, PageDotsStandOutOnEveryDemoBanner)
{
    // Each picture is served to the fetcher under its banner URL and also decoded here, so the
    // test can read the same pixels the carousel shows.
    const char* files[] = {"b1.png", "b2.png", "b3.png"};
    std::vector<gfx::ImagePtr> pictures;
    for (int index = 0; index < 3; ++index) {
        std::ifstream file(std::string(LANJING_SOURCE_DIR "/StandIn/data/files/banners/") + files[index],
                           std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        host.fetcher().onBody("http://pictures/b" + std::to_string(index) + ".png", bytes.str());
        pictures.push_back(gfx::Image::decode(bytes.str()));
        ASSERT_NE(pictures.back(), nullptr) << files[index];
    }
    home = showHome(bannerReply(3, 750, 320));
    auto* dots = driver().viewNamed<ui::PageControl>("bannerPageControl");
    ASSERT_NE(dots, nullptr);
    ASSERT_NE(dots->superview(), nullptr);
    EXPECT_EQ(dots->pageIndicatorTintColor(), gfx::Color::rgb(193, 219, 249));
    EXPECT_EQ(dots->currentPageIndicatorTintColor(), gfx::Color::rgb(0, 150, 255));

    // The dots' row with a few points around it, in the carousel's points.
    const gfx::Rect row{dots->frame().minX() - 4, dots->frame().midY() - 6, dots->frame().width() + 8, 12};
    const double carouselWidth = dots->superview()->bounds().width();
    for (size_t index = 0; index < pictures.size(); ++index) {
        SCOPED_TRACE(files[index]);
        const gfx::Image& picture = *pictures[index];
        // Maps carousel points to picture pixels. A 750-pixel picture on a 375-point carousel
        // gives 2, so the 12-point row covers 24 pixel rows.
        const double scale = picture.pixelWidth() / carouselWidth;
        int unreadable = 0;
        for (int y = static_cast<int>(row.minY() * scale); y < static_cast<int>(row.maxY() * scale); ++y) {
            for (int x = static_cast<int>(row.minX() * scale); x < static_cast<int>(row.maxX() * scale); ++x) {
                // Pixels are row-major ARGB words: red sits in bits 16–23, green in 8–15 and blue
                // in 0–7.
                const uint32_t argb = picture.pixels()[static_cast<size_t>(y * picture.pixelWidth() + x)];
                const gfx::Color under = gfx::Color::rgb((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff);
                // A pixel counts against the picture when either dot colour falls below a 3:1
                // contrast ratio with it.
                if (contrastRatio(under, dots->pageIndicatorTintColor()) < 3 ||
                    contrastRatio(under, dots->currentPageIndicatorTintColor()) < 3)
                    ++unreadable;
            }
        }
        EXPECT_EQ(unreadable, 0) << "pixels under the dots on which a dot would not show";
    }
}
