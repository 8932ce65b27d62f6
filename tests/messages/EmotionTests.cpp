/*
 * Checks the kit's emotion codes: convertToSystemEmoticons turns each known bracketed code into
 * its emoji and leaves unknown, unfinished and plain text as it was, and kitEmojis lists each
 * emoji once, starting with the one the set's tab picture is named by.
 */
#include <set>
#include <gtest/gtest.h>

#include "Messages/Kit/Emotion.h"

TEST(EmotionCodes, CodesBecomeTheirEmojiAndOtherTextStays)
{
    struct Case { const char* name; std::string text; std::string shown; };
    const Case cases[] = {
        {"one code", "[):]", "😊"},
        {"codes among words", "你好[:D]再见[;)]", "你好😃再见😉"},
        {"unknown bracket text", "[示例1]", "[示例1]"},
        {"an unfinished code", "[):", "[):"},
        {"plain text", "没有表情", "没有表情"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convertToSystemEmoticons(c.text), c.shown);
    }
}

TEST(EmotionCodes, EveryEmojiOfThePanelIsOnceInTheList)
{
    const std::vector<std::string>& emojis = kitEmojis();
    // A set drops duplicates, so equal sizes mean no emoji appears twice.
    EXPECT_EQ(std::set<std::string>(emojis.begin(), emojis.end()).size(), emojis.size());
    EXPECT_EQ(emojis.front(), "😊") << "the set's tab picture is named by it";
}
