/*
 * Checks Valid::isChinese. It is true only for non-empty, well-formed UTF-8 whose every character
 * lies in the unified range from 一 to 龥. Boundaries, mixed text, punctuation, an emoji and a cut
 * sequence all give false.
 */
#include <gtest/gtest.h>

#include "Core/Valid.h"

TEST(Valid, IsChineseOnlyForWholeTextsInTheUnifiedRange)
{
    struct Case { const char* name; std::string text; bool chinese; };
    const Case cases[] = {
        {"two characters", "岚鲸", true},
        {"first of the range", "一", true},
        {"last of the range", "龥", true},
        {"just past the range", "龦", false},
        {"ideographic zero is outside", "〇", false},
        {"empty text", "", false},
        {"latin letter mixed in", "中a", false},
        {"full-width comma", "中，文", false},
        {"emoji", "😀", false},
        {"cut utf-8 sequence", "\xE4\xB8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Valid::isChinese(c.text), c.chinese);
    }
}
