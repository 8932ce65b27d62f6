#include <gtest/gtest.h>

#include <string>
#include "Graphics/RecentLayouts.h"
#include "Graphics/TextLayout.h"
#include "support/RepeatedText.h"

namespace {

using gfx::RecentLayouts;

// A long text measured for a row's height, then laid out in a box as tall as
// it measured (its label), is shaped once: the first layout serves the box.
// A box too short for it, another width or style, and short texts are laid
// out anew.
TEST(RecentLayouts, ALongTextIsServedAgainForABoxItFits)
{
    const std::string text = filledTo("投资人认证后可以查看全部项目的详细资料。", 3000);
    const gfx::TextStyle style(gfx::Font::system(15));
    const gfx::TextMetrics measured = gfx::measure(text, style, 300);
    ASSERT_GT(measured.lineCount, 3);

    auto kept = [&](const gfx::TextStyle& asked, double width, double height) {
        return RecentLayouts::find({text, false, asked, width, height}).get();
    };
    const auto* first = kept(style, 300, 1e6);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(kept(style, 300, measured.size.height), first);
    EXPECT_EQ(gfx::TextLayout(text, style, 300, measured.size.height).metrics().size, measured.size);

    EXPECT_EQ(kept(style, 300, measured.size.height - 20), nullptr) << "the box cuts it: another layout";
    EXPECT_EQ(kept(style, 301, 1e6), nullptr);
    EXPECT_EQ(kept(gfx::TextStyle(gfx::Font::boldSystem(15)), 300, 1e6), nullptr);

    const std::string shortText = "投资人认证";
    gfx::measure(shortText, style, 300);
    EXPECT_EQ(RecentLayouts::find({shortText, false, style, 300, 1e6}), nullptr);
}

} // namespace
