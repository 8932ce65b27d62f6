/*
 * Tests the first-launch guide: three picture pages in a scroll view, a row of dots, and a button
 * text that only the last page shows. Each test makes a GuideWorld, whose constructor launches a
 * fresh LaunchHost, then moves the pages through the driver and reads views back by name. The last
 * two tests also read the picture array held by the app delegate's lnav. They check that the first
 * page and its neighbour are drawn up front, and that later pages are drawn as the person nears or
 * reaches them.
 */
#include <gtest/gtest.h>

#include "Core/AppDelegate.h"
#include "Core/LoadNavigation.h"
#include "Graphics/Image.h"
#include "UI/ImageView.h"
#include "UI/PageControl.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "support/Found.h"
#include "support/LaunchHost.h"

namespace {

// The guide of a first launch, with its scroll view and dots.
struct GuideWorld {
    GuideWorld() { world.launch(); }

    host::Driver& driver() { return world.driver(); }
    ui::ScrollView& pages()
    {
        return found(driver().viewNamed<ui::ScrollView>("scrollView"), "the scroll view named \"scrollView\"");
    }
    // Dereferences the lookup without a check, so it may only be called while the guide's page
    // control exists.
    long currentDot() { return driver().viewNamed<ui::PageControl>("pageControl")->currentPage(); }

    LaunchHost world;
};

} // namespace

TEST(Guide, PicturesComeInOrderAndOnlyTheLastShowsTheButton)
{
    GuideWorld guide;
    const double width = ui::Screen::main().bounds().size.width;
    const char* pictures[] = {"1", "2", "3xx"};
    for (long page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // Page offsets are whole screen widths: page 2 scrolls to x = 2 × width.
        ASSERT_TRUE(guide.driver().scrollTo(guide.pages(), {width * static_cast<double>(page), 0}));
        auto* picture = guide.driver().viewNamed<ui::ImageView>("guidePage" + std::to_string(page));
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(guide.driver().isVisible(*picture));
        EXPECT_EQ(picture->image(), gfx::imageNamed(pictures[page]));
        EXPECT_EQ(guide.currentDot(), page);
        // Comparing presence with page == 2 checks both ways: the button text is absent on pages 0
        // and 1 and present on page 2.
        EXPECT_EQ(guide.driver().viewWithText("立即体验") != nullptr, page == 2);
    }
}

TEST(Guide, SwipingBackToTheFirstPageResetsTheDots)
{
    GuideWorld guide;
    const double width = ui::Screen::main().bounds().size.width;
    ASSERT_TRUE(guide.driver().scrollTo(guide.pages(), {width * 2, 0}));
    ASSERT_EQ(guide.currentDot(), 2);
    ASSERT_TRUE(guide.driver().scrollTo(guide.pages(), {0, 0}));
    EXPECT_EQ(guide.currentDot(), 0);
    EXPECT_EQ(guide.driver().viewWithText("立即体验"), nullptr);
}

// Drawing a picture takes longer than a frame: only the first is drawn as the
// guide shows, and each page brings its neighbours in the background.
TEST(Guide, PicturesAreDrawnAsThePersonNearsThem)
{
    GuideWorld guide;
    guide.driver().drain();
    // The array is held by reference, so the check after the second drain reads it as it stands
    // then.
    const std::vector<gfx::ImagePtr>& pictures = AppDelegate::current()->lnav->imagesarray();
    EXPECT_EQ(pictures[0], gfx::imageNamed("1"));
    EXPECT_EQ(pictures[1], gfx::imageNamed("2"));
    // After launch only page 0 and its neighbour have pictures; the third slot stays null until
    // page 1 is reached.
    EXPECT_EQ(pictures[2], nullptr);

    ASSERT_TRUE(guide.driver().scrollTo(guide.pages(), {ui::Screen::main().bounds().size.width, 0}));
    guide.driver().drain();
    EXPECT_EQ(pictures[2], gfx::imageNamed("3xx"));
}

// A page reached before its picture came back gets it drawn at once.
TEST(Guide, APageSwipedToEarlyShowsItsPictureAtOnce)
{
    GuideWorld guide;
    // There is no drain here, so the third picture is still missing when the scroll lands and the
    // page must draw it itself.
    ASSERT_EQ(AppDelegate::current()->lnav->imagesarray()[2], nullptr);
    ASSERT_TRUE(guide.driver().scrollTo(guide.pages(), {ui::Screen::main().bounds().size.width * 2, 0}));
    auto* last = guide.driver().viewNamed<ui::ImageView>("guidePage2");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->image(), gfx::imageNamed("3xx"));
}
