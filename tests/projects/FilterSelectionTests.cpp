/*
 * Tests the two models behind the filter panel without any views. FilterDictionary::fromReply
 * sorts a parsed dictionary reply into the trade, finance and area arrays, keeping reply order.
 * FilterSelection holds chosen chips as index paths, applies the exclusive item-0 rule per
 * section, resets or keeps its choice as the panel closes, and joins the chosen entries' values
 * into the texts a confirm sends.
 */
#include <gtest/gtest.h>

#include "Projects/FilterSelection.h"

namespace {

using ui::IndexPath;
using Chips = std::vector<IndexPath>;

IndexPath chip(long item, long section)
{
    return IndexPath::forItem(item, section);
}

// The reply mixes a string type "1", a numeric val 103, a type 4 entry and a non-object entry, to
// show which entries are kept and how their values read.
FilterDictionary dictionary()
{
    return FilterDictionary::fromReply(*fnd::parseJSON(R"({"retCode": 1, "data": {"dicts": [
        {"id": "d1", "name": "不限", "val": "0", "type": 1},
        {"id": "d2", "name": "人工智能", "val": "101", "type": 1},
        {"id": "d3", "name": "企业服务", "val": "102", "type": "1"},
        {"id": "d4", "name": "医疗健康", "val": 103, "type": 1},
        {"id": "d5", "name": "不限", "val": "0", "type": 2},
        {"id": "d6", "name": "北京", "val": "110100", "type": 2},
        {"id": "d7", "name": "不限", "val": "0", "type": 3},
        {"id": "d8", "name": "A轮", "val": "303", "type": 3},
        {"id": "d9", "name": "其他", "val": "9", "type": 4},
        "not an entry"]}})"));
}

} // namespace

TEST(FilterDictionary, SortsEntriesIntoTheirSectionsInReplyOrder)
{
    FilterDictionary sorted = dictionary();
    // The string "1" still counts as type 1, so all four trade entries are kept.
    ASSERT_EQ(sorted.tradeArray.size(), 4u);
    EXPECT_EQ(sorted.tradeArray[2].name, "企业服务");
    // The numeric val 103 reads as the text "103".
    EXPECT_EQ(sorted.tradeArray[3].val, "103");
    EXPECT_EQ(sorted.tradeArray[1].myid, "d2");
    ASSERT_EQ(sorted.areaArray.size(), 2u);
    ASSERT_EQ(sorted.financeArray.size(), 2u);
    EXPECT_EQ(sorted.financeArray[1].name, "A轮");
    EXPECT_TRUE(sorted.section(3).empty());

    // Data given as the empty text, dicts given as an object, or a top-level array all yield empty
    // arrays.
    for (const char* reply : {R"({"retCode": 1, "data": ""})", R"({"retCode": 1, "data": {"dicts": {}}})", "[]"}) {
        SCOPED_TRACE(reply);
        FilterDictionary none = FilterDictionary::fromReply(*fnd::parseJSON(reply));
        EXPECT_TRUE(none.tradeArray.empty() && none.financeArray.empty() && none.areaArray.empty());
    }
}

// Taps in one section (0) and the chips chosen after them, in choosing order.
TEST(FilterSelection, TapsFollowTheExclusiveFirstItemRule)
{
    struct Case {
        const char* name;
        Chips taps;
        Chips chosen;
    };
    // Each case starts from a fresh selection and lists its taps in section 0 unless noted.
    const Case cases[] = {
        {"a fresh selection holds item 0 of every section", {}, {chip(0, 0), chip(0, 1), chip(0, 2)}},
        {"choosing 2 then 3 drops item 0", {chip(2, 0), chip(3, 0)}, {chip(0, 1), chip(0, 2), chip(2, 0), chip(3, 0)}},
        {"the opposite order keeps its order", {chip(3, 0), chip(2, 0)},
         {chip(0, 1), chip(0, 2), chip(3, 0), chip(2, 0)}},
        {"unchoosing the only item brings item 0 back", {chip(2, 0), chip(2, 0)},
         {chip(0, 1), chip(0, 2), chip(0, 0)}},
        {"item 0 clears the others of its section only", {chip(1, 0), chip(4, 0), chip(1, 1), chip(0, 0)},
         {chip(0, 2), chip(1, 1), chip(0, 0)}},
        {"tapping a chosen item 0 changes nothing", {chip(0, 0)}, {chip(0, 0), chip(0, 1), chip(0, 2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new selection holds item 0 of sections 0, 1 and 2.
        FilterSelection selection;
        for (const IndexPath& tap : c.taps)
            selection.choose(tap);
        EXPECT_EQ(selection.selectedarray(), c.chosen);
    }
}

TEST(FilterSelection, ClosingKeepsAConfirmedChoiceAndFillsEmptySections)
{
    FilterSelection unconfirmed;
    unconfirmed.choose(chip(2, 0));
    // Closed without confirming, every section returns to its item 0.
    unconfirmed.closePanel(false);
    EXPECT_EQ(unconfirmed.selectedarray(), (Chips {chip(0, 0), chip(0, 1), chip(0, 2)}));

    FilterSelection confirmed;
    confirmed.choose(chip(2, 0));
    confirmed.choose(chip(1, 2));
    // Confirmed, the choice stays as chosen: section 1 keeps its item 0, the others keep their
    // chosen chips.
    confirmed.closePanel(true);
    EXPECT_EQ(confirmed.selectedarray(), (Chips {chip(0, 1), chip(2, 0), chip(1, 2)}));
}

TEST(FilterSelection, ConfirmedTextsJoinTheChosenValuesInChoosingOrder)
{
    FilterDictionary entries = dictionary();
    struct Case {
        const char* name;
        Chips taps;
        FilterTexts texts;
    };
    // Texts are fields, rounds and cities, joined in choosing order.
    const Case cases[] = {
        {"item 0 everywhere sends its own values", {}, {"0", "0", "0"}},
        {"two fields in choosing order", {chip(3, 0), chip(1, 0)}, {"103,101", "0", "0"}},
        {"a round and a city", {chip(1, 1), chip(1, 2)}, {"0", "303", "110100"}},
        // A chip beyond its section's entries reads nothing outside the list.
        {"a chip past the entries adds nothing", {chip(7, 1)}, {"0", std::nullopt, "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilterSelection selection;
        for (const IndexPath& tap : c.taps)
            selection.choose(tap);
        FilterTexts texts = selection.filterTexts(entries);
        EXPECT_EQ(texts.fields, c.texts.fields);
        EXPECT_EQ(texts.ranuds, c.texts.ranuds);
        EXPECT_EQ(texts.citys, c.texts.citys);
    }

    // A dictionary without rounds: the round section's item 0 names no entry.
    FilterDictionary noRounds = FilterDictionary::fromReply(*fnd::parseJSON(
        R"({"data": {"dicts": [{"name": "不限", "val": "0", "type": 1}, {"name": "北京", "val": "110100", "type": 2}]}})"));
    // A fresh selection's item 0 in the round section finds no entry, so that text is std::nullopt
    // while the others send item 0's value.
    FilterTexts texts = FilterSelection().filterTexts(noRounds);
    EXPECT_EQ(texts.fields, "0");
    EXPECT_EQ(texts.ranuds, std::nullopt);
    EXPECT_EQ(texts.citys, "110100");
}
