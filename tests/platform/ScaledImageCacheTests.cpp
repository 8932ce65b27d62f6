/*
 * Checks gfx::ScaledImageCache::imageFor. When the asked size times the scale rounds to the
 * picture's own pixels, it hands back the source picture itself. Otherwise it builds a scaled
 * bitmap once and returns that same pointer for repeat requests. A change of size, scale or
 * picture object yields a new bitmap, while sizes that give no usable bitmap, a zero scale or a
 * null picture yield null.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "Graphics/ScaledImageCache.h"

namespace {

// Each call makes a distinct picture object of the same content; at scale 2 its 10 by 10 points
// already match what imageFor asks for at 10 by 10.
gfx::ImagePtr redSquare() { return gfx::Image::solid({10, 10}, 0xffff0000, 2); }

} // namespace

// A scaled picture is made once for a size and scale and then reused; a
// picture already as large as its pixels on screen is used as it is.
TEST(ScaledImageCache, ScalesOncePerPictureSizeAndScale)
{
    gfx::ScaledImageCache cache;
    gfx::ImagePtr picture = redSquare();

    EXPECT_EQ(cache.imageFor(picture, {10, 10}, 2), picture);
    // 10.1 and 9.9 at scale 2 are 20.2 and 19.8 pixels, both rounding to the picture's 20.
    EXPECT_EQ(cache.imageFor(picture, {10.1, 9.9}, 2), picture); // within half a pixel

    gfx::ImagePtr scaled = cache.imageFor(picture, {30.3, 15}, 2);
    ASSERT_TRUE(scaled);
    // 30.3 times 2 is 60.6, rounded to 61; 15 times 2 gives 30.
    EXPECT_EQ(scaled->pixelWidth(), 61);
    EXPECT_EQ(scaled->pixelHeight(), 30);
    EXPECT_EQ(scaled->scale(), 2);
    for (uint32_t pixel : scaled->pixels())
        EXPECT_EQ(pixel, 0xffff0000u);
    EXPECT_EQ(cache.imageFor(picture, {30.3, 15}, 2), scaled);

    struct Case { const char* name; gfx::ImagePtr image; gfx::Size size; double scale; };
    const Case changes[] = {
        {"another size", picture, {40, 15}, 2},
        {"another scale", picture, {30.3, 15}, 3},
        {"another picture", redSquare(), {30.3, 15}, 2},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.name);
        gfx::ImagePtr again = cache.imageFor(c.image, c.size, c.scale);
        ASSERT_TRUE(again);
        EXPECT_NE(again, scaled);
        // For example 40 at scale 2 gives 80, and 30.3 at scale 3 gives 90.9, rounded to 91.
        EXPECT_EQ(again->pixelWidth(), std::lround(c.size.width * c.scale));
        // Each case is compared with the bitmap made just before it, so every step must differ
        // from its neighbour.
        scaled = again;
    }
}

TEST(ScaledImageCache, NoBitmapForUnusableSizes)
{
    gfx::ScaledImageCache cache;
    struct Case { const char* name; gfx::Size size; double scale; };
    const Case cases[] = {
        {"empty", {0, 10}, 2},
        {"under half a pixel", {0.2, 10}, 2},
        {"negative", {-5, 10}, 2},
        {"not a number", {std::nan(""), 10}, 2},
        {"huge", {1e9, 1e9}, 2},
        {"no scale", {10, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In "under half a pixel", 0.2 at scale 2 is 0.4 pixels, which rounds to zero.
        EXPECT_EQ(cache.imageFor(redSquare(), c.size, c.scale), nullptr);
    }
    EXPECT_EQ(cache.imageFor(nullptr, {10, 10}, 2), nullptr);
}
