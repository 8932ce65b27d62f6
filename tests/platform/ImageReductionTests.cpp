#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "Graphics/Image.h"
#include "Graphics/PixelLimits.h"

namespace {

using gfx::Image;
using gfx::ImagePtr;
using gfx::PixelBox;
using gfx::PixelSize;

constexpr uint32_t kOpaqueRed = 0xffff0000;

// An opaque red bitmap of that many pixels, as PNG or JPEG bytes.
std::string redPicture(int width, int height, bool jpeg = false)
{
    ImagePtr image = Image::fromPixels(width, height, 1,
                                       std::vector<uint32_t>(static_cast<size_t>(width) * height, kOpaqueRed));
    return jpeg ? image->encodeJPEG(0.9) : image->encodePNG();
}

} // namespace

// A picture is reduced to what its box needs: covering a box it fills,
// within a box it fits; never enlarged; its shape kept; at least a pixel.
TEST(ImageReduction, PicturesShrinkToTheirBoxAndNeverGrow)
{
    struct Case {
        const char* name;
        PixelSize picture;
        PixelBox box;
        std::optional<PixelSize> reduced;
    };
    const Case cases[] = {
        {"a wide picture filling a tall box", {16384, 2441}, {240, 320, true}, PixelSize{2148, 320}},
        {"a wide picture fitting a tall box", {16384, 2441}, {240, 320, false}, PixelSize{240, 36}},
        {"a wide picture filling the screen", {16384, 2441}, {750, 1334, true}, PixelSize{8954, 1334}},
        {"exactly the box", {240, 320}, {240, 320, true}, std::nullopt},
        {"smaller than the box", {100, 50}, {240, 320, true}, std::nullopt},
        {"larger one way, filling", {480, 100}, {240, 320, true}, std::nullopt},
        {"a thread of a picture", {16384, 1}, {100, 100, false}, PixelSize{100, 1}},
        {"no box", {16384, 2441}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<PixelSize> reduced = gfx::reducedPixelSize(c.picture, c.box);
        ASSERT_EQ(reduced.has_value(), c.reduced.has_value());
        if (reduced) {
            EXPECT_EQ(reduced->width, c.reduced->width);
            EXPECT_EQ(reduced->height, c.reduced->height);
        }
    }
}

// Decoding for a box gives the reduced pixels, straight from the decoder,
// and keeps the picture's size in points, so layouts that read it agree
// with the whole picture; the colours survive the filtering to the edges.
TEST(ImageReduction, DecodingForABoxKeepsThePointSize)
{
    struct Case {
        const char* name;
        std::string bytes;
        double scale;
        PixelBox box;
        PixelSize pixels;
        gfx::Size points;
    };
    const char* const svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="100">)"
                            R"(<rect width="400" height="100" fill="#ff0000"/></svg>)";
    const Case cases[] = {
        {"PNG", redPicture(4000, 600), 1, {200, 200, true}, {1334, 200}, {4000, 600}},
        {"JPEG", redPicture(4000, 600, true), 1, {200, 200, false}, {200, 30}, {4000, 600}},
        {"PNG at scale 2", redPicture(800, 400), 2, {100, 100, false}, {100, 50}, {400, 200}},
        {"SVG", svg, 2, {100, 100, false}, {100, 25}, {400, 100}},
        {"no reduction needed", redPicture(40, 30), 1, {200, 200, true}, {40, 30}, {40, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = Image::decode(c.bytes, c.scale, c.box);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelWidth(), c.pixels.width);
        EXPECT_EQ(image->pixelHeight(), c.pixels.height);
        EXPECT_NEAR(image->size().width, c.points.width, 0.5);
        EXPECT_NEAR(image->size().height, c.points.height, c.points.height / c.pixels.height);
        const uint32_t corner = image->pixels().front();
        EXPECT_EQ(corner >> 24, 0xffu) << "the edges faded";
        EXPECT_GE((corner >> 16) & 0xff, 0xf0u);
    }
}
