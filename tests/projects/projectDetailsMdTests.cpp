/*
 * Covers projectDetailsMd, the model for one project's details, and jsonstring, which turns its
 * team text into projectMember rows. fromProject builds a model only from a dictionary, and the
 * model's texts are optionals. shown turns an absent text into the empty text, and items splits a
 * text into a list. jsonstring parses the team text as JSON and keeps only the objects of a
 * top-level array. Member fields follow the same rule as the model: numbers become text, and null
 * or lists become empty.
 */
#include <gtest/gtest.h>

#include "Projects/ProjectTeam.h"
#include "Projects/projectDetailsMd.h"

namespace {

using Items = std::vector<std::string>;

fnd::Value json(const std::string& text)
{
    // Dereferenced unchecked, so every literal passed in must be valid JSON.
    return *fnd::parseJSON(text);
}

} // namespace

// The 24 texts come key by key; "id" and unknown keys are ignored, numbers
// become their decimal text and null or absent stay absent, which shows as
// the empty text (never "(null)" or "<null>").
TEST(projectDetailsMd, FillsItsTextsAndShowsNothingForNullOrAbsent)
{
    std::shared_ptr<projectDetailsMd> pmd = projectDetailsMd::fromProject(json(R"({
        "id": "p1", "unknown": 1, "name": "云栖智算", "intro": null, "amount": 3000, "readNum": 12,
        "city": "杭州", "raund": 2.5, "team": [{"name": "数组不是文本"}], "serviceId": "kefu"})"));
    ASSERT_NE(pmd, nullptr);
    EXPECT_EQ(pmd->name, "云栖智算");
    EXPECT_EQ(pmd->amount, "3000");
    EXPECT_EQ(pmd->raund, "2.5");
    EXPECT_EQ(pmd->serviceId, "kefu");
    EXPECT_FALSE(pmd->intro.has_value());
    // team is a text field, and an array value is not turned into JSON text, so the field stays
    // absent.
    EXPECT_FALSE(pmd->team.has_value()) << "a team that is no text is no team";
    EXPECT_EQ(projectDetailsMd::shown(pmd->intro), "");
    EXPECT_EQ(projectDetailsMd::shown(pmd->company), "");
    EXPECT_EQ(projectDetailsMd::fieldTable().archive(*pmd).size(), 25u) << "24 fields and the class";
}

TEST(projectDetailsMd, OnlyADictionaryMakesAModel)
{
    for (const char* project : {"null", "\"\"", "\"text\"", "5", "[]", "[{\"name\": \"x\"}]"}) {
        SCOPED_TRACE(project);
        // Strings, numbers, arrays and null are all refused with nullptr, even an array whose only
        // element is a dictionary.
        EXPECT_EQ(projectDetailsMd::fromProject(json(project)), nullptr);
    }
    EXPECT_EQ(projectDetailsMd::fromProject(fnd::Value()), nullptr);
    // A default fnd::Value is refused too, while an empty dictionary still makes a model.
    EXPECT_NE(projectDetailsMd::fromProject(json("{}")), nullptr);
}

// Items are split at the two characters "/n", not at line breaks.
TEST(projectDetailsMd, ItemsAreSplitAtSlashN)
{
    struct Case {
        const char* name;
        projectDetailsMd::Text text;
        Items items;
    };
    const Case cases[] = {
        {"absent: no items", std::nullopt, {}},
        {"empty: one empty item", std::string(), {""}},
        {"three words", std::string("甲/n乙/n丙"), {"甲", "乙", "丙"}},
        {"a line break is no separator", std::string("甲\n乙"), {"甲\n乙"}},
        {"empty items around separators", std::string("/n甲/n"), {"", "甲", ""}},
        {"a lone slash stays", std::string("1/2/n3"), {"1/2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Splitting keeps empty pieces: "/n甲/n" gives three items, the outer two empty. An empty
        // but present text gives one empty item, while an absent one gives none.
        EXPECT_EQ(projectDetailsMd::items(c.text), c.items);
    }
}

// Members come only from a JSON text holding an array, and only from its objects.
TEST(ProjectTeam, MembersComeOnlyFromAnArrayOfObjects)
{
    struct Case {
        const char* name;
        std::optional<std::string> team;
        size_t members;
    };
    const Case cases[] = {
        {"absent", std::nullopt, 0},
        {"empty text", std::string(), 0},
        {"not JSON", std::string("not json"), 0},
        {"a bare number", std::string("5"), 0},
        {"an object", std::string(R"({"name": "甲"})"), 0},
        {"an empty array", std::string("[]"), 0},
        {"two members", std::string(R"([{"name": "甲"}, {"name": "乙"}])"), 2},
        {"other elements skipped", std::string(R"([1, "甲", null, [], {"name": "乙"}])"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Anything but a top-level JSON array yields no members, including a lone object. Within
        // an array, numbers, strings, null and nested arrays are skipped, so in the last case only
        // the one object counts.
        EXPECT_EQ(jsonstring(c.team).size(), c.members);
    }
}

TEST(ProjectTeam, MemberFieldsShowNumbersAndNothingForNullOrLists)
{
    std::vector<projectMember> members =
        jsonstring(std::string(R"([{"avatar": null, "name": 7, "position": ["CEO"], "intro": "十年经验"}])"));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].avatar, "");
    // The numeric name 7 reads as "7", while the null avatar and the array position both read as
    // the empty text.
    EXPECT_EQ(members[0].name, "7");
    EXPECT_EQ(members[0].position, "");
    EXPECT_EQ(members[0].intro, "十年经验");
}
