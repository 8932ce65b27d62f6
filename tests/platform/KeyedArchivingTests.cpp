/*
 * Tests a model's field table and the keyed archive built on it. fill copies a parsed reply's
 * values into fields, converting between kinds and leaving fields alone when a value does not fit.
 * KeyedArchiver turns an object into a tagged dictionary, and KeyedUnarchiver turns that
 * dictionary back into an object. sampleMd has one field of each kind plus the alias key "id" for
 * myid, and its defaulted == lets each test compare whole objects.
 */
#include <climits>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Foundation/KeyedArchiver.h"
#include "Foundation/UserDefaults.h"
#include "TestFolder.h"

namespace {

// A model with one field of every kind a table can describe.
struct sampleMd {
    std::string name;
    std::optional<std::string> remark;
    long count = 0;
    int32_t roleId = 0;
    double ratio = 0;
    bool remind = false;
    fnd::Value extra;
    std::string myid;

    static const fnd::FieldTable<sampleMd>& fieldTable()
    {
        // Built once on the first call; the last list maps the reply key "id" onto the field myid,
        // so either key fills it.
        static const fnd::FieldTable<sampleMd> table("sampleMd",
            {{"name", &sampleMd::name}, {"remark", &sampleMd::remark}, {"count", &sampleMd::count},
             {"roleId", &sampleMd::roleId}, {"ratio", &sampleMd::ratio}, {"remind", &sampleMd::remind},
             {"extra", &sampleMd::extra}, {"myid", &sampleMd::myid}},
            {{"id", "myid"}});
        return table;
    }

    bool operator==(const sampleMd&) const = default;
};

// Text that does not parse becomes a null value, so fill finds no dictionary and start comes back
// as it was.
sampleMd filled(const char* replyText, sampleMd start = {})
{
    sampleMd object = std::move(start);
    sampleMd::fieldTable().fill(object, fnd::parseJSON(replyText).value_or(fnd::Value()));
    return object;
}

} // namespace

TEST(FieldTableFill, ReplyValuesBecomeFieldValues)
{
    struct Case { const char* name; const char* reply; sampleMd expected; };
    // Numbers become texts, and true becomes "1". Texts are read from their leading digits, so
    // "12abc" gives 12, and "1" gives true. Keys must match exactly, so "Name" and the
    // archive-style "_name" are ignored. roleId saturates at INT32_MAX, while the long count keeps
    // -99999999999.
    const Case cases[] = {
        {"values of the field's own kind",
         R"({"name": "岚鲸", "remark": "", "count": 12, "roleId": 2, "ratio": 0.5, "remind": true, "extra": [1]})",
         {"岚鲸", "", 12, 2, 0.5, true, fnd::Value::array({1}), ""}},
        {"numbers into texts", R"({"name": 1001, "remark": 2.5, "myid": true})",
         {"1001", "2.5", 0, 0, 0, false, {}, "1"}},
        {"texts into numbers", R"({"count": "12abc", "roleId": "2", "ratio": "0.25", "remind": "1"})",
         {"", std::nullopt, 12, 2, 0.25, true, {}, ""}},
        {"renamed key", R"({"id": 77, "name": "n"})", {"n", std::nullopt, 0, 0, 0, false, {}, "77"}},
        {"unknown keys ignored", R"({"regTime": "2016", "Name": "x", "_name": "y"})", {}},
        {"int32 saturates", R"({"roleId": 99999999999, "count": -99999999999})",
         {"", std::nullopt, -99999999999, INT32_MAX, 0, false, {}, ""}},
        {"not a dictionary", R"([{"name": "x"}])", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filled(c.reply), c.expected);
    }
}

TEST(FieldTableFill, NullAndUnfitValuesLeaveTheFieldAsItWas)
{
    // Every field starts away from its default, so any change made by a null or unfit value would
    // show.
    const sampleMd before {"name", "remark", 5, 3, 1.5, true, fnd::Value{{"k", 1}}, "id"};
    const sampleMd after = filled(R"({
        "name": null, "remark": null, "count": [1], "roleId": {"a": 1}, "ratio": null,
        "remind": [], "extra": null, "id": {"x": 1}
    })", before);
    EXPECT_EQ(after, before);
}

TEST(FieldTableFill, LaterKeyForTheSameFieldWins)
{
    // Both keys fill myid and are applied in reply order, so whichever comes last wins.
    EXPECT_EQ(filled(R"({"myid": "a", "id": "b"})").myid, "b");
    EXPECT_EQ(filled(R"({"id": "b", "myid": "a"})").myid, "a");
}

TEST(KeyedArchiver, ArchiveHoldsEveryFieldUnderItsUnderscoredName)
{
    const sampleMd object {"name", std::nullopt, 7, 2, 0.5, true, fnd::Value::array({"a"}), "9"};
    const fnd::Value archive = fnd::KeyedArchiver::archivedValue(object);
    const fnd::Value expected = fnd::parseJSON(R"({
        "$class": "sampleMd", "_name": "name", "_remark": null, "_count": 7, "_roleId": 2,
        "_ratio": 0.5, "_remind": true, "_extra": ["a"], "_myid": "9"
    })").value();
    EXPECT_EQ(archive, expected);
    EXPECT_EQ(archive.dump(), expected.dump()); // declaration order kept
    // roleId must stay an integer in the archive, not turn into a floating-point number.
    EXPECT_TRUE(archive["_roleId"].is_number_integer());
}

TEST(KeyedArchiver, RoundTripThroughTheUserDefaultsFile)
{
    TestFolder folder;
    // The values stress the round trip with an emoji beyond the BMP, an empty remark that must
    // stay distinct from nullopt, LONG_MIN, a negative fraction and a nested value.
    const sampleMd object {"投资人😀", "", LONG_MIN, -3, -2.25, true, fnd::Value{{"k", "值"}}, ""};
    fnd::UserDefaults::standard().setObject(fnd::KeyedArchiver::archivedValue(object), "USER");
    { TestFolder other; } // the next read comes from the file
    // The root is pointed back at the first folder, so objectForKey reads what setObject stored
    // there.
    fnd::Paths::setRoot(folder.path());
    auto read = fnd::KeyedUnarchiver::unarchivedObject<sampleMd>(fnd::UserDefaults::standard().objectForKey("USER"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, object);
}

TEST(KeyedUnarchiver, ToleratesMissingKeysAndWrongKinds)
{
    auto read = fnd::KeyedUnarchiver::unarchivedObject<sampleMd>(fnd::parseJSON(R"({
        "$class": "sampleMd", "_name": 5, "_count": "42", "_roleId": null, "_remind": "yes", "_extra": null
    })").value());
    ASSERT_TRUE(read);
    // A number name becomes "5" and a text count becomes 42. A null roleId stays 0, "yes" reads as
    // true, and missing keys keep their defaults.
    EXPECT_EQ(*read, (sampleMd {"5", std::nullopt, 42, 0, 0, true, {}, ""}));
}

TEST(KeyedUnarchiver, RejectsWhatIsNotAnArchiveOfTheClass)
{
    struct Case { const char* name; fnd::Value stored; };
    const Case cases[] = {
        {"absent", fnd::Value()},
        {"another class", fnd::Value{{"$class", "filterMd"}, {"_name", "x"}}},
        {"no class", fnd::Value{{"_name", "x"}}},
        {"text", fnd::Value("archive")},
        {"array", fnd::Value::array({fnd::Value{{"$class", "sampleMd"}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these is a dictionary whose $class is sampleMd, and each must give nullptr.
        EXPECT_EQ(fnd::KeyedUnarchiver::unarchivedObject<sampleMd>(c.stored), nullptr);
    }
}
