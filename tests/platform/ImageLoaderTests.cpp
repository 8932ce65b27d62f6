/*
 * Checks how image views and the shared loader handle fetched pictures. A reused view keeps only
 * its latest request, a picture set by hand wins over a late reply, and a released view gets no
 * callback. One fetch feeds every waiter and then the memory and disk caches. Failures complete
 * with nullptr, keep the placeholder, store nothing and are not fetched again at once. Cases
 * inside a test reset the memory cache, and often the cache folder, so each starts cold.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Paths.h"
#include "Net/ImageLoader.h"
#include "UI/ImageView.h"
#include "platform/ImageLoaderTest.h"


TEST_F(ImageLoaderTest, LateReplyForAReusedViewIsDropped)
{
    struct Case { const char* name; bool oldReplyFirst; };
    const Case cases[] = {{"old reply arrives first", true}, {"old reply arrives last", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::ImageLoader::shared().clearMemory();
        // Deleting the disk cache keeps the previous case's stored picture from answering without
        // a fetch, which would make holding replies pointless.
        std::filesystem::remove_all(net::ImageLoader::cacheFolder());
        // Replies are held until released, so the test decides in which order the two answers
        // reach the view.
        fetcher->setHoldsReplies(true);
        auto view = ui::ImageView::create({0, 0, 60, 60});
        std::vector<std::string> completed;
        view->setImageWithURL("http://img.test/a.png", nullptr, [&](gfx::ImagePtr) { completed.push_back("a"); });
        view->setImageWithURL("http://img.test/b.png", nullptr, [&](gfx::ImagePtr) { completed.push_back("b"); });
        // Lets both requests reach the fetcher before any reply is released.
        clock->drain();
        fetcher->releaseHeld(c.oldReplyFirst ? "http://img.test/a.png" : "http://img.test/b.png");
        clock->drain();
        fetcher->releaseAllHeld();
        clock->drain();
        EXPECT_EQ(colourOf(view->image()), kBlue);
        // The superseded request's completion is never called, not even with nullptr, whichever
        // reply came first.
        EXPECT_EQ(completed, std::vector<std::string>{"b"});
    }
}

// A reused cell sets its new row's own picture (or none) while the old row's
// address is still loading: the late picture must not replace it.
TEST_F(ImageLoaderTest, APictureSetWhileAnAddressLoadsIsNotReplacedByTheLateReply)
{
    const gfx::ImagePtr local = gfx::Image::solid({2, 2}, 0xff00ff00);
    struct Case { const char* name; gfx::ImagePtr picture; gfx::ImagePtr placeholder; };
    const Case cases[] = {
        {"another picture", local, nullptr},
        {"no picture, as shown already", nullptr, nullptr},
        {"no picture over the placeholder", nullptr, local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::ImageLoader::shared().clearMemory();
        std::filesystem::remove_all(net::ImageLoader::cacheFolder());
        fetcher->setHoldsReplies(true);
        auto view = ui::ImageView::create({0, 0, 60, 60});
        bool completed = false;
        view->setImageWithURL("http://img.test/a.png", c.placeholder, [&completed](gfx::ImagePtr) { completed = true; });
        clock->drain();
        // Setting the picture by hand, even to nullptr, must end the pending load for this view.
        view->setImage(c.picture);
        fetcher->releaseAllHeld();
        clock->drain();
        // In the third case the placeholder was showing, yet the nullptr set afterwards stays.
        EXPECT_EQ(view->image(), c.picture);
        EXPECT_FALSE(completed);
    }
}

TEST_F(ImageLoaderTest, AViewGoneBeforeTheReplyIsLeftAlone)
{
    fetcher->setHoldsReplies(true);
    bool called = false;
    auto view = ui::ImageView::create({0, 0, 60, 60});
    view->setImageWithURL("http://img.test/a.png", nullptr, [&](gfx::ImagePtr) { called = true; });
    clock->drain();
    // Drops the test's reference to the view while its request is still held by the fetcher.
    view.reset();
    fetcher->releaseAllHeld();
    clock->drain();
    EXPECT_FALSE(called);
}

TEST_F(ImageLoaderTest, OneFetchServesMemoryAndThenDiskUnderAHashedName)
{
    net::ImageLoader& loader = net::ImageLoader::shared();
    gfx::ImagePtr first;
    gfx::ImagePtr second;
    auto a = loader.load("http://img.test/a.png", [&](gfx::ImagePtr image) { first = image; });
    auto b = loader.load("http://img.test/a.png", [&](gfx::ImagePtr image) { second = image; });
    // An address not yet cached never completes inside load(); both callers wait for the same
    // reply.
    EXPECT_EQ(first, nullptr);
    clock->drain();
    EXPECT_EQ(colourOf(first), kRed);
    EXPECT_EQ(first, second);
    // Two loads of one address made before its reply share a single request.
    EXPECT_EQ(fetcher->requests().size(), 1u);

    // Cached: completes at once, without asking again.
    gfx::ImagePtr fromMemory;
    auto c = loader.load("http://img.test/a.png", [&](gfx::ImagePtr image) { fromMemory = image; });
    // Same pointer: the memory cache hands back the decoded picture itself.
    EXPECT_EQ(fromMemory, first);
    loader.clearMemory();
    gfx::ImagePtr fromDisk;
    auto d = loader.load("http://img.test/a.png", [&](gfx::ImagePtr image) { fromDisk = image; });
    EXPECT_EQ(fromDisk, nullptr) << "read from disk on the background queue, not inside load()";
    clock->drain();
    EXPECT_EQ(colourOf(fromDisk), kRed);
    // Still one request: after the memory cache was cleared, the disk copy answered.
    EXPECT_EQ(fetcher->requests().size(), 1u);

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(fnd::Paths::caches() + "/images"))
        files.push_back(entry.path().filename().string());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], net::ImageLoader::cacheFileName("http://img.test/a.png"));
    // The stored file is named by cacheFileName and is 64 characters long, so the address itself
    // never appears as the file name.
    EXPECT_EQ(files[0].size(), 64u);
}

TEST_F(ImageLoaderTest, FailuresGiveNothingKeepThePlaceholderAndCacheNothing)
{
    fetcher->onBody("http://img.test/page.html", "<html>not a picture</html>");
    // This 404 carries a valid PNG body yet must still give nothing: the status is checked, not
    // only the body.
    fetcher->on("http://img.test/gone.png", net::HttpResult::fromStatus(404, pngOf(kRed)));
    gfx::ImagePtr placeholder = gfx::Image::solid({2, 2}, kBlue);
    struct Case { const char* name; std::string url; };
    const Case cases[] = {
        {"not scripted (no server)", "http://img.test/missing.png"},
        {"not a picture", "http://img.test/page.html"},
        {"HTTP 404", "http://img.test/gone.png"},
        {"not an address", "图片.png"},
        {"a file", "file:///etc/hostname"},
        {"relative", "/images/a.png"},
        {"without a scheme", "//img.test/a.png"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = ui::ImageView::create({0, 0, 60, 60});
        bool called = false;
        // Starts as the placeholder, so the completion has to actively hand over nullptr for the
        // check below to pass.
        gfx::ImagePtr result = placeholder;
        view->setImageWithURL(c.url, placeholder, [&](gfx::ImagePtr image) {
            called = true;
            result = image;
        });
        clock->drain();
        // Every failure still calls the completion, including addresses that are never fetched at
        // all.
        EXPECT_TRUE(called);
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(view->image(), placeholder);
    }
    // No failure may leave anything in the disk cache: the folder is either absent or empty.
    EXPECT_FALSE(std::filesystem::exists(net::ImageLoader::cacheFolder())
                 && !std::filesystem::is_empty(net::ImageLoader::cacheFolder()));
}

// An address that gave no picture is not fetched again each time a row
// showing it comes back into view: one that was answered (a refusal, a body
// over the cap, no picture) not until the memory is cleared, one that got
// no answer not for kRetryAfterSeconds.
TEST_F(ImageLoaderTest, AFailedAddressIsNotFetchedAgainAtEveryShowing)
{
    struct Case {
        const char* name;
        net::HttpResult result;
        bool failsForGood;
    };
    const Case cases[] = {
        {"a body over the cap", net::HttpResult::fromStatus(200, std::string(net::ImageLoader::kMaximumBodyBytes + 1, 'x')),
         true},
        {"HTTP 404", net::HttpResult::fromStatus(404, ""), true},
        {"no picture", net::HttpResult::fromStatus(200, "<html></html>"), true},
        {"no connection", net::HttpResult::noReply("Connection refused"), false},
        {"HTTP 503", net::HttpResult::fromStatus(503, ""), false},
    };
    const std::string url = "http://img.test/failing.png";
    gfx::ImagePtr placeholder = gfx::Image::solid({2, 2}, kBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one address, so the memory cache is cleared to forget the previous
        // case's failure.
        net::ImageLoader::shared().clearMemory();
        fetcher->on(url, c.result);
        // Requests accumulate across cases, so counts are taken relative to this baseline.
        const size_t asked = fetcher->requests().size();
        auto show = [&] {
            auto view = ui::ImageView::create({0, 0, 60, 60});
            gfx::ImagePtr result = placeholder;
            view->setImageWithURL(url, placeholder, [&result](gfx::ImagePtr image) { result = image; });
            clock->drain();
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(view->image(), placeholder);
        };
        show();
        show();
        // Two showings, one request: the second showing is answered from the remembered failure.
        EXPECT_EQ(fetcher->requests().size(), asked + 1);
        // One second past the retry delay; answered failures stay remembered, unanswered ones may
        // be fetched again.
        clock->advance(net::ImageLoader::kRetryAfterSeconds + 1);
        show();
        // Trace: failsForGood gives asked + 1 after three showings; the unanswered cases (no
        // connection, 503) give asked + 2.
        EXPECT_EQ(fetcher->requests().size(), asked + (c.failsForGood ? 1 : 2));
    }
}
