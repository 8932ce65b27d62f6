#include "Graphics/GlyphPreparation.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>
#include "Foundation/Clock.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"

namespace {

constexpr double kPatience = 30.0;

// Every character from `first` on, `count` of them, in UTF-8.
std::string hanCharacters(int count, int first = 0x4E00)
{
    std::string text;
    for (int code = first; code < first + count; ++code) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Whatever the texts hold, `ready` comes once, on the main thread, after the
// work: nothing to prepare, broken bytes and emoji, or far more characters
// than it prepares (the rest is left to the main thread as before).
TEST(GlyphPreparation, ReadyComesOnceOnTheMainThreadWhateverTheTextsHold)
{
    fnd::Clock::install(nullptr);
    struct Case {
        const char* name;
        std::vector<gfx::TextsInFont> texts;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"empty texts", {{gfx::Font::system(13), {"", ""}}}},
        {"the filter's chips", {{gfx::Font::system(13), {"不限", "人工智能", "北京"}}, {gfx::Font::boldSystem(18), {"确定"}}}},
        {"broken bytes and emoji", {{gfx::Font::system(15), {"ab\xff\xe4\xb8", "\xe2\x9c\x88\xef\xb8\x8f 😀"}}}},
        {"past the bound", {{gfx::Font::system(14), {hanCharacters(4 * int(gfx::kMostPreparedCharacters))}}}},
    };
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int readyCalls = 0;
        bool onMainThread = false;
        gfx::prepareGlyphs(c.texts, 2, [&] {
            ++readyCalls;
            onMainThread = std::this_thread::get_id() == mainThread;
        });
        EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return readyCalls > 0; }, kPatience));
        fnd::RunLoop::main().drain();
        EXPECT_EQ(readyCalls, 1);
        EXPECT_TRUE(onMainThread);
    }
}

// What was prepared is known per font and scale, character by character;
// of a long text only its start is read, so a megabyte costs what a few
// lines do. The record starts empty after a process reset, so the test
// judges its own preparations however often and after whatever it runs.
TEST(GlyphPreparation, KnowsWhatWasPreparedInWhichFontAndReadsOnlyTheStartOfALongText)
{
    fnd::ProcessReset::resetAll();
    const gfx::Font font = gfx::Font::system(19.5);
    const std::string whole = hanCharacters(int(gfx::kMostCharactersReadPerText) + 40, 0x8C00);
    const std::string start = whole.substr(0, 3 * 10);
    const std::string past = whole.substr(whole.size() - 3 * 10);
    ASSERT_FALSE(gfx::glyphsPrepared(font, 2, start));

    gfx::drawGlyphsOnce({{font, {whole}}}, 2);
    EXPECT_TRUE(gfx::glyphsPrepared(font, 2, start));
    EXPECT_FALSE(gfx::glyphsPrepared(font, 2, past)) << "read past the start of a long text";
    EXPECT_FALSE(gfx::glyphsPrepared(font, 3, start)) << "another scale";
    EXPECT_FALSE(gfx::glyphsPrepared(gfx::Font::boldSystem(19.5), 2, start)) << "another font";
    EXPECT_FALSE(gfx::glyphsPrepared(font, 2, start + past));

    gfx::drawGlyphsOnce({{font, {past}}}, 2);
    EXPECT_TRUE(gfx::glyphsPrepared(font, 2, start + past));

    // What a caller hands over of a megabyte is no more than is read.
    EXPECT_EQ(gfx::preparedStart(std::string(1 << 20, 'a')).size(), 4 * gfx::kMostCharactersReadPerText);
    EXPECT_EQ(gfx::preparedStart(start), start);
}

} // namespace
