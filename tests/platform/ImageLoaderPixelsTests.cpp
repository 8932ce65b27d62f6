#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Files.h"
#include "Foundation/RunLoop.h"
#include "UI/ImageView.h"
#include "UI/Screen.h"
#include "platform/ImageLoaderTest.h"

namespace {

constexpr const char* kWide = "http://img.test/wide.png";
// A picture four times as wide as it is high, larger than the screen.
const gfx::Size kWideSize{4000, 1000};

// The device pixels a view of `points` shows.
gfx::Size pixelsOf(gfx::Size points)
{
    const double scale = ui::Screen::main().scale();
    return {points.width * scale, points.height * scale};
}

// The picture covers `box` and is no larger than it must be to do so.
::testing::AssertionResult coversExactly(const gfx::Image& image, gfx::Size box)
{
    const double width = image.pixelWidth();
    const double height = image.pixelHeight();
    if (width >= box.width && height >= box.height && (width == box.width || height == box.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << width << "x" << height << " pixels for a box of " << box.width << "x"
                                         << box.height;
}

// The picture lies within `box`, touching two of its sides.
::testing::AssertionResult fitsExactly(const gfx::Image& image, gfx::Size box)
{
    const double width = image.pixelWidth();
    const double height = image.pixelHeight();
    if (width <= box.width && height <= box.height && (width == box.width || height == box.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << width << "x" << height << " pixels in a box of " << box.width << "x"
                                         << box.height;
}

class ImageLoaderPixelsTest : public ImageLoaderTest {
protected:
    void SetUp() override
    {
        ImageLoaderTest::SetUp();
        fetcher->onBody(kWide, pngOf(kRed, kWideSize));
    }
};

} // namespace

// Each view gets the picture with the pixels it shows and no more, its size
// in points unchanged: filled views a picture that covers them, fitted
// views one within them, and a view drawing the picture at its own size, or
// one not laid out yet, no more than the screen.
TEST_F(ImageLoaderPixelsTest, ViewsGetPicturesReducedToThePixelsTheyShow)
{
    const gfx::Size screen = pixelsOf(ui::Screen::main().bounds().size);
    struct Case {
        const char* name;
        gfx::Rect frame;
        gfx::ContentMode mode;
        std::function<::testing::AssertionResult(const gfx::Image&)> check;
    };
    const Case cases[] = {
        {"filled", {0, 0, 100, 100}, gfx::ContentMode::ScaleAspectFill,
         [](const gfx::Image& image) { return coversExactly(image, pixelsOf({100, 100})); }},
        {"stretched", {0, 0, 60, 90}, gfx::ContentMode::ScaleToFill,
         [](const gfx::Image& image) { return coversExactly(image, pixelsOf({60, 90})); }},
        {"fitted", {0, 0, 100, 100}, gfx::ContentMode::ScaleAspectFit,
         [](const gfx::Image& image) { return fitsExactly(image, pixelsOf({100, 100})); }},
        {"at its own size", {0, 0, 100, 100}, gfx::ContentMode::Center,
         [screen](const gfx::Image& image) { return fitsExactly(image, screen); }},
        {"not laid out yet", {}, gfx::ContentMode::ScaleAspectFill,
         [screen](const gfx::Image& image) { return fitsExactly(image, screen); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = ui::ImageView::create(c.frame);
        view->setContentMode(c.mode);
        view->setImageWithURL(kWide);
        clock->drain();
        ASSERT_TRUE(view->image());
        EXPECT_TRUE(c.check(*view->image()));
        // Within what one pixel of the reduced picture covers.
        const double pixel = kWideSize.width / view->image()->pixelWidth();
        EXPECT_NEAR(view->image()->size().width, kWideSize.width, pixel);
        EXPECT_NEAR(view->image()->size().height, kWideSize.height, pixel);
    }
    EXPECT_EQ(fetcher->requests().size(), 1u) << "one fetch serves every size";
}

// A view laid out after its load began, or grown past its picture, gets the
// picture again at the size it now shows; the caller hears of the load once.
TEST_F(ImageLoaderPixelsTest, AViewThatGrowsPastItsPictureGetsItAgainAtItsNewSize)
{
    auto view = ui::ImageView::create();
    view->setContentMode(gfx::ContentMode::ScaleAspectFill);
    int completions = 0;
    view->setImageWithURL(kWide, nullptr, [&completions](gfx::ImagePtr) { ++completions; });
    clock->drain();
    ASSERT_TRUE(view->image());
    const gfx::Size tall = {100, 300};
    EXPECT_FALSE(coversExactly(*view->image(), pixelsOf(tall)));

    view->setFrame({{0, 0}, tall});
    view->layoutIfNeeded();
    clock->drain();
    ASSERT_TRUE(view->image());
    EXPECT_TRUE(coversExactly(*view->image(), pixelsOf(tall)));

    view->setFrame({0, 0, 50, 150});
    view->layoutIfNeeded();
    clock->drain();
    EXPECT_TRUE(coversExactly(*view->image(), pixelsOf(tall))) << "a smaller box keeps the picture it has";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(fetcher->requests().size(), 1u);
}

// The fetched bytes are decoded on the background queue: the main queue
// runs what was queued after the reply came in before the picture lands.
TEST_F(ImageLoaderPixelsTest, APictureIsDecodedOffTheMainQueue)
{
    fnd::DispatchQueue::setRunsInline(false);
    fetcher->setHoldsReplies(true);
    std::vector<std::string> events;
    auto view = ui::ImageView::create({0, 0, 100, 100});
    view->setImageWithURL(kWide, nullptr, [&events](gfx::ImagePtr image) { events.push_back(image ? "picture" : "none"); });
    fnd::RunLoop::main().runUntil([this] { return fetcher->heldCount() == 1; }, 10);
    fetcher->releaseAllHeld();
    fnd::RunLoop::main().async([&events] { events.push_back("queued after the reply"); });
    fnd::RunLoop::main().runUntil([&events] { return events.size() == 2; }, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"queued after the reply", "picture"}));
}

// A picture file of the client's own (a chat picture being sent) is read
// and decoded off the main queue and reduced like a fetched one; a missing
// file keeps the placeholder. Nothing is fetched.
TEST_F(ImageLoaderPixelsTest, AnOwnFileIsReadOffTheMainQueueAndReduced)
{
    const std::string path = folder.path() + "/picture.jpg";
    ASSERT_TRUE(fnd::writeFileAtomically(path, gfx::Image::solid(kWideSize, kRed)->encodeJPEG(0.9)).ok);
    gfx::ImagePtr placeholder = gfx::Image::solid({2, 2}, kBlue);
    struct Case {
        const char* name;
        std::string path;
        bool shows;
    };
    const Case cases[] = {{"kept file", path, true}, {"missing file", folder.path() + "/gone.jpg", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = ui::ImageView::create({0, 0, 100, 100});
        view->setContentMode(gfx::ContentMode::ScaleAspectFill);
        bool called = false;
        view->setImageWithFile(c.path, placeholder, [&called](gfx::ImagePtr) { called = true; });
        EXPECT_EQ(view->image(), placeholder);
        clock->drain();
        EXPECT_TRUE(called);
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->image() != placeholder, c.shows);
        if (c.shows) {
            EXPECT_TRUE(coversExactly(*view->image(), pixelsOf({100, 100})));
        }
    }
    EXPECT_TRUE(fetcher->requests().empty());
}
