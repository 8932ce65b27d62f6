/*
 * Checks a software canvas by drawing into it and reading pixels back through pixelAt, which is
 * how nearly every test here observes what was painted. Small helpers build opaque ARGB pixel
 * buffers, so images with known colours can be placed and then probed at chosen points.
 * Table-driven tests pair a drawing lambda or content mode with probe points and expected colours.
 * Each case runs on a fresh canvas under SCOPED_TRACE, so a failure names its case and point.
 * Later tests cover transparency layers, save and restore balance, device-pixel snapping, PNG
 * round trips, and invalid sizes or arguments, which must draw nothing rather than crash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include "Foundation/Log.h"
#include "Graphics/Canvas.h"

namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::ContentMode;
using gfx::Point;
using gfx::Rect;

constexpr Color kWhite = Color::white();
constexpr Color kBlue = Color::rgb(0, 0, 255);
constexpr Color kRed = Color::rgb(255, 0, 0);

// Premultiplied opaque ARGB, the image layout.
constexpr uint32_t argb(Color color)
{
    // Alpha is forced to 0xff, so premultiplying changes nothing and the channels are packed as
    // they are: kBlue (0, 0, 255) becomes 0xff0000ff and kRed becomes 0xffff0000.
    return 0xff000000u | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
}

// A picture `width` x `height` points at `scale`: left half red, right half blue.
gfx::ImagePtr twoToneImage(int width, int height, double scale)
{
    // Pixel counts truncate toward zero. At width 20, height 10 and scale 2 this gives a 40 x 20
    // buffer whose columns 0 to 19 are red and 20 to 39 blue.
    int pixelWidth = static_cast<int>(width * scale);
    int pixelHeight = static_cast<int>(height * scale);
    std::vector<uint32_t> pixels;
    // Rows are pushed top to bottom and each row left to right, so the buffer is row-major, the
    // order fromPixels is given.
    for (int y = 0; y < pixelHeight; ++y)
        for (int x = 0; x < pixelWidth; ++x)
            pixels.push_back(argb(x < pixelWidth / 2 ? kRed : kBlue));
    return gfx::Image::fromPixels(pixelWidth, pixelHeight, scale, std::move(pixels));
}

TEST(Canvas, PixelAtReadsAFilledColourExactly)
{
    Canvas canvas({100, 60});
    // The rect {10, 10, 30, 20} spans x 10 to 40 and y 10 to 30, so 39.9, 29.9 is still inside and
    // x = 40 is the first point outside.
    canvas.fillRect({10, 10, 30, 20}, Color::brown());
    EXPECT_EQ(canvas.pixelAt({25, 20}), Color::brown());
    EXPECT_EQ(canvas.pixelAt({10, 10}), Color::brown());
    EXPECT_EQ(canvas.pixelAt({39.9, 29.9}), Color::brown());
    EXPECT_EQ(canvas.pixelAt({40, 20}), Color::clear());
    // Points off the canvas, and a NaN coordinate, must read as clear rather than fail.
    EXPECT_EQ(canvas.pixelAt({-1, 5}), Color::clear());
    EXPECT_EQ(canvas.pixelAt({500, 5}), Color::clear());
    EXPECT_EQ(canvas.pixelAt({std::nan(""), 5}), Color::clear());
}

TEST(Canvas, ShapesCoverTheirAreaOnly)
{
    // Each probe says whether its point must read exactly kRed or exactly clear, so every probe
    // point is chosen away from partly covered edge pixels.
    struct Probe {
        Point point;
        bool painted;
    };
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        std::vector<Probe> probes;
    };
    // The square cases use a 40 x 40 square at 10, 10. With radius 10, the corner point 10.5, 10.5
    // lies outside the arc, while 30, 10.5 sits on the straight top edge. Radius 1000 is limited
    // to 20, a circle about 30, 30, so 13, 13, about 24 away, stays clear. The 2-wide stroke
    // straddles the edge, covering 9 to 11, which is why 9.5 is painted. The ellipse spans 30 plus
    // or minus 20 by 20 plus or minus 10, and 11, 11 gives (19/20) squared plus (9/10) squared,
    // above 1, so it lies outside.
    const Case cases[] = {
        {"rounded fill leaves the corners",
         [](Canvas& c) { c.fillRect({10, 10, 40, 40}, kRed, 10); },
         {{{30, 30}, true}, {{10.5, 10.5}, false}, {{49.5, 49.5}, false}, {{30, 10.5}, true}}},
        {"radius over half the side makes a circle",
         [](Canvas& c) { c.fillRect({10, 10, 40, 40}, kRed, 1000); },
         {{{30, 30}, true}, {{13, 13}, false}, {{30, 10.5}, true}}},
        {"stroke paints the outline only",
         [](Canvas& c) { c.strokeRect({10, 10, 40, 40}, kRed, 2); },
         {{{10, 30}, true}, {{9.5, 30}, true}, {{30, 30}, false}, {{49.5, 30}, true}}},
        {"ellipse",
         [](Canvas& c) { c.fillEllipse({10, 10, 40, 20}, kRed); },
         {{{30, 20}, true}, {{11, 11}, false}, {{49, 29}, false}, {{10.5, 20}, true}}},
        {"line",
         [](Canvas& c) { c.drawLine({0, 30}, {60, 30}, kRed, 2); },
         {{{30, 29.5}, true}, {{30, 30.5}, true}, {{30, 32}, false}}},
        {"translate moves later drawing",
         [](Canvas& c) {
             // After translate(20, 5), the rect at the origin covers 20 to 30 by 5 to 15, so 25,
             // 10 is painted and the untranslated spot 5, 5 is not.
             c.translate(20, 5);
             c.fillRect({0, 0, 10, 10}, kRed);
         },
         {{{25, 10}, true}, {{5, 5}, false}}},
        {"restore undoes translate and clip",
         [](Canvas& c) {
             // The clip is set under the translation, so restore must drop both. A surviving
             // translation would paint 35, 35, and a surviving clip would leave 5, 5 unpainted.
             c.save();
             c.translate(30, 30);
             c.clipToRect({0, 0, 5, 5});
             c.restore();
             c.fillRect({0, 0, 10, 10}, kRed);
         },
         {{{5, 5}, true}, {{35, 35}, false}}},
        {"rounded clip",
         [](Canvas& c) {
             c.clipToRect({10, 10, 40, 40}, 10);
             c.fillRect({0, 0, 60, 60}, kRed);
         },
         {{{30, 30}, true}, {{10.5, 10.5}, false}, {{5, 30}, false}, {{30, 10.5}, true}}},
        {"empty clip hides everything",
         [](Canvas& c) {
             // A zero-width clip leaves no visible area, so even a fill over the whole canvas
             // paints nothing.
             c.clipToRect({10, 10, 0, 40});
             c.fillRect({0, 0, 60, 60}, kRed);
         },
         {{{30, 30}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh canvas per case keeps translations, clips and earlier fills from leaking into
        // the next case.
        Canvas canvas({60, 60});
        c.draw(canvas);
        for (const Probe& probe : c.probes) {
            SCOPED_TRACE(testing::Message() << "at " << probe.point.x << "," << probe.point.y);
            EXPECT_EQ(canvas.pixelAt(probe.point), probe.painted ? kRed : Color::clear());
        }
    }
}

TEST(Canvas, TransparencyLayerFadesOverlapsAsOne)
{
    // Two overlapping opaque squares in a half-transparent layer: the overlap
    // is no darker than the rest, unlike two half-transparent squares.
    Canvas layered({40, 20});
    // The layer gathers both fills and composites them once at half opacity. That gives 255 x 0.5
    // = 127.5, read as 128 within 1, wherever one or both squares cover.
    layered.beginTransparencyLayer(0.5);
    layered.fillRect({0, 0, 30, 20}, kRed);
    layered.fillRect({10, 0, 30, 20}, kRed);
    layered.endTransparencyLayer();
    Color single = layered.pixelAt({5, 10});
    EXPECT_NEAR(single.a, 128, 1);
    EXPECT_EQ(layered.pixelAt({20, 10}), single);

    Canvas separate({40, 20});
    // Without a layer, each half-transparent fill composites on its own. The overlap reaches about
    // 0.5 + 0.5 x 0.5 = 0.75 alpha, near 191, above the single-cover 128.
    separate.fillRect({0, 0, 30, 20}, kRed.withAlpha(0.5));
    separate.fillRect({10, 0, 30, 20}, kRed.withAlpha(0.5));
    EXPECT_GT(separate.pixelAt({20, 10}).a, separate.pixelAt({5, 10}).a);

    // Layers nest and multiply.
    Canvas nested({10, 10});
    // Nested opacities multiply: 0.5 x 0.5 = 0.25 of 255 is about 64.
    nested.beginTransparencyLayer(0.5);
    nested.beginTransparencyLayer(0.5);
    nested.fillRect({0, 0, 10, 10}, kRed);
    nested.endTransparencyLayer();
    nested.endTransparencyLayer();
    EXPECT_NEAR(nested.pixelAt({5, 5}).a, 64, 1);
}

TEST(Canvas, UnbalancedClosingCallsLeaveTheCanvasWorking)
{
    // The callback ignores every line, keeping the expected complaints from the unbalanced calls
    // out of the test output.
    fnd::LogCapture quiet([](const std::string&) {});
    Canvas canvas({20, 20});
    canvas.save();
    canvas.beginTransparencyLayer(1);
    // Restoring while a layer opened after the save is still open must die in debug builds. In
    // other builds the call must return, and the balanced pair that follows must still work.
    EXPECT_DEBUG_DEATH(canvas.restore(), "");
    canvas.endTransparencyLayer();
    canvas.restore();
    // The save and the layer are both closed by now, so one more restore or end has nothing to
    // close. Again this is fatal only in debug builds.
    EXPECT_DEBUG_DEATH(canvas.restore(), "");
    EXPECT_DEBUG_DEATH(canvas.endTransparencyLayer(), "");
    // This fill shows that the canvas state survived the rejected calls.
    canvas.fillRect({0, 0, 20, 20}, kRed);
    EXPECT_EQ(canvas.pixelAt({10, 10}), kRed);
}

TEST(Canvas, ImagesArePlacedByContentMode)
{
    // A 20 x 10 point picture, red on the left and blue on the right, into a
    // 20 x 20 rect at (20, 20) of a white 60 x 60 canvas.
    const Rect rect{20, 20, 20, 20};
    struct Probe {
        Point point;
        Color color;
    };
    struct Case {
        const char* name;
        ContentMode mode;
        std::vector<Probe> probes;
    };
    // Placements for the 20 x 10 picture in the rect from 20 to 40: aspect fit scales by
    // min(20/20, 20/10) = 1 and centres a band at y 25 to 35. Aspect fill scales by max(1, 2) = 2,
    // giving 40 x 20 from x 10 to 50, unclipped by the rect, so 11, 30 is red and 9, 30 white.
    // Centre keeps 20 x 10 and so lands where aspect fit does, and top left puts it at y 20 to 30.
    const Case cases[] = {
        {"scale to fill stretches to the rect", ContentMode::ScaleToFill,
         {{{21, 21}, kRed}, {{39, 39}, kBlue}, {{29, 39}, kRed}, {{19, 30}, kWhite}, {{41, 30}, kWhite}}},
        {"aspect fit letterboxes", ContentMode::ScaleAspectFit,
         {{{21, 26}, kRed}, {{39, 34}, kBlue}, {{30, 24}, kWhite}, {{30, 36}, kWhite}}},
        {"aspect fill covers and spills", ContentMode::ScaleAspectFill,
         {{{21, 21}, kRed}, {{39, 39}, kBlue}, {{11, 30}, kRed}, {{49, 30}, kBlue}, {{30, 19}, kWhite}, {{9, 30}, kWhite}}},
        {"centre keeps the natural size", ContentMode::Center,
         {{{21, 26}, kRed}, {{39, 34}, kBlue}, {{30, 24}, kWhite}, {{30, 36}, kWhite}}},
        {"top left keeps the natural size", ContentMode::TopLeft,
         {{{21, 21}, kRed}, {{39, 29}, kBlue}, {{30, 31}, kWhite}}},
    };
    // The same point size at 1x and 2x pixel density must land identically, so placement goes by
    // points, not pixel counts.
    for (double scale : {1.0, 2.0}) {
        gfx::ImagePtr image = twoToneImage(20, 10, scale);
        ASSERT_TRUE(image);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at image scale " << scale);
            Canvas canvas({60, 60});
            // A white ground lets probes tell unpainted spots from the picture.
            canvas.fillRect({0, 0, 60, 60}, kWhite);
            canvas.drawImage(*image, rect, c.mode);
            for (const Probe& probe : c.probes) {
                SCOPED_TRACE(testing::Message() << "at " << probe.point.x << "," << probe.point.y);
                EXPECT_EQ(canvas.pixelAt(probe.point), probe.color);
            }
        }
    }
}

// A picture that lands unscaled keeps every pixel exactly, wherever it is
// placed: it goes onto the nearest whole device pixels, never blurred across two.
TEST(Canvas, UnscaledPictureKeepsItsPixelsAtAnyPosition)
{
    // 4 x 2 pixels at scale 2 (2 x 1 points), every pixel its own colour.
    const Color colors[] = {kRed, kBlue, Color::rgb(0, 255, 0), Color::rgb(255, 255, 0),
                            Color::rgb(0, 255, 255), Color::rgb(255, 0, 255), Color::rgb(10, 20, 30), kWhite};
    // Pushed in colour order, the eight pixels form two rows of four, so colors[y * 4 + x] is the
    // expected pixel at column x, row y.
    std::vector<uint32_t> pixels;
    for (const Color& color : colors)
        pixels.push_back(argb(color));
    gfx::ImagePtr image = gfx::Image::fromPixels(4, 2, 2, std::move(pixels));
    ASSERT_TRUE(image);
    struct Case { const char* name; Point origin; int pixelX; int pixelY; };
    // Origins go to the nearest device pixel. 5.2, 3.1 is 10.4, 6.2 device pixels and rounds to
    // 10, 6, while 5.3, 3.3 is 10.6, 6.6 and rounds to 11, 7.
    const Case cases[] = {
        {"on whole pixels", {5, 3}, 10, 6},
        {"a fraction past them", {5.2, 3.1}, 10, 6},
        {"nearer the next pixel", {5.3, 3.3}, 11, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At canvas scale 2, device pixel n spans points n / 2 to (n + 1) / 2, and the canvas is
        // 40 x 40 device pixels.
        Canvas canvas({20, 20}, 2);
        canvas.drawImage(*image, {c.origin, image->size()});
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                // Each probe sits at a device pixel centre, (n + 0.5) / 2 points, so it reads
                // exactly one pixel.
                EXPECT_EQ(canvas.pixelAt({(c.pixelX + x + 0.5) / 2, (c.pixelY + y + 0.5) / 2}), colors[y * 4 + x]);
            }
        }
        // Nothing spills onto the pixels around it.
        EXPECT_EQ(canvas.pixelAt({(c.pixelX - 0.5) / 2, (c.pixelY + 0.5) / 2}), Color::clear());
        // These probes check the pixel just left of the picture, the one just right of its fourth
        // column, and the one just below its second row.
        EXPECT_EQ(canvas.pixelAt({(c.pixelX + 4.5) / 2, (c.pixelY + 0.5) / 2}), Color::clear());
        EXPECT_EQ(canvas.pixelAt({(c.pixelX + 0.5) / 2, (c.pixelY + 2.5) / 2}), Color::clear());
    }
}

TEST(Canvas, SnapshotAndPNGKeepThePixels)
{
    // A 30 x 20 point canvas at scale 2 holds 60 x 40 pixels. The snapshot keeps that scale, so
    // its size comes back in points.
    Canvas canvas({30, 20}, 2);
    canvas.fillRect({0, 0, 15, 20}, Color::brown());
    // Half-transparent blue makes the comparisons cover partial alpha, not only opaque pixels.
    canvas.fillEllipse({15, 0, 15, 20}, kBlue.withAlpha(0.5));
    gfx::ImagePtr snapshot = canvas.snapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->pixelWidth(), 60);
    EXPECT_EQ(snapshot->pixelHeight(), 40);
    EXPECT_EQ(snapshot->size(), (gfx::Size{30, 20}));

    // Decoding at scale 2 gives the same layout as the snapshot, so the pixel buffers can be
    // compared whole.
    gfx::ImagePtr decoded = gfx::Image::decode(canvas.encodePNG(), 2);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels(), snapshot->pixels());

    auto path = std::filesystem::temp_directory_path() / "lanjing-canvas-test.png";
    ASSERT_TRUE(canvas.writePNG(path.string()));
    gfx::ImagePtr loaded = gfx::Image::load(path.string());
    // The file is removed before the assertion, so it is deleted even when loading fails and
    // ASSERT returns early.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels(), snapshot->pixels());

    fnd::LogCapture quiet([](const std::string&) {});
    // A write into a folder that does not exist must report false.
    EXPECT_FALSE(canvas.writePNG("/nonexistent-folder/shot.png"));
}

TEST(Canvas, HostileSizesAndValuesDrawNothingAndNeverCrash)
{
    fnd::LogCapture quiet([](const std::string&) {});
    const double nan = std::nan("");
    // In IEEE double arithmetic, dividing by zero gives positive infinity.
    const double inf = 1.0 / 0.0;
    // None of these sizes yields a usable buffer: zero, negative, NaN or infinite sides, or 1e9
    // points a side, which at scale 2 would be 2e9 pixels a side. Every call on such a canvas must
    // do nothing, and encoding or snapshotting must yield nothing.
    for (gfx::Size size : {gfx::Size{0, 0}, gfx::Size{-5, 10}, gfx::Size{nan, 10}, gfx::Size{inf, 10}, gfx::Size{1e9, 1e9}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Canvas canvas(size, 2);
        canvas.fillRect({0, 0, 10, 10}, kRed);
        canvas.drawText("文字", {0, 0, 10, 10}, {}, kRed);
        EXPECT_EQ(canvas.pixelAt({1, 1}), Color::clear());
        EXPECT_TRUE(canvas.encodePNG().empty());
        EXPECT_EQ(canvas.snapshot(), nullptr);
    }

    // A sound 20 x 20 canvas then takes calls with NaN, infinite, negative or zero arguments.
    Canvas canvas({20, 20});
    canvas.fillRect({nan, 0, 10, 10}, kRed);
    canvas.fillRect({0, 0, inf, 10}, kRed);
    canvas.fillRect({0, 0, 10, 10}, kRed, nan);
    canvas.fillRect({0, 0, 10, 10}, kRed, -3);
    canvas.fillEllipse({0, 0, 0, 10}, kRed);
    canvas.strokeRect({0, 0, 10, 10}, kRed, nan);
    canvas.drawLine({0, 0}, {nan, 5}, kRed, 1);
    // A NaN translation must leave the transform alone, or the fill at 10, 10 further down could
    // not land at 15, 15.
    canvas.translate(nan, 0);
    canvas.beginTransparencyLayer(nan);
    // This end is not wrapped in EXPECT_DEBUG_DEATH, so the NaN-opacity begin must still leave a
    // layer for it to close.
    canvas.endTransparencyLayer();
    // A zero-size image and a zero-width target rect must both draw nothing.
    canvas.drawImage(gfx::Image(0, 0, 1, {}), {0, 0, 10, 10});
    canvas.drawImage(*twoToneImage(2, 2, 1), {0, 0, 0, 10});
    // Only the two sound calls painted, and the context still draws.
    EXPECT_EQ(canvas.pixelAt({5, 5}), kRed);
    EXPECT_EQ(canvas.pixelAt({15, 15}), Color::clear());
    // A later fill landing where expected shows that the bad calls left no broken transform, clip
    // or layer behind.
    canvas.fillRect({10, 10, 10, 10}, kBlue);
    EXPECT_EQ(canvas.pixelAt({15, 15}), kBlue);
}

} // namespace
