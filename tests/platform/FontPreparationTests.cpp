#include <gtest/gtest.h>

#include <thread>
#include "Graphics/FontPreparation.h"
#include "Graphics/TextLayout.h"
#include "support/ProcessFigures.h"

// Fonts set up on a thread of their own are taken over by the thread that
// asked for them, once, and used there without being set up again. Each
// thread here lays text out in fonts of its own, so the main thread's are
// left alone.
namespace {

const gfx::Font kPrepared = gfx::Font::boldSystem(23);
const std::string kLine = "投资人认证 项目详情 2016";

// The CPU time of one measure of kLine in `font` on the calling thread.
double measureMilliseconds(gfx::Font font)
{
    const double start = processFigures::threadMilliseconds();
    gfx::TextStyle style;
    style.font = font;
    EXPECT_GT(gfx::measure(kLine, style, 375).size.width, 0);
    return processFigures::threadMilliseconds() - start;
}

} // namespace

TEST(FontPreparation, TheAskingThreadTakesTheFontsOverOnceAndDoesNotSetThemUpAgain)
{
    bool usedBefore = true;
    bool usedAfter = false;
    bool usedByAnother = true;
    double preparedMs = 0;
    std::thread asking([&] {
        gfx::prepareFonts({kPrepared});
        // A second request, from anywhere, changes nothing.
        std::thread([] { gfx::prepareFonts({gfx::Font::system(11)}); }).join();
        usedBefore = gfx::usesPreparedFonts();
        gfx::adoptPreparedFonts();
        gfx::adoptPreparedFonts();
        usedAfter = gfx::usesPreparedFonts();
        preparedMs = measureMilliseconds(kPrepared);
    });
    asking.join();
    double setUpHereMs = 0;
    std::thread another([&] {
        gfx::adoptPreparedFonts();
        usedByAnother = gfx::usesPreparedFonts();
        // Another thread's text in the same font: set up on its first layout.
        setUpHereMs = measureMilliseconds(kPrepared);
    });
    another.join();

    EXPECT_FALSE(usedBefore);
    EXPECT_TRUE(usedAfter);
    EXPECT_FALSE(usedByAnother);
    // The prepared font lays out as a font already set up does, well within
    // what setting it up costs (with a floor for a machine's noise).
    EXPECT_LT(preparedMs, setUpHereMs / 2 + 0.05) << "prepared " << preparedMs << " ms, set up " << setUpHereMs << " ms";
}
