/*
 * Exercises gfx::Image directly. Decoding must give nullptr for malformed, oversized or
 * unsupported bytes. PNG must round-trip premultiplied pixels exactly at any scale, and JPEG must
 * stay close, with less error at higher quality. SVG renders at its point size times the scale,
 * scaling redraws at scale 1, inconsistent pixel buffers are refused, and a file's scale comes
 * from an @2x suffix in its name. The helpers build every picture in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "Graphics/Image.h"

namespace {

using gfx::Image;
using gfx::ImagePtr;

// Premultiplied ARGB from straight components.
uint32_t premultiplied(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    // Rounds to nearest rather than truncating: a = 128 and channel 100 give (12800 + 127) / 255 =
    // 50, where 100 * 128 / 255 is 50.2.
    auto scale = [a](uint32_t channel) { return (channel * a + 127) / 255; };
    return a << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

// A picture with every kind of pixel: opaque colours, partly and fully transparent.
ImagePtr mixedImage()
{
    std::vector<uint32_t> pixels;
    // Rows 0 to 3 are opaque; from row 4 on, alpha is y * 16, so 64 up to 240. Every straight
    // channel stays within 0..255 before premultiplying.
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            pixels.push_back(premultiplied(y < 4 ? 255 : y * 16, x * 16, 255 - x * 8, (x * y) % 256));
    return Image::fromPixels(16, 16, 1, std::move(pixels));
}

// A smooth opaque gradient, the kind of picture JPEG is made for.
ImagePtr gradientImage()
{
    std::vector<uint32_t> pixels;
    // Channels rise by 4 per step, up to 252 at x or y = 63, with no hard edges.
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            pixels.push_back(premultiplied(255, x * 4, y * 4, 128));
    return Image::fromPixels(64, 64, 1, std::move(pixels));
}

std::string pngHeader(uint32_t width, uint32_t height)
{
    auto bigEndian = [](uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    // Builds the PNG signature and a header chunk carrying the given width and height in
    // big-endian order, with no image data after it, so a decoder reads a size and then runs out
    // of bytes.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) + bigEndian(height)
        + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0);
}

TEST(ImageDecode, HostileInputGivesNullptr)
{
    const std::string png = mixedImage()->encodePNG();
    // Needed so that size() - 20 stays above 60 and the loop bound below cannot wrap around.
    ASSERT_GT(png.size(), 100u);
    std::string corrupted = png;
    // Flips every seventh byte past the first 60, which hold the signature and header chunk, and
    // leaves the last 20, so decoding gets past the header and has to reject the data itself.
    for (size_t index = 60; index < corrupted.size() - 20; index += 7)
        corrupted[index] = static_cast<char>(~corrupted[index]);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "this is not a picture at all"},
        {"png signature only", png.substr(0, 8)},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"corrupted png data", corrupted},
        {"png header claiming a huge size", pngHeader(100000, 100000)},
        {"png header claiming zero size", pngHeader(0, 16)},
        {"jpeg signature only", "\xff\xd8\xff"},
        {"truncated jpeg", gradientImage()->encodeJPEG(0.8).substr(0, 200)},
        {"zero-size svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"/>)"},
        {"zero-height svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="0"/>)"},
        {"svg without any size", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)"},
        {"huge svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000000" height="1000000"/>)"},
        {"broken svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect)"},
        {"html", "<html><body>404 Not Found</body></html>"},
        {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Image::decode(c.bytes), nullptr);
    }
}

TEST(ImageDecode, PNGRoundTripIsExact)
{
    ImagePtr original = mixedImage();
    ASSERT_TRUE(original);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        ImagePtr decoded = Image::decode(original->encodePNG(), scale);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixelWidth(), 16);
        EXPECT_EQ(decoded->pixelHeight(), 16);
        // Scale turns pixels into points: 16 pixels at scale 2 are 8 points.
        EXPECT_EQ(decoded->scale(), scale);
        EXPECT_EQ(decoded->size(), (gfx::Size{16 / scale, 16 / scale}));
        // Premultiplied values, partly transparent ones included, come back bit for bit.
        EXPECT_EQ(decoded->pixels(), original->pixels());
    }
}

TEST(ImageDecode, JPEGRoundTripIsCloseAndQualityMatters)
{
    ImagePtr original = gradientImage();
    std::string best = original->encodeJPEG(1.0);
    std::string worst = original->encodeJPEG(0.0);
    ASSERT_FALSE(best.empty());
    ASSERT_FALSE(worst.empty());
    EXPECT_LT(worst.size(), best.size());

    auto meanError = [&](const std::string& jpeg) {
        ImagePtr decoded = Image::decode(jpeg);
        EXPECT_TRUE(decoded);
        // A failed or wrongly sized decode returns a huge error, so the comparisons below fail
        // instead of reading out of range.
        if (!decoded || decoded->pixels().size() != original->pixels().size())
            return 1e9;
        double total = 0;
        for (size_t index = 0; index < original->pixels().size(); ++index) {
            uint32_t a = original->pixels()[index];
            uint32_t b = decoded->pixels()[index];
            EXPECT_EQ(b >> 24, 0xffu);
            // Shifts 0, 8 and 16 take blue, green and red; alpha is checked separately as fully
            // opaque.
            for (int shift : {0, 8, 16})
                total += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
        }
        // Mean absolute difference per colour channel, on the 0..255 scale.
        return total / (original->pixels().size() * 3.0);
    };
    EXPECT_LT(meanError(best), 2.0);
    EXPECT_LT(meanError(original->encodeJPEG(0.3)), 6.0);
    EXPECT_LT(meanError(best), meanError(worst));
}

TEST(ImageDecode, SVGRendersAtItsSizeInPointsTimesTheScale)
{
    struct Case {
        const char* name;
        std::string svg;
        gfx::Size size;
    };
    const Case cases[] = {
        {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20"><rect width="10" height="20" fill="#e94f3f"/></svg>)", {10, 20}},
        {"viewBox only", R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 6"><rect width="12" height="6" fill="#e94f3f"/></svg>)", {12, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = Image::decode(c.svg, 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.size);
        // At scale 2 the pixel width is twice the point width: 10 points give 20 pixels, and the
        // viewBox case gives 24.
        EXPECT_EQ(image->pixelWidth(), static_cast<int>(c.size.width * 2));
        // The rect's fill is opaque, so premultiplying leaves it as it is; the pixel halfway
        // through the buffer lies inside the filled area.
        EXPECT_EQ(image->pixels()[image->pixels().size() / 2], premultiplied(255, 233, 79, 63));
    }
}

TEST(ImageScale, ScaledToRedrawsAtScaleOne)
{
    ImagePtr red = Image::solid({2, 2}, 0xffff0000, 2);
    ASSERT_TRUE(red);
    // 2 by 2 points at scale 2 are redrawn to 10 by 5 points at scale 1, so 10 by 5 pixels.
    ImagePtr scaled = red->scaledTo({10, 5});
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->scale(), 1);
    EXPECT_EQ(scaled->pixelWidth(), 10);
    EXPECT_EQ(scaled->pixelHeight(), 5);
    for (uint32_t pixel : scaled->pixels())
        EXPECT_EQ(pixel, 0xffff0000u); // edges included: no fading into transparency

    // Zero, negative, NaN and absurdly large widths all give nullptr.
    for (gfx::Size size : {gfx::Size{0, 5}, gfx::Size{-1, 5}, gfx::Size{std::nan(""), 5}, gfx::Size{1e9, 5}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        EXPECT_EQ(red->scaledTo(size), nullptr);
    }
}

TEST(ImageMake, InconsistentPixelsAreRefused)
{
    // 2 by 2 needs four pixels, not three; a zero size and scale 0 are refused as well.
    EXPECT_EQ(Image::fromPixels(2, 2, 1, {1, 2, 3}), nullptr);
    EXPECT_EQ(Image::fromPixels(0, 0, 1, {}), nullptr);
    EXPECT_EQ(Image::fromPixels(1, 1, 0, {1}), nullptr);
    EXPECT_EQ(Image::solid({0, 3}, 0xff000000), nullptr);
    // A directly built inconsistent image is empty, so nothing reads past its pixels.
    Image inconsistent(4, 4, 1, {1, 2});
    EXPECT_EQ(inconsistent.pixelWidth(), 0);
    EXPECT_TRUE(inconsistent.encodePNG().empty());
    EXPECT_TRUE(inconsistent.encodeJPEG(0.5).empty());
    EXPECT_EQ(inconsistent.scaledTo({2, 2}), nullptr);
}

TEST(ImageLoad, ScaleComesFromTheFileName)
{
    // The process id in the folder name keeps concurrent runs from sharing files.
    auto folder = std::filesystem::temp_directory_path() / ("lanjing-image-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string png = Image::solid({4, 4}, 0xff00ff00)->encodePNG();
    struct Case {
        const char* file;
        double scale;
    };
    // Only @2x right before the extension counts: in the third name text follows it, so its scale
    // stays 1.
    const Case cases[] = {
        {"plain.png", 1},
        {"double@2x.png", 2},
        {"首页 收藏@2x副本.png", 1},
        {"上传名片@2x.png", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(folder / c.file, std::ios::binary) << png;
        ImagePtr image = Image::load((folder / c.file).string());
        ASSERT_TRUE(image);
        EXPECT_EQ(image->scale(), c.scale);
    }
    EXPECT_EQ(Image::load((folder / "missing.png").string()), nullptr);
    // A missing file and a directory both give nullptr.
    EXPECT_EQ(Image::load(folder.string()), nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
