/*
 * Checks the project list model newProjectMd and its collected flag, the card text helpers, and
 * the banner model. Each model is built by filling a default object from a parsed JSON literal
 * through setValuesForKeysWithDictionary. The helper filled parses and fills in one step, so each
 * test reads only the resulting fields. The result of parseJSON is dereferenced without a check,
 * so every literal here must parse.
 */
#include <gtest/gtest.h>

#include "Projects/ProjectCardText.h"
#include "Projects/bannerMd.h"
#include "Projects/newProjectMd.h"

namespace {

// Returns a default-constructed model after one fill. Keys the model does not know, such as
// unknownKey below, must not disturb the other fields.
newProjectMd filled(const std::string& json)
{
    newProjectMd model;
    model.setValuesForKeysWithDictionary(*fnd::parseJSON(json));
    return model;
}

} // namespace

TEST(newProjectMd, FillsKeyByKeyAndReadsBadValuesAsEmpty)
{
    newProjectMd model = filled(R"({"id": 7, "name": "云栖智算", "amount": 3000, "readNum": 0, "city": null,
        "raund": ["A轮"], "imageList": {"url": "x"}, "unknownKey": "ignored", "field": "人工智能"})");
    // Numbers become their decimal text (7 to "7", 0 to "0"). Null, an array (raund) and an object
    // (imageList) all read as the empty text.
    EXPECT_EQ(model.myid, "7");
    EXPECT_EQ(model.name, "云栖智算");
    EXPECT_EQ(model.amount, "3000");
    EXPECT_EQ(model.readNum, "0");
    EXPECT_EQ(model.city, "");
    EXPECT_EQ(model.raund, "");
    EXPECT_EQ(model.imageList, "");
    EXPECT_EQ(model.field, "人工智能");

    // A row that is not a dictionary fills nothing.
    newProjectMd none = filled(R"("not a row")");
    EXPECT_EQ(none.myid, "");
    // With nothing filled there is no collection id, so the model reads as not collected.
    EXPECT_FALSE(none.isCollected());
}

TEST(newProjectMd, AnyCollectionIdCountsAsCollected)
{
    struct Case {
        const char* name;
        const char* row;
        bool collected;
    };
    const Case cases[] = {
        {"a collection id", R"({"collectionId": "c9"})", true},
        {"an empty collection id", R"({"collectionId": ""})", true},
        {"a numeric collection id", R"({"collectionId": 12})", true},
        {"null", R"({"collectionId": null})", false},
        {"missing", R"({})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the presence of collectionId matters: an empty or numeric id still counts, while
        // null is treated like an absent key.
        EXPECT_EQ(filled(c.row).isCollected(), c.collected);
    }

    newProjectMd model = filled(R"({"collectionId": "c9"})");
    // setCollected(true) on a model that already has an id keeps that id. After false and then
    // true, the test checks only the flag.
    model.setCollected(true);
    EXPECT_EQ(model.collectionId, "c9");
    model.setCollected(false);
    EXPECT_FALSE(model.isCollected());
    model.setCollected(true);
    EXPECT_TRUE(model.isCollected());
}

TEST(ProjectCardText, TheAmountRangeCountsCharactersNotBytes)
{
    struct Case {
        const char* name;
        std::string amount;
        std::string text;
        long amountLength;
    };
    const Case cases[] = {
        {"digits", "500", "500万/北京/A轮", 4},
        {"no amount", "", "万/北京/A轮", 1},
        {"Chinese digits", "五百", "五百万/北京/A轮", 3},
        {"a character outside the basic plane counts two", "😀", "😀万/北京/A轮", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmountLine line = amountLine(c.amount, "北京", "A轮");
        EXPECT_EQ(line.text, c.text);
        // amountLength covers the amount plus the unit character after it, counted in UTF-16
        // units. "500" gives 3+1 = 4 and "" gives 1. "五百" gives 2+1 = 3, and the emoji, a
        // surrogate pair, gives 2+1 = 3.
        EXPECT_EQ(line.amountLength, c.amountLength);
    }
}

TEST(ProjectCardText, SlashNBreaksTheIntroductionAndNothingElseDoes)
{
    EXPECT_EQ(introductionText("第一行/n第二行"), "第一行\n第二行");
    EXPECT_EQ(introductionText("a/nb/nc"), "a\nb\nc");
    // Only the two-character pair slash then n is a break; a slash before a space, or a trailing
    // slash, stays as written.
    EXPECT_EQ(introductionText("1/2 n/"), "1/2 n/");
    EXPECT_EQ(introductionText("/n"), "\n");
    EXPECT_EQ(introductionText(""), "");
}

TEST(bannerMd, FillsItsSizeAndLinkFromAnEntry)
{
    bannerMd banner;
    banner.setValuesForKeysWithDictionary(*fnd::parseJSON(
        R"({"imageUrl": "http://x/b.png", "url": "http://x/b.html", "name": "路演日", "redirectType": 2,
            "width": "750", "height": 320, "id": "b1"})"));
    // width arrives as text and height as a number, yet both read as integers. redirectType goes
    // the other way, the number 2 becoming the text "2".
    EXPECT_EQ(banner.width, 750);
    EXPECT_EQ(banner.height, 320);
    EXPECT_EQ(banner.redirectType, "2");
    EXPECT_EQ(banner.name, "路演日");
    EXPECT_EQ(banner.url, "http://x/b.html");
}
