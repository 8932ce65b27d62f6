/*
 * Checks the coercions that read a parsed JSON reply without throwing. These cover integer,
 * double, bool and text forms of each kind of value; lookups that turn missing keys, wrong shapes
 * and out-of-range indexes into null; counts and prefixes in UTF-16 units; log lines cut to a
 * character budget; and refusal of nesting past fnd::kDeepestJSON. Most tests parse one reply with
 * the reply helper, then loop over a table of keys with SCOPED_TRACE naming the failing case. The
 * tables also look up a key the reply lacks, so they pin down what a miss reads as.
 */
#include <climits>
#include <gtest/gtest.h>

#include "Foundation/Value.h"

namespace {

// Reports a parse failure together with its text, then returns a default Value instead of
// aborting, so the rest of the cases still run.
fnd::Value reply(const char* text)
{
    std::optional<fnd::Value> parsed = fnd::parseJSON(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(fnd::Value());
}

} // namespace

TEST(ValueCoercion, IntValueOfEveryReplyShape)
{
    const fnd::Value data = reply(R"({
        "int": 12, "negative": -7, "float": 3.99, "negativeFloat": -1.9, "huge": 1e30,
        "unsigned": 18446744073709551615, "true": true, "false": false, "null": null,
        "numericText": "12abc", "spaced": "  42", "signed": "+5", "minus": "-8",
        "decimalText": "1.9", "word": "abc", "empty": "", "hex": "0x1A",
        "tooLong": "99999999999999999999", "tooNegative": "-99999999999999999999",
        "atMax": "9223372036854775807", "pastMax": "9223372036854775808",
        "atMin": "-9223372036854775808", "pastMin": "-9223372036854775809",
        "array": [1, 2], "object": {"a": 1}
    })");
    struct Case { const char* key; long expected; };
    // Numbers truncate toward zero (3.99 gives 3, -1.9 gives -1) and clamp at the long range (1e30
    // gives LONG_MAX). Text reads as its leading decimal integer: "  42" skips the spaces, "12abc"
    // stops at the letter, "1.9" stops at the point, "0x1A" reads 0, and digits out of range
    // clamp. The at-limit rows equal LONG_MAX and LONG_MIN only where long is 64 bits.
    const Case cases[] = {
        {"int", 12}, {"negative", -7}, {"float", 3}, {"negativeFloat", -1}, {"huge", LONG_MAX},
        {"unsigned", LONG_MAX}, {"true", 1}, {"false", 0}, {"null", 0}, {"missing", 0},
        {"numericText", 12}, {"spaced", 42}, {"signed", 5}, {"minus", -8}, {"decimalText", 1},
        {"word", 0}, {"empty", 0}, {"hex", 0}, {"tooLong", LONG_MAX}, {"tooNegative", LONG_MIN},
        {"atMax", LONG_MAX}, {"pastMax", LONG_MAX}, {"atMin", LONG_MIN}, {"pastMin", LONG_MIN},
        {"array", 0}, {"object", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fnd::intValue(fnd::at(data, c.key)), c.expected);
    }
}

TEST(ValueCoercion, DoubleAndBoolValueOfEveryReplyShape)
{
    const fnd::Value data = reply(R"({
        "int": 2, "float": 2.5, "text": " 2.5kg", "exponent": "1e3", "word": "abc",
        "hex": "0x10", "infinite": "1e999", "nan": "nan", "true": true, "null": null,
        "yes": "YES", "no": "no", "trueText": "true", "falseText": "false", "zero": "0",
        "one": "1", "minusOne": "-1", "half": "0.5", "zeroNumber": 0, "halfNumber": 0.5,
        "array": [1], "object": {"a": 1}
    })");
    struct Case { const char* key; double number; bool truth; };
    // The double and the bool of one key do not follow each other. " 2.5kg" gives 2.5 and "1e3"
    // gives 1000, while "1e999" reads 0 yet is true, and "nan" is 0 and false. "YES" and "true"
    // are true with number 0, and the text "0.5" is false where the number 0.5 is true.
    const Case cases[] = {
        {"int", 2, true}, {"float", 2.5, true}, {"text", 2.5, true}, {"exponent", 1000, true},
        {"word", 0, false}, {"hex", 0, false}, {"infinite", 0, true}, {"nan", 0, false},
        {"true", 1, true}, {"null", 0, false}, {"missing", 0, false}, {"yes", 0, true},
        {"no", 0, false}, {"trueText", 0, true}, {"falseText", 0, false}, {"zero", 0, false},
        {"one", 1, true}, {"minusOne", -1, true}, {"half", 0.5, false}, {"zeroNumber", 0, false},
        {"halfNumber", 0.5, true}, {"array", 0, false}, {"object", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_DOUBLE_EQ(fnd::doubleValue(fnd::at(data, c.key)), c.number);
        EXPECT_EQ(fnd::boolValue(fnd::at(data, c.key)), c.truth);
    }
}

TEST(ValueLookup, MissingKeysAndWrongShapesReadAsNull)
{
    struct Case { const char* name; const char* text; };
    // None of these replies has an object path to retCode or data.projects. In each case the
    // lookup must give null, which reads as 0 and as empty display text rather than throwing.
    const Case cases[] = {
        {"bare number reply", "1"},
        {"bare text reply", R"("busy")"},
        {"array reply", R"([{"retCode": 1}])"},
        {"null reply", "null"},
        {"object without the key", R"({"retMsg": "x"})"},
        {"data is an array", R"({"data": [{"projects": [1]}]})"},
        {"data is the empty text", R"({"data": ""})"},
        {"data is null", R"({"data": null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fnd::Value value = reply(c.text);
        EXPECT_EQ(fnd::intValue(fnd::at(value, "retCode")), 0);
        EXPECT_TRUE(fnd::at(value, "data", "projects").is_null());
        EXPECT_EQ(fnd::displayText(fnd::at(value, "data", "projects")), "");
    }
    // An absent reply (text that is not JSON) behaves the same way.
    EXPECT_FALSE(fnd::parseJSON("<html>").has_value());
    // Markup is not JSON, so parseJSON gives no value; the default Value that reply falls back to
    // must still read retCode as 0.
    EXPECT_EQ(fnd::intValue(fnd::at(fnd::Value(), "retCode")), 0);
}

TEST(ValueLookup, PresentValuesAreFound)
{
    const fnd::Value value = reply(R"({"retCode": 1, "data": {"projects": [{"id": 7}, {"id": "8"}]}})");
    EXPECT_EQ(fnd::intValue(fnd::at(value, "retCode")), 1);
    // An integer index reads an array element: element 1 holds the text "8", which reads as 8, and
    // index 2 of the two-element list reads as null.
    EXPECT_EQ(fnd::intValue(fnd::at(fnd::at(fnd::at(value, "data", "projects"), 1), "id")), 8);
    EXPECT_TRUE(fnd::at(fnd::at(value, "data", "projects"), 2).is_null());
}

TEST(ValueText, TextFormAndDisplayText)
{
    const fnd::Value data = reply(R"({
        "text": "投资", "empty": "", "int": 42, "negative": -3, "big": 12345678901234,
        "float": 1.5, "integralFloat": 3.0, "tenth": 0.1, "large": 1e20, "true": true,
        "false": false, "null": null, "array": [1, "a"], "object": {"k": "值"}
    })");
    struct Case { const char* key; const char* form; const char* display; };
    // textForm and displayText differ only on null and a missing key, where textForm writes <null>
    // and displayText writes nothing. 3.0 prints as 3, large numbers print in exponent form,
    // booleans print as 1 and 0, and containers print as compact JSON.
    const Case cases[] = {
        {"text", "投资", "投资"}, {"empty", "", ""}, {"int", "42", "42"}, {"negative", "-3", "-3"},
        {"big", "12345678901234", "12345678901234"}, {"float", "1.5", "1.5"},
        {"integralFloat", "3", "3"}, {"tenth", "0.1", "0.1"}, {"large", "1e+20", "1e+20"},
        {"true", "1", "1"}, {"false", "0", "0"}, {"null", "<null>", ""},
        {"missing", "<null>", ""}, {"array", R"([1,"a"])", R"([1,"a"])"},
        {"object", R"({"k":"值"})", R"({"k":"值"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fnd::textForm(fnd::at(data, c.key)), c.form);
        EXPECT_EQ(fnd::displayText(fnd::at(data, c.key)), c.display);
    }
    // A null pointer writes (null); any other pointer writes its value's text form.
    EXPECT_EQ(fnd::textForm(static_cast<const fnd::Value*>(nullptr)), "(null)");
    const fnd::Value present = 5;
    EXPECT_EQ(fnd::textForm(&present), "5");
}

// A log line of a value stops after its budget of characters, whatever the
// value's size, and reads as its textForm up to there.
TEST(ValueText, LogFormIsTextFormCutToItsBudget)
{
    // A list far longer than any budget here, so the cut case must drop almost all of it.
    fnd::Value many = fnd::Value::array();
    for (int index = 0; index < 100000; ++index)
        many.push_back(index);
    struct Case { const char* name; fnd::Value value; long characters; std::string form; };
    // The budget counts characters, not bytes, so three Chinese characters fit a budget of 3. A
    // cut text ends in … inside its quotes, and a cut list ends in a "…" element, so the brackets
    // still close.
    const Case cases[] = {
        {"short object whole", {{"title", "会议"}, {"id", 7}}, 500, R"({"title":"会议","id":7})"},
        {"text cut", std::string(1 << 20, 'x'), 5, "xxxxx…"},
        {"Chinese cut on a character", "投资人认证", 3, "投资人…"},
        {"value cut inside an object", {{"title", "提醒"}, {"content", std::string(1 << 20, 'y')}}, 17,
         R"({"title":"提醒","content":"yyy…"})"},
        {"list stops where the budget runs out", many, 3, "[0,1,2,\"…\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::logForm(c.value, c.characters), c.form);
    }
}

TEST(ValueText, TextFormOfAContainerHoldingBrokenUtf8DoesNotThrow)
{
    // Values built in code (not parsed) may hold a text cut inside a character.
    fnd::Value list = fnd::Value::array({std::string("ab\xE6\x8A", 4)});
    // The text ends in the first two bytes of a three-byte character. textForm must not throw and
    // must keep the readable start; rfind at position 0 matches only a prefix.
    std::string text;
    EXPECT_NO_THROW(text = fnd::textForm(list));
    EXPECT_EQ(text.rfind("[\"ab", 0), 0u);
}

TEST(TextLength, CountsUtf16Units)
{
    struct Case { const char* name; std::string text; long units; };
    // Characters up to U+FFFF count one unit and emoji count two, so "岚鲸😀ok" is 2 + 2 + 2 = 6. An
    // unfinished byte sequence counts as one unit, so "a" plus two stray bytes is 2.
    const Case cases[] = {
        {"empty", "", 0},
        {"ascii", "13800000000", 11},
        {"cjk one each", "投资人认证", 5},
        {"emoji is a surrogate pair", "a😀", 3},
        {"mixed", "岚鲸😀ok", 6},
        {"truncated sequence counts once", std::string("a\xE6\x8A", 3), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::utf16Length(c.text), c.units);
    }
}

TEST(TextLength, PrefixNeverSplitsACharacter)
{
    struct Case { const char* name; std::string text; long limit; std::string expected; };
    // Whole characters are kept while their units fit: in "ab😀c" a limit of 3 stops before the
    // two-unit emoji, giving "ab", and a limit of 4 takes it. A limit of zero or below gives empty
    // text, and an unfinished tail is dropped even when there is room.
    const Case cases[] = {
        {"ascii over limit", "138000000001", 11, "13800000000"},
        {"ascii under limit", "138", 11, "138"},
        {"cjk counts one each", "投资人认证", 3, "投资人"},
        {"surrogate pair kept whole", "ab😀c", 3, "ab"},
        {"surrogate pair fits", "ab😀c", 4, "ab😀"},
        {"zero limit", "投资", 0, ""},
        {"negative limit", "abc", -1, ""},
        {"truncated tail dropped", std::string("ab\xE6\x8A", 4), 10, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::prefixOfLength(c.text, c.limit), c.expected);
    }
}

TEST(TextLength, EveryPrefixEndsOnACharacterBoundary)
{
    const std::string text = "A投😀资👍🏽b人";
    // The loop goes one past the full length over one-, three- and four-byte characters and a
    // skin-tone modifier, so every cut point is tried.
    for (long limit = 0; limit <= fnd::utf16Length(text) + 1; ++limit) {
        SCOPED_TRACE(limit);
        const std::string prefix = fnd::prefixOfLength(text, limit);
        EXPECT_LE(fnd::utf16Length(prefix), limit);
        EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0);
        // A whole-character prefix is valid UTF-8, which the JSON writer checks strictly.
        EXPECT_NO_THROW((void)fnd::Value(prefix).dump());
    }
}

TEST(ValueFormat, FormatsLongOutput)
{
    // A 3000-character argument checks that long output comes back whole.
    EXPECT_EQ(fnd::format("%ld/%d", 12L, 50), "12/50");
    const std::string longText(3000, 'x');
    EXPECT_EQ(fnd::format("<%s>", longText.c_str()), "<" + longText + ">");
}

// Copying and printing a value recurse once per level of nesting, so a reply
// nested 200,000 deep would overflow the stack of whoever copies it: text
// nested deeper than any real reply reads as no JSON at all.
TEST(ValueParse, NestingDeeperThanAnyReplyIsNotJSON)
{
    // Wraps a 1 in depth openers and closers: a depth of 2 with brackets gives [[1]].
    auto nested = [](size_t depth, const std::string& open, const std::string& close) {
        std::string text;
        for (size_t level = 0; level < depth; ++level)
            text += open;
        text += "1";
        for (size_t level = 0; level < depth; ++level)
            text += close;
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        bool parsed;
    };
    // Exactly kDeepestJSON levels parse and one more does not, for lists and objects alike, and
    // also when the deep part sits inside a larger reply. Brackets inside a string are not
    // nesting, so 300,000 of them parse as one text.
    const Case cases[] = {
        {"lists at the limit", nested(fnd::kDeepestJSON, "[", "]"), true},
        {"objects at the limit", nested(fnd::kDeepestJSON, R"({"a":)", "}"), true},
        {"lists past the limit", nested(fnd::kDeepestJSON + 1, "[", "]"), false},
        {"lists 200000 deep", nested(200000, "[", "]"), false},
        {"objects 200000 deep inside a reply", R"({"retCode":1,"data":)" + nested(200000, R"({"a":)", "}") + "}", false},
        {"brackets inside texts do not nest", R"({"msg":")" + std::string(300000, '[') + R"(\"[{"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fnd::Value> parsed = fnd::parseJSON(c.text);
        EXPECT_EQ(parsed.has_value(), c.parsed);
        if (parsed) {
            // Copying and comparing walk every level, so the deepest accepted values are copied
            // and compared as well.
            fnd::Value copy = *parsed;
            EXPECT_EQ(copy, *parsed);
        }
    }
}
