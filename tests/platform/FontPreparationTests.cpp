#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include "Graphics/FontPreparation.h"
#include "Graphics/TextLayout.h"
#include "support/ProcessFigures.h"

// Fonts set up on a thread of their own are taken over by the thread that
// asked for them, once, and used there without being set up again, each for
// the scripts asked for: another script is set up when first laid out. Each
// preparation here is the test's own, taken over by threads of the test, so
// the process's preparation and the main thread's fonts are left alone and
// the test runs again as it ran first.
namespace {

const gfx::Font kWithLatin = gfx::Font::boldSystem(23);
const gfx::Font kHanOnly = gfx::Font::system(21);
const gfx::Font kLatinOnly = gfx::Font::system(19);
const std::string kHanLine = "投资人认证 项目详情 2016";
const std::string kLatinLine = "CEO Series A";

// The CPU time of one measure of `line` in `font` on the calling thread.
double measureMilliseconds(gfx::Font font, const std::string& line)
{
    const double start = processFigures::threadMilliseconds();
    gfx::TextStyle style;
    style.font = font;
    EXPECT_GT(gfx::measure(line, style, 375).size.width, 0);
    return processFigures::threadMilliseconds() - start;
}

// What one preparation, taken over by a thread of its own, showed.
struct Seen {
    bool usedBefore = true;
    bool usedAfter = false;
    bool usedByAnother = true;
    // First layouts on the thread that took the fonts over.
    double hanMs = 0;
    double latinMs = 0;
    double hanOnlyHanMs = 0;
    double hanOnlyLatinMs = 0;
    double latinOnlyLatinMs = 0;
    double latinOnlyHanMs = 0;
    // The first layout of kHanLine in kWithLatin on a thread that took nothing: a set-up.
    double setUpMs = 0;

    // The fonts and scripts asked for lay out as set up already, well within
    // a set-up's time, and a script not asked for is set up when first met.
    bool timesAsExpected() const
    {
        const double fast = setUpMs / 2;
        const bool asked = hanMs < fast && latinMs < fast && hanOnlyHanMs < fast && latinOnlyLatinMs < fast;
        return asked && hanOnlyLatinMs > 2 * latinMs && latinOnlyHanMs > 2 * hanOnlyHanMs;
    }
    std::string describe() const
    {
        std::ostringstream text;
        text << "Han " << hanMs << " ms, Latin " << latinMs << " ms; Han-only font: Han " << hanOnlyHanMs
             << " ms, Latin " << hanOnlyLatinMs << " ms; Latin-only font: Latin " << latinOnlyLatinMs << " ms, Han "
             << latinOnlyHanMs << " ms; set up on another thread " << setUpMs << " ms";
        return text.str();
    }
};

Seen prepareAndTakeOver()
{
    Seen seen;
    gfx::FontPreparation preparation;
    std::thread asking([&] {
        preparation.start({{kWithLatin, gfx::Scripts::HanAndLatin}, {kHanOnly}, {kLatinOnly, gfx::Scripts::Latin}});
        // A second request, from anywhere, changes nothing.
        std::thread([&preparation] { preparation.start({{gfx::Font::system(11)}}); }).join();
        seen.usedBefore = gfx::usesPreparedFonts();
        preparation.adopt();
        preparation.adopt();
        seen.usedAfter = gfx::usesPreparedFonts();
        seen.hanMs = measureMilliseconds(kWithLatin, kHanLine);
        seen.latinMs = measureMilliseconds(kWithLatin, kLatinLine);
        seen.hanOnlyHanMs = measureMilliseconds(kHanOnly, kHanLine);
        seen.hanOnlyLatinMs = measureMilliseconds(kHanOnly, kLatinLine);
        seen.latinOnlyLatinMs = measureMilliseconds(kLatinOnly, kLatinLine);
        seen.latinOnlyHanMs = measureMilliseconds(kLatinOnly, kHanLine);
    });
    asking.join();
    std::thread another([&] {
        preparation.adopt();
        seen.usedByAnother = gfx::usesPreparedFonts();
        // Another thread's text in the same font: set up on its first layout.
        seen.setUpMs = measureMilliseconds(kWithLatin, kHanLine);
    });
    another.join();
    return seen;
}

} // namespace

TEST(FontPreparation, TheAskingThreadTakesTheFontsOverOnceAndDoesNotSetThemUpAgain)
{
    // A machine that takes the processor from one measure gets another try.
    constexpr int kTries = 3;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt));
        const Seen seen = prepareAndTakeOver();
        EXPECT_FALSE(seen.usedBefore);
        EXPECT_TRUE(seen.usedAfter);
        EXPECT_FALSE(seen.usedByAnother);
        if (seen.timesAsExpected())
            return;
        if (attempt == kTries)
            ADD_FAILURE() << seen.describe();
    }
}
